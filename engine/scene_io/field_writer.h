#pragma once

#include <filesystem>
#include <string>

#include "engine/scene_io/scene_build.h"
#include "engine/scene_io/scene_ids.h"
#include "engine/scene_io/scene_problems.h"

namespace engine {
class AssetLibrary;
class Object;
class SceneEvent;
struct EventListener;
struct FieldType;
} // namespace engine

namespace engine::sceneio {

// Writes the field values of a file into its components once every object and id exists:
// plain values, lists, object and component references, assets and event listeners.
class FieldWriter {
public:
    FieldWriter(const std::filesystem::path& assetsDir, AssetLibrary& assets, const SceneIds& ids, Problems& problems)
        : dir_(assetsDir), assets_(assets), ids_(ids), problems_(problems) {}

    void apply(const FieldJob& job);

private:
    void fail(const FieldJob& job, const std::string& path, const std::string& message);
    void value(const FieldType& t, void* at, const JsonValue& v, const FieldJob& job, std::string& path);
    // A plain record held by value: a JSON object of its members.
    void record(const FieldType& t, void* at, const JsonValue& v, const FieldJob& job, std::string& path, std::string& error);
    // The object named by {"ref": id} (null allowed); nullptr with `error` set when it cannot be found.
    const Target* refTarget(const JsonValue& v, const std::string& ns, bool& isNull, std::string& error, std::string* componentName);
    bool reference(const FieldType& t, const JsonValue& v, const std::string& ns, Object*& out, std::string& error);
    void event(SceneEvent& e, const JsonValue& v, const FieldJob& job, std::string& path);
    bool listener(const JsonValue& v, const std::string& ns, EventListener& l, std::string& error);

    const std::filesystem::path& dir_;
    AssetLibrary& assets_;
    const SceneIds& ids_;
    Problems& problems_;
};

} // namespace engine::sceneio
