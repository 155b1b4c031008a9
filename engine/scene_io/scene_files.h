#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene_io/scene_reader.h"

namespace engine {

class GameObject;
class Runtime;
class Scene;
class Transform;

// Scene files on a runtime: the scene loader, the game's build indices, and prefab spawning.
// Everything is read relative to one assets folder, chosen by the app.
class SceneFiles {
public:
    SceneFiles(Runtime& runtime, std::filesystem::path assetsDir);
    ~SceneFiles();
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;

    // Becomes the runtime's SceneFiles service and scene loader, registers the core components and
    // the build indices 0 boot, 1 menu, 2 gameplay, 3 day, 4 night (scenes/<name>.json).
    static SceneFiles& install(Runtime& runtime, std::filesystem::path assetsDir);

    const std::filesystem::path& assetsDir() const { return reader_.assetsDir(); }
    const SceneReader& reader() const { return reader_; }

    // Reads a scene file into a scene that is not running yet; every problem is one line, and so is
    // every finding of the components' own checks (SceneReader).
    bool read(Scene& scene, const std::string& file, std::vector<std::string>& problems,
              std::vector<std::string>* warnings = nullptr) const;

    // A live copy of a prefab file in the active scene (or under `parent`), woken at once. The file
    // is read once and kept as a template. nullptr, after one console line per problem, when broken.
    GameObject* instantiatePrefab(const std::string& file, Transform* parent = nullptr);

private:
    struct Template;
    Runtime* runtime_;
    SceneReader reader_;
    std::map<std::string, std::unique_ptr<Template>> templates_;
};

// The game's scenes by build index: {index, name, file relative to the assets folder}.
struct SceneEntry {
    int buildIndex;
    const char* name;
    const char* file;
};
const std::vector<SceneEntry>& gameScenes();

} // namespace engine
