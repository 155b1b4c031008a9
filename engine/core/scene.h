#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace engine {

class Runtime;

// A loaded scene: the objects it owns, in creation order.
class Scene {
public:
    Scene(Runtime& runtime, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Runtime& runtime() const { return *runtime_; }
    // Unique within its runtime: a scene loaded again is a new scene with a new serial.
    uint64_t serial() const { return serial_; }

    // A new object at the root of this scene. Its components wake up as they are added once the
    // scene is running; objects made while a scene file is read wake up when the scene starts.
    GameObject& createObject(std::string name, std::unique_ptr<Transform> transform = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;
    // An object by path of names from a root ("Canvas/Pause/Resume"), inactive ones included.
    GameObject* find(std::string_view path) const;

    bool running() const { return running_; }

private:
    friend class Runtime;
    Runtime* runtime_;
    std::string name_;
    int buildIndex_;
    uint64_t serial_;
    bool running_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

enum class LoadMode { Single, Additive };

// Fills a fresh scene from its file; returns false after logging what is wrong.
using SceneLoader = std::function<bool(Scene& scene, const std::string& file)>;

} // namespace engine
