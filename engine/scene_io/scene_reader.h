#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class AssetLibrary;
class GameObject;
class Scene;

// Builds objects from scene and prefab files (format: assets/README.md) into a scene that is not
// running yet, so nothing wakes up before every field is set. Each problem found becomes one line
// naming the file, the object (name and id), the component and the field; a file is read to the
// end so all of its problems are reported at once. Never throws.
class SceneReader {
public:
    SceneReader(std::filesystem::path assetsDir, AssetLibrary& assets);

    // `file` is relative to the assets folder. False when anything was wrong; the scene then holds
    // a partial build that the caller throws away.
    bool readScene(Scene& scene, const std::string& file, std::vector<std::string>& problems) const;
    // Reads a prefab file (one root object); its root, or nullptr when anything was wrong.
    GameObject* readPrefab(Scene& scene, const std::string& file, std::vector<std::string>& problems) const;

    const std::filesystem::path& assetsDir() const { return assetsDir_; }

private:
    std::filesystem::path assetsDir_;
    AssetLibrary* assets_;
};

} // namespace engine
