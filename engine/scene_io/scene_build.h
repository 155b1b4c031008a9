#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the parts of one scene build share: its limits and the records it keeps. Used by the reader's
// own units only.
namespace engine {
class Component;
class GameObject;
class JsonValue;
struct ComponentType;
} // namespace engine

namespace engine::sceneio {

// Limits that keep a hostile file from costing more than a small multiple of its size.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20; // a hundred times the largest scene the game ships
constexpr size_t kMaxValues = 4'000'000;            // 16 bytes each once parsed: 64 MB at most
constexpr size_t kMaxObjects = 200'000;             // about 500 bytes each once built: 100 MB at most
constexpr int kMaxDepth = 64;                       // nesting of children within one file
constexpr size_t kMaxPrefabDepth = 16;              // prefabs inside prefabs
constexpr int kMaxValueDepth = 16;                  // lists and objects in one field value (a list of vectors is 2)

// One file as it takes part in this build: the scene itself or one prefab instance.
struct Source {
    std::string label;
};

struct Record {
    GameObject* object;
    std::string id; // namespaced: "instance/inner"
    const Source* source;
};

// What an id names: an object, or one of its components.
struct Target {
    Record* record = nullptr;
    Component* component = nullptr;
};

// Field values waiting for every id of the file to be known.
struct FieldJob {
    Component* component;
    const ComponentType* type;
    const JsonValue* fields;
    const std::string* ns; // references are resolved in this namespace
    const Record* record;
    const Source* source;
};

} // namespace engine::sceneio
