#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace engine {

// The full path of `relative` inside `assetsDir`, or nothing with `error` set when the path is
// empty, absolute, contains ".." or a backslash, so no file named by a scene can escape the folder.
std::optional<std::filesystem::path> resolveAssetPath(const std::filesystem::path& assetsDir, std::string_view relative,
                                                      std::string& error);

// Loads the resources that scene fields name by path. Each module registers the kinds it knows
// ("sprite", "clip", ...); a kind nobody registered is an error, never a silent placeholder.
// The kinds are one table for the whole program, like the component registry: they say what the
// program's code can read, which no run changes. What was loaded belongs to one run: each runtime
// has its library (`runtime.service<AssetLibrary>()`), caching by kind and full path, so two fields
// naming one file share one asset.
class AssetLibrary {
public:
    // Reads the file; returns nullptr and sets `error` when it cannot.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;

    // A second registration of a kind replaces its loader; assets already loaded stay cached.
    static void registerKind(const std::string& kind, Loader loader);

    // The asset of `kind` at `relative` (a path inside `assetsDir`), or nullptr with `error` saying
    // why: bad path, unknown kind, missing file, or the loader's own message.
    std::shared_ptr<Asset> load(std::string_view kind, const std::filesystem::path& assetsDir, std::string_view relative,
                                std::string& error);

    // Forgets the assets nothing but the cache holds; returns how many.
    int unloadUnused();

private:
    mutable std::recursive_mutex mutex_; // a loader may load the assets its file names
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache_;
};

} // namespace engine
