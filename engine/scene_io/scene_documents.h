#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene_io/json_tree.h"

namespace engine::sceneio {

// The files of one build, each read and parsed once however many prefab instances name it.
class SceneDocuments {
public:
    explicit SceneDocuments(const std::filesystem::path& assetsDir) : dir_(assetsDir) {}

    // The path as a key ("prefabs/a.json"), or empty with `error` set when it leaves the assets folder.
    std::string normalise(const std::string& file, std::string& error) const;
    // The parsed file, or nullptr with `error` set; `reported` tells whether a failure of this file
    // was already told in this build.
    const JsonValue* get(const std::string& key, std::string& error, bool& reported);
    // Takes `text` as the contents of `key` for this build instead of reading the file.
    void put(const std::string& key, std::string_view text);

private:
    struct Doc {
        std::unique_ptr<JsonTree> tree;
        std::string error;
    };
    const std::filesystem::path& dir_;
    std::map<std::string, Doc> docs_;
};

} // namespace engine::sceneio
