/*
 * Runs the whole read of a scene or prefab and turns its outcome into a result plus lines of text.
 * Each public call makes a fresh Build, which creates the objects, then applies the queued field
 * jobs, then runs the component checks if nothing went wrong. The parts of a Build share one
 * problem list and one id table. Exceptions are caught around the Build and become a problem line
 * as well.
 */
#include "engine/scene_io/scene_reader.h"

#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/scene_io/field_writer.h"
#include "engine/scene_io/object_builder.h"
#include "engine/scene_io/scene_documents.h"
#include "engine/scene_io/scene_ids.h"
#include "engine/scene_io/scene_problems.h"

namespace engine {
namespace {

using namespace sceneio;

// One read of one file: its objects first, then, with every id known, their field values, then
// the component classes' own checks.
class Build {
public:
    Build(const std::filesystem::path& dir, AssetLibrary& assets, Scene& scene, std::vector<std::string>& problems)
        : docs_(dir), problems_(problems), ids_(problems_), objects_(scene, docs_, ids_, problems_), fields_(dir, assets, ids_, problems_) {}

    SceneDocuments& documents() { return docs_; }

    // Reads a scene (every root) or a prefab (exactly one root); the first root, nullptr on failure.
    GameObject* read(const std::string& file, bool prefab, std::vector<std::string>* warnings) {
        // The caller's list may already hold lines, so success is judged by growth and not by
        // emptiness.
        size_t before = problems_.count();
        GameObject* first = objects_.file(file, prefab);
        // Fields wait until all objects exist, so a field may refer to an object written later in
        // the file. The jobs run even after problems with the objects, so that field problems are
        // reported in the same pass.
        for (const FieldJob& job : objects_.jobs()) fields_.apply(job);
        if (problems_.count() != before) return nullptr;
        if (warnings) check(*warnings);
        return first;
    }

private:
    void check(std::vector<std::string>& warnings) const {
        std::vector<FieldProblem> found;
        for (const Record& rec : objects_.records())
            for (auto& c : rec.object->components()) {
                if (c.get() == &rec.object->transform()) continue;
                const ComponentType* type = ComponentRegistry::instance().typeOf(*c);
                if (!type || !type->check) continue;
                // The list is reused between components; without clearing it, one component's
                // findings would be repeated under the next one's name.
                found.clear();
                type->check(*c, found);
                for (auto& f : found) warnings.push_back(Problems::where(*rec.source, rec, type->name, f.field) + ": " + f.message);
            }
    }

    // Members are built in this order and destroyed in reverse. ids_, objects_ and fields_ are
    // handed references to members above them, so those must stay above.
    SceneDocuments docs_;
    Problems problems_;
    SceneIds ids_;
    ObjectBuilder objects_;
    FieldWriter fields_;
};

// The body's return type needs an empty value, since a caught exception returns {}: a null pointer
// for the reads here.
template <class F>
auto guarded(const std::string& file, std::vector<std::string>& problems, F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const std::exception& e) {
        problems.push_back(file + ": internal error while reading: " + e.what());
    } catch (...) {
        problems.push_back(file + ": internal error while reading");
    }
    return {};
}

} // namespace

SceneReader::SceneReader(std::filesystem::path assetsDir, AssetLibrary& assets) : assetsDir_(std::move(assetsDir)), assets_(&assets) {}

bool SceneReader::readScene(Scene& scene, const std::string& file, std::vector<std::string>& problems,
                            std::vector<std::string>* warnings) const {
    size_t before = problems.size();
    // The returned root is dropped because the line count decides: a caught exception adds a line
    // too, so it also gives false.
    guarded(file, problems, [&] { return Build(assetsDir_, *assets_, scene, problems).read(file, false, warnings); });
    return problems.size() == before;
}

GameObject* SceneReader::readPrefab(Scene& scene, const std::string& file, std::vector<std::string>& problems,
                                    std::vector<std::string>* warnings) const {
    return guarded(file, problems, [&] { return Build(assetsDir_, *assets_, scene, problems).read(file, true, warnings); });
}

bool SceneReader::readSceneText(Scene& scene, const std::string& name, std::string_view text, std::vector<std::string>& problems,
                                std::vector<std::string>* warnings) const {
    size_t before = problems.size();
    guarded(name, problems, [&] {
        Build build(assetsDir_, *assets_, scene, problems);
        std::string error;
        std::string key = build.documents().normalise(name, error);
        // The text has to be stored before read() asks for the document, and under the normalised
        // key rather than the name as given.
        if (!key.empty()) build.documents().put(key, text);
        return build.read(name, false, warnings);
    });
    return problems.size() == before;
}

} // namespace engine
