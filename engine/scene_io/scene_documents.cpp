/*
 * Reads and parses the files of a build and keeps trees and failures alike under a normalised key,
 * so that get() opens each file at most once. Keys come from normalise(), and the node pointers
 * from get() stay valid until this object goes or put() replaces that entry. Text for put()
 * therefore has to arrive before the first get() of its key.
 */
#include "engine/scene_io/scene_documents.h"

#include <fstream>
#include <memory>
#include <system_error>

#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/scene_build.h"

namespace engine::sceneio {

std::string SceneDocuments::normalise(const std::string& file, std::string& error) const {
    if (!resolveAssetPath(dir_, file, error)) return {};
    // Works on the text alone: "prefabs/x/../a.json" becomes "prefabs/a.json", so both spellings
    // share one entry.
    return std::filesystem::path(file).lexically_normal().generic_string();
}

const JsonValue* SceneDocuments::get(const std::string& key, std::string& error, bool& reported) {
    auto it = docs_.find(key);
    if (it != docs_.end()) {
        error = it->second.error;
        reported = true;
        return it->second.tree ? &it->second.tree->root() : nullptr;
    }
    // The entry is made before the read, so a failure is remembered too and comes back with
    // reported set.
    Doc& d = docs_[key];
    reported = false;
    std::filesystem::path full = dir_ / key;
    // The error_code overloads turn file system errors into messages instead of exceptions. A file
    // of exactly 67108864 bytes still passes the size limit.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        d.error = "file not found in the assets folder " + dir_.string();
    } else if (auto size = std::filesystem::file_size(full, ec); ec || size > kMaxFileBytes) {
        d.error = ec ? "file cannot be read: " + ec.message() : "file is too large to be a scene (over 64 MB)";
    } else {
        // read straight into memory that is not cleared first: a big file is written once, not twice
        std::ifstream in(full, std::ios::binary);
        auto text = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size));
        in.read(text.get(), static_cast<std::streamsize>(size));
        if (!in || in.gcount() != static_cast<std::streamsize>(size)) d.error = "file cannot be read";
        else d.tree = JsonTree::parse(std::string_view(text.get(), static_cast<size_t>(size)), kMaxValues, d.error);
    }
    error = d.error;
    return d.tree ? &d.tree->root() : nullptr;
}

void SceneDocuments::put(const std::string& key, std::string_view text) {
    Doc& d = docs_[key];
    d.error.clear();
    d.tree = text.size() > kMaxFileBytes ? nullptr : JsonTree::parse(text, kMaxValues, d.error);
    if (text.size() > kMaxFileBytes) d.error = "file is too large to be a scene (over 64 MB)";
}

} // namespace engine::sceneio
