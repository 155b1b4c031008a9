#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetLibrary;
class GameObject;
class Scene;

// Builds objects from scene and prefab files (format: assets/README.md) into a scene that is not
// running yet, so nothing wakes up before every field is set. Each problem found becomes one line
// naming the file, the object (name and id), the component and the field; a file is read to the
// end so all of its problems are reported at once. Never throws, never recurses on the file's
// nesting past its limits, and refuses files that would cost more than a small multiple of their size.
//
// `warnings`, when given, receives what the component classes' own checks find in a file that
// reads cleanly (scene data that leaves a level without its level object, say): the file still
// loads, and the caller tells them.
class SceneReader {
public:
    SceneReader(std::filesystem::path assetsDir, AssetLibrary& assets);

    // `file` is relative to the assets folder. False when anything was wrong; the scene then holds
    // a partial build that the caller throws away.
    bool readScene(Scene& scene, const std::string& file, std::vector<std::string>& problems,
                   std::vector<std::string>* warnings = nullptr) const;
    // Reads a prefab file (one root object); its root, or nullptr when anything was wrong.
    GameObject* readPrefab(Scene& scene, const std::string& file, std::vector<std::string>& problems,
                           std::vector<std::string>* warnings = nullptr) const;
    // Reads scene text that is not a file of the assets folder (fuzzing, tools): `name` stands for
    // its path in messages, and the prefabs it names come from the assets folder.
    bool readSceneText(Scene& scene, const std::string& name, std::string_view text, std::vector<std::string>& problems,
                       std::vector<std::string>* warnings = nullptr) const;

    const std::filesystem::path& assetsDir() const { return assetsDir_; }

private:
    std::filesystem::path assetsDir_;
    AssetLibrary* assets_;
};

} // namespace engine
