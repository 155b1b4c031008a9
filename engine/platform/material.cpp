/*
 * Looks up and merges named shader properties, and builds materials from JSON. loadMaterial reads
 * the whole file and passes its text to parseMaterial, which hands out a material only once every
 * entry has converted.
 */
#include "engine/platform/material.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

Color Material::getColor(std::string_view name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color{} : it->second;
}

float Material::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

std::string Material::getTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? std::string() : it->second;
}

void Material::copyPropertiesFrom(const Material& other) {
    if (&other == this) return;
    shader = other.shader;
    // Entries are overwritten or added, not erased: floats {a: 1, b: 2} taking {b: 5} become {a:
    // 1, b: 5}.
    for (auto& [k, v] : other.colors_) colors_[k] = v;
    for (auto& [k, v] : other.floats_) floats_[k] = v;
    for (auto& [k, v] : other.textures_) textures_[k] = v;
}

std::shared_ptr<Material> parseMaterial(std::string_view text, const std::string& name, std::string& error) {
    auto material = std::make_shared<Material>(name);
    try {
        auto j = nlohmann::json::parse(text);
        material->shader = j.value("shader", std::string());
        // A missing section becomes an empty object and its loop does nothing. The named locals
        // also keep the JSON alive while items() refers to it.
        const auto colors = j.value("colors", nlohmann::json::object());
        const auto floats = j.value("floats", nlohmann::json::object());
        const auto textures = j.value("textures", nlohmann::json::object());
        for (auto& [key, c] : colors.items()) {
            // [1, 0, 0] gets alpha 1; two or five numbers fail the whole material.
            if (!c.is_array() || (c.size() != 3 && c.size() != 4))
                throw std::runtime_error("colour \"" + key + "\" needs three or four numbers");
            material->setColor(key, {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
                                     c.size() == 4 ? c.at(3).get<float>() : 1.0f});
        }
        // A string in place of a number throws here, and the catch below turns that into the error
        // message.
        for (auto& [key, f] : floats.items()) material->setFloat(key, f.get<float>());
        for (auto& [key, t] : textures.items())
            material->setTexture(key, t.get<std::string>());
    } catch (const std::exception& e) {
        error = "broken material " + name + ": " + e.what();
        return nullptr;
    }
    return material;
}

std::shared_ptr<Material> loadMaterial(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // Opening a directory as a stream can succeed on Linux, so it is ruled out separately.
    if (!in || std::filesystem::is_directory(path)) {
        error = "cannot read material " + path.string();
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseMaterial(text.str(), path.string(), error);
}

} // namespace engine
