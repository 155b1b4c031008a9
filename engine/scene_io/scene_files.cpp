/*
 * Connects scene and prefab files to a runtime. install() registers the component types, then puts
 * a SceneFiles in place as service and scene loader, so that scene loads arrive in read() and go
 * on to the SceneReader. Prefabs take another path: instantiatePrefab() reads a file into a
 * template scene once and has the runtime copy the root from there. The runtime must outlive this
 * object, which holds a bare pointer to it.
 */
#include "engine/scene_io/scene_files.h"

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/core_components.h"

namespace engine {

// A prefab read into a scene of its own that never runs, so the template never wakes up.
struct SceneFiles::Template {
    std::unique_ptr<Scene> scene;
    GameObject* root = nullptr;
};

const std::vector<SceneEntry>& gameScenes() {
    static const std::vector<SceneEntry> entries{{0, "boot", "scenes/boot.json"},
                                                 {1, "menu", "scenes/menu.json"},
                                                 {2, "gameplay", "scenes/gameplay.json"},
                                                 {3, "day", "scenes/day.json"},
                                                 {4, "night", "scenes/night.json"}};
    return entries;
}

SceneFiles::SceneFiles(Runtime& runtime, std::filesystem::path assetsDir)
    : runtime_(&runtime), reader_(std::move(assetsDir), runtime.service<AssetLibrary>()) {}

// Defined here because destroying the template map needs the complete Template type, which the
// header just declares.
SceneFiles::~SceneFiles() = default;

SceneFiles& SceneFiles::install(Runtime& runtime, std::filesystem::path assetsDir) {
    registerCoreComponents();
    auto files = std::make_shared<SceneFiles>(runtime, std::move(assetsDir));
    SceneFiles* self = files.get();
    runtime.setService(files);
    // The loader holds a bare pointer, so the object must stay registered as the runtime's service
    // for as long as the loader is in use.
    runtime.setSceneLoader([self](Scene& scene, const std::string& file) {
        std::vector<std::string> problems, warnings;
        bool ok = self->read(scene, file, problems, &warnings);
        // Warnings are logged even when the load succeeds; problems are logged when it fails.
        for (auto& w : warnings) Console::log(w);
        if (ok) return true;
        for (auto& p : problems) Console::log(p);
        Console::log(file + " was not loaded: " + std::to_string(problems.size()) +
                     (problems.size() == 1 ? " problem" : " problems"));
        return false;
    });
    for (auto& e : gameScenes()) runtime.registerScene(e.buildIndex, e.name, e.file);
    return *self;
}

bool SceneFiles::read(Scene& scene, const std::string& file, std::vector<std::string>& problems,
                      std::vector<std::string>* warnings) const {
    return reader_.readScene(scene, file, problems, warnings);
}

GameObject* SceneFiles::instantiatePrefab(const std::string& file, Transform* parent) {
    // Templates are keyed by the path as given, so two spellings of one file make two templates.
    auto it = templates_.find(file);
    if (it == templates_.end()) {
        auto t = std::make_unique<Template>();
        t->scene = std::make_unique<Scene>(*runtime_, "prefab " + file, -1);
        std::vector<std::string> problems, warnings;
        t->root = reader_.readPrefab(*t->scene, file, problems, &warnings);
        for (auto& w : warnings) Console::log(w);
        if (!t->root) {
            for (auto& p : problems) Console::log(p);
            // Nothing is stored on failure, so the next call for this file tries to read it again.
            return nullptr;
        }
        it = templates_.emplace(file, std::move(t)).first;
    }
    return &runtime_->instantiate(*it->second->root, parent);
}

} // namespace engine
