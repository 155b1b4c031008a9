/*
 * Creates a Font only after one byte of its file has been read.
 */
#include "engine/ui/font.h"

#include <fstream>

namespace engine {

std::shared_ptr<Font> loadFont(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    char first = 0;
    // An empty file opens without error, so only the read reveals it.
    if (!file || !file.get(first)) {
        error = "font '" + path + "': no such file or it is empty";
        return nullptr;
    }
    return std::make_shared<Font>(path);
}

} // namespace engine
