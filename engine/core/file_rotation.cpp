/*
 * Moves a full file aside by renaming it; a file whose size cannot be read, such as a missing one,
 * is left alone.
 */
#include "engine/core/file_rotation.h"

#include <system_error>

namespace engine {

bool rotateFile(const std::filesystem::path& file, std::uintmax_t limit) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size < limit) return false;
    std::filesystem::rename(file, file.string() + ".1", ec);
    return !ec;
}

} // namespace engine
