#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

// A picture file used by images. Only its size is read here; the renderer loads the pixels.
class Sprite : public Asset {
public:
    static constexpr const char* kind = "sprite";

    Sprite(std::string path, Vec2 pixelSize) : Asset(std::move(path)), pixelSize_(pixelSize) {}
    Vec2 pixelSize() const { return pixelSize_; }

private:
    Vec2 pixelSize_;
};

// Reads the picture's header; nullptr with `error` naming the file and the fault when it cannot.
std::shared_ptr<Sprite> loadSprite(const std::string& path, std::string& error);

} // namespace engine
