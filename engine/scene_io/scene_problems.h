#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_io/scene_build.h"

namespace engine::sceneio {

// The problems of one build, each one line naming the file, the object (name and id), the
// component and the field.
class Problems {
public:
    explicit Problems(std::vector<std::string>& lines) : lines_(lines) {}

    void add(std::string line) { lines_.push_back(std::move(line)); }
    size_t count() const { return lines_.size(); }

    // "file: object "Name" (id x), component C, field "f""
    static std::string where(const Source& src, std::string_view name, std::string_view id, std::string_view component = {},
                             std::string_view field = {});
    static std::string where(const Source& src, const Record& r, std::string_view component = {}, std::string_view field = {});

    // Unknown keys of a JSON object and keys written twice; keys starting with '_' are comments.
    void checkKeys(const JsonValue& j, std::initializer_list<std::string_view> allowed, const std::string& prefix);
    // Keys written twice alone, for objects whose keys are names (fields, overrides). False if any.
    bool checkRepeatedKeys(const JsonValue& j, const std::string& prefix);

private:
    std::vector<std::string>& lines_;
};

} // namespace engine::sceneio
