#pragma once

#include <memory>
#include <string>

#include "engine/core/reflect.h"

namespace engine {

// A font file for text labels; the renderer rasterises it.
class Font : public Asset {
public:
    static constexpr const char* kind = "font";
    explicit Font(std::string path) : Asset(std::move(path)) {}
};

// Checks the file can be read; nullptr with `error` naming the file when it cannot.
std::shared_ptr<Font> loadFont(const std::string& path, std::string& error);

} // namespace engine
