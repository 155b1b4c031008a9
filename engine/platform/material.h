#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

// Named shader properties shared by every object drawn with the material: colours ("_Color"),
// floats ("_Rotation" turns a sky) and textures (by file path). Changing a shared material
// changes every object that uses it.
//
// File form (JSON): { "shader": "skybox", "colors": {"_Color": [1, 1, 1, 1]},
//                     "floats": {"_Rotation": 0}, "textures": {"_MainTex": "textures/bus_red.png"} }
class Material : public Asset {
public:
    static constexpr const char* kind = "material";

    explicit Material(std::string path) : Asset(std::move(path)) {}

    std::string shader;

    void setColor(const std::string& name, const Color& value) { colors_[name] = value; }
    // White when the property is missing.
    Color getColor(std::string_view name) const;
    bool hasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
    // The main colour, "_Color".
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& value) { setColor("_Color", value); }

    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    // 0 when the property is missing.
    float getFloat(std::string_view name) const;
    bool hasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

    void setTexture(const std::string& name, std::string file) { textures_[name] = std::move(file); }
    // Empty when the property is missing.
    std::string getTexture(std::string_view name) const;

    // Takes the shader and every property of `other`; properties only this material has are kept.
    void copyPropertiesFrom(const Material& other);

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
};

// Reads a material file; nullptr and a message naming the file and the fault when it is broken.
std::shared_ptr<Material> loadMaterial(const std::filesystem::path& path, std::string& error);
std::shared_ptr<Material> parseMaterial(std::string_view json, const std::string& name, std::string& error);

} // namespace engine
