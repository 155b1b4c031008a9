#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

// Owns the loaded scenes, the clock and the frame loop. One runtime is current at a time; game
// code reaches it through `Runtime::current()` the way it would reach a game engine's statics.
//
// Everything that belongs to one run of the game lives in its runtime as a service: the random
// source, the preference store, the link opener, the asset cache, the tween scheduler, physics and
// the SDK layers. A fresh runtime is a fresh run, so tests need no resetting between cases. The
// static calls game code makes (`Random::range`, `Prefs::getInt`, `openUrl`) reach the current
// runtime's service. State the game keeps static by design (its play state) is put back to its
// start values by a run-start hook whenever a runtime is made.
//
// One frame, in order: clock; requested scene loads; posted actions; frame-start hooks (input);
// start of new components; fixed steps (fixedUpdate, then fixed-step hooks such as physics); update; routines waiting on
// time or the next frame; lateUpdate; late-frame hooks (tweens); routines waiting for the end of
// the frame; destruction of objects destroyed during the frame.
class Runtime {
public:
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that last ran a frame or was made, whichever came later (when it ends, the
    // newest one left); a failed check when none exists.
    static Runtime& current();
    static Runtime* tryCurrent();

    // Runs at the start of every runtime made from now on, before anything else runs on it.
    // Adding the same hook again changes nothing.
    static void addRunStartHook(void (*hook)());

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // ---- frames
    // One frame at the given real time (seconds since the runtime started).
    void frame(double realNow);
    // Headless frames of exactly 1/60 s each; real time is the frame count over 60, never a sum.
    void step(int frames = 1);
    // Headless frames until `seconds` of real time have passed.
    void runFor(double seconds);
    int64_t headlessTicks() const { return ticks_; }
    // Components that hear trigger events attached so far: the physics world pairs a trigger only
    // with things someone listens on, and looks again when this count moves.
    uint64_t triggerListenersAttached() const { return triggerListeners_; }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Any thread may post; actions run on the main thread at the start of the next frame, in order.
    void post(std::function<void()> action);
    // Runs what has been posted so far at once, outside any frame (start-up).
    void runPostedNow();

    // Runs once a frame after posted actions and before any component starts or updates (input).
    int addFrameStartHook(std::function<void()> hook);
    int addFixedStepHook(std::function<void(double dt)> hook);
    int addLateFrameHook(std::function<void()> hook);
    void removeHook(int id);

    // Per-runtime services (tween scheduler, physics world, ...), made on first use, with the
    // runtime as their argument when they take one. They go after the scenes when the runtime ends.
    template <class T>
    T& service() {
        auto it = services_.find(typeid(T));
        if (it == services_.end()) {
            std::shared_ptr<T> made;
            if constexpr (std::is_constructible_v<T, Runtime&>) made = std::make_shared<T>(*this);
            else made = std::make_shared<T>();
            it = services_.emplace(typeid(T), std::move(made)).first;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* findService() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void setService(std::shared_ptr<T> s) { services_[typeid(T)] = std::move(s); }

    // ---- scenes
    void registerScene(int buildIndex, std::string name, std::string file);
    const std::map<int, std::pair<std::string, std::string>>& sceneRegistry() const { return registry_; }
    void setSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
    // Done at the start of the next frame. A single load replaces every scene but the objects
    // marked to survive loads; a scene whose file is broken is not loaded and the old ones stay.
    void loadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    void loadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    // Loads at once, outside any frame (start-up, tests); false when the file is broken.
    bool loadSceneNow(int buildIndex, LoadMode mode = LoadMode::Single);
    // An empty running scene, made the active one (tests and tools).
    Scene& createScene(std::string name, int buildIndex = -1);
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    std::vector<Scene*> loadedScenes() const;
    // Whether the scene of that serial is still loaded (a handle to a scene that may be gone).
    bool sceneLoaded(uint64_t serial) const;
    // The same scenes in the same order without building a list (per-frame callers: the renderer).
    template <class F>
    void forEachLoadedScene(F&& f) const {
        f(*persistent_);
        for (auto& s : scenes_) f(*s);
    }
    bool hasPendingLoads() const { return !loadRequests_.empty(); }

    // ---- objects
    // Takes effect at the end of the frame; until then the object still answers.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Moves the object's root to the scene that survives loads.
    void dontDestroyOnLoad(GameObject& object);
    // Copies a template with its components and children into the active scene (or under
    // `parent`); references inside the template point into the copy. The copy wakes up at once.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, const Vec3& position, const Quat& rotation);

    // First component of a type on an object active in the hierarchy, over all loaded scenes.
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (Scene* s : loadedScenes())
            for (auto& o : s->objects())
                if (includeInactive || o->activeInHierarchy())
                    if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : loadedScenes())
            for (auto& o : s->objects())
                if (includeInactive || o->activeInHierarchy())
                    for (auto* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }
    // An object by path of names from a scene root, over all loaded scenes (inactive included).
    GameObject* findObject(std::string_view path) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend struct RoutineState;

    struct LoadRequest {
        int buildIndex;
        LoadMode mode;
    };
    struct Hook {
        int id;
        std::function<void(double)> fixed;
        std::function<void()> late;
        std::function<void()> early;
    };

    bool canWake(const GameObject& o) const;
    void wake(GameObject& root);
    void sleep(GameObject& root);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void componentAttached(Component& c);
    void activeChanged(GameObject& o, bool wasActiveInHierarchy);
    void teardown(GameObject& o);
    void performLoads();
    bool performLoad(const LoadRequest& request);
    void unloadScene(Scene& scene);
    void startScene(Scene& scene);
    void runPosted();
    void runRoutines(bool endOfFrame);
    void destroyPending();
    void compactFrameLists();
    void addToFrameLists(Component& c);
    void runStarts();
    GameObject& cloneInto(const GameObject& original, Scene& scene, Transform* parent, std::map<Object*, Object*>& map);

    Time time_;
    int64_t ticks_ = 0;
    uint64_t triggerListeners_ = 0;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    int suspendWake_ = 0;

    std::map<int, std::pair<std::string, std::string>> registry_;
    SceneLoader loader_;
    std::vector<LoadRequest> loadRequests_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    uint64_t sceneSerials_ = 0;

    // Live components by the per-frame hook they override; a disabled one leaves a hole that is
    // closed after the frame. Newly enabled components wait in pendingStart_ for their start.
    std::vector<Component*> frameLists_[3];
    bool frameListsDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;

    std::vector<Hook> hooks_;
    int nextHookId_ = 1;

    std::map<std::type_index, std::shared_ptr<void>> services_;
};

// The pattern of a service that outlives scene loads: the first instance is kept and survives
// loads; a later duplicate destroys its own object. Returns false for a duplicate.
template <class T>
bool keepFirstInstance(T& self, Ref<T>& instance) {
    if (instance && instance.get() != &self) {
        self.gameObject().runtime().destroy(self.gameObject());
        return false;
    }
    instance = &self;
    self.gameObject().runtime().dontDestroyOnLoad(self.gameObject());
    return true;
}

} // namespace engine
