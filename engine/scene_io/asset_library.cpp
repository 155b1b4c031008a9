/*
 * Turns a path named by a scene into a loaded asset, shared through a cache. load() checks the
 * path, looks up the loader for the kind, and then either returns the cached asset or runs the
 * loader and stores its result. Two locks are involved: one guards the program-wide loader table
 * briefly, the other guards a library's cache for the whole load.
 */
#include "engine/scene_io/asset_library.h"

#include <exception>
#include <system_error>

namespace engine {

std::optional<std::filesystem::path> resolveAssetPath(const std::filesystem::path& assetsDir, std::string_view relative,
                                                      std::string& error) {
    if (relative.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    if (relative.find('\0') != std::string_view::npos || relative.find('\\') != std::string_view::npos) {
        error = "path \"" + std::string(relative) + "\" may not contain backslashes or NUL characters";
        return std::nullopt;
    }
    std::filesystem::path rel(relative);
    // Joining an absolute path with operator/ would discard assetsDir altogether, so it is refused
    // before the join.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        error = "path \"" + std::string(relative) + "\" is absolute: give it relative to the assets folder";
        return std::nullopt;
    }
    // Whole components are compared, so a name such as "a..b.png" passes.
    for (const auto& part : rel)
        if (part == "..") {
            error = "path \"" + std::string(relative) + "\" leaves the assets folder (\"..\" is not allowed)";
            return std::nullopt;
        }
    // Normalising makes "img/./a.png" and "img/a.png" the same path, and so the same cache key.
    return (assetsDir / rel).lexically_normal();
}

namespace {

struct Kinds {
    std::mutex mutex;
    std::map<std::string, AssetLibrary::Loader, std::less<>> loaders;
};

// Built on first use, so a kind can be registered even during static initialisation.
Kinds& kinds() {
    static Kinds k;
    return k;
}

// Returns a copy, so the table is unlocked before the loader runs. A loader that loads further
// assets comes back through here, and this mutex is not recursive.
AssetLibrary::Loader loaderOf(std::string_view kind) {
    std::lock_guard lock(kinds().mutex);
    auto it = kinds().loaders.find(kind);
    return it == kinds().loaders.end() ? AssetLibrary::Loader{} : it->second;
}

} // namespace

void AssetLibrary::registerKind(const std::string& kind, Loader loader) {
    std::lock_guard lock(kinds().mutex);
    kinds().loaders[kind] = std::move(loader);
}

std::shared_ptr<Asset> AssetLibrary::load(std::string_view kind, const std::filesystem::path& assetsDir,
                                          std::string_view relative, std::string& error) {
    auto file = resolveAssetPath(assetsDir, relative, error);
    if (!file) return nullptr;
    Loader loader = loaderOf(kind);
    if (!loader) {
        error = "no loader for asset kind \"" + std::string(kind) + "\" (asset \"" + std::string(relative) + "\")";
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(std::string(kind), file->string());
    // A hit returns before the disk is looked at, so a cached asset outlives its file.
    if (auto hit = cache_.find(key); hit != cache_.end()) return hit->second;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        error = "asset file \"" + std::string(relative) + "\" not found";
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    std::string why;
    try {
        // The cache stays locked meanwhile, so two threads asking for one file do not both load
        // it. Exceptions become an error text, and a failure is not cached: the next call tries
        // again.
        asset = loader(*file, why);
    } catch (const std::exception& e) {
        why = e.what();
        asset = nullptr;
    } catch (...) {
        why = "unknown failure";
        asset = nullptr;
    }
    if (!asset) {
        error = "asset file \"" + std::string(relative) + "\" could not be loaded as a " + std::string(kind) +
                (why.empty() ? std::string() : ": " + why);
        return nullptr;
    }
    cache_.emplace(std::move(key), asset);
    return asset;
}

int AssetLibrary::unloadUnused() {
    std::lock_guard lock(mutex_);
    // A count of 1 is the cache's own reference. Entries go in key order, so an asset held by a
    // removed one goes in the same pass only if its key comes later.
    return static_cast<int>(std::erase_if(cache_, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

} // namespace engine
