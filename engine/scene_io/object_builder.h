#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_io/prefab_instances.h"
#include "engine/scene_io/scene_build.h"
#include "engine/scene_io/scene_documents.h"
#include "engine/scene_io/scene_ids.h"
#include "engine/scene_io/scene_problems.h"

namespace engine {
class Scene;
class Transform;
} // namespace engine

namespace engine::sceneio {

// Builds the objects of a file into a scene that is not running: names, tags, active flags,
// transforms, components and children. Field values are left as jobs for the FieldWriter, to be
// written once every id of the file is known.
class ObjectBuilder {
public:
    ObjectBuilder(Scene& scene, SceneDocuments& docs, SceneIds& ids, Problems& problems);

    // Reads every root of a scene file (a prefab file: exactly one); the first root, nullptr when
    // the file itself cannot be read.
    GameObject* file(const std::string& file, bool prefab);
    const std::deque<FieldJob>& jobs() const { return jobs_; }
    const std::deque<Record>& records() const { return records_; }

    // The "objects" list of a parsed file, checked; nullptr after reporting.
    const JsonValue* rootList(const JsonValue& doc, const Source& src, bool prefab);
    // One object (or prefab instance) and everything below it; `stack` holds the files being read.
    Record* object(const JsonValue& j, const std::string& ns, const Source& src, Transform* parent, int depth,
                   std::vector<std::string>& stack);
    void children(const JsonValue& j, GameObject& o, const std::string& ns, const Source& src, int depth,
                  std::vector<std::string>& stack, const std::string& prefix);
    // Tag and active flag, shared by plain objects and prefab instances.
    void header(const JsonValue& j, GameObject& o, const std::string& prefix);
    // Position, rotation and scale; for a plain object also the transform class's own fields.
    void transformValues(const JsonValue& t, Record& rec, const Source& src, const std::string& ns, bool instance);
    void addJob(const FieldJob& job) { jobs_.push_back(job); }
    const Source& top() const { return top_; }

private:
    std::unique_ptr<Transform> makeTransform(const JsonValue& t, std::string& problem);
    void component(const JsonValue& c, Record& rec, const Source& src, const std::string& ns);
    bool countObject();

    Scene& scene_;
    SceneDocuments& docs_;
    SceneIds& ids_;
    Problems& problems_;
    PrefabInstances prefabs_;
    Source top_;
    const std::string empty_;
    size_t objects_ = 0;
    bool full_ = false; // over the object limit: nothing more is built
    std::deque<Record> records_; // ids and jobs point at these
    std::deque<FieldJob> jobs_; // grows by blocks: a big file's jobs are never copied
};

} // namespace engine::sceneio
