/*
 * Runs the game frame by frame and owns the scenes, routines and services it needs. Components
 * reach the update lists through wake, enableComponent and runStarts, and leave them through
 * disableComponent, which blanks their slots until compactFrameLists closes the gaps. Destruction
 * and scene loads are normally queued and carried out at fixed points of the frame. Callbacks can
 * add, disable or destroy things in the middle of a pass, so loops go by index, queues are moved
 * out before they are worked through, and state is checked again after a callback returns.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/core/assert.h"
#include "engine/core/console.h"
#include "engine/core/reflect.h"
#include "engine/routine/routine.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
// Every runtime alive, oldest first: when the current one ends, the newest other becomes current.
std::vector<Runtime*> g_live;

// The list is built on first use, so hooks can be registered during static initialisation,
// whatever order the source files initialise in.
std::vector<void (*)()>& runStartHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

// The persistent scene is running and this runtime is current before the hooks run, so a hook can
// already use Runtime::current().
Runtime::Runtime() {
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    persistent_->running_ = true;
    g_live.push_back(this);
    g_current = this;
    for (auto hook : runStartHooks()) hook();
}

// Adding the same function twice keeps one entry. A hook affects runtimes constructed after it was
// added, not those already alive.
void Runtime::addRunStartHook(void (*hook)()) {
    auto& hooks = runStartHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

// This runtime becomes current while it shuts down, so onDestroy code reaches the right one.
// Scenes go newest first and the persistent scene after them, while routines and services still
// exist.
Runtime::~Runtime() {
    Runtime* previous = g_current;
    g_current = this;
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) unloadScene(**it);
    scenes_.clear();
    unloadScene(*persistent_);
    routines_.clear();
    services_.clear();
    std::erase(g_live, this);
    // If A and then B were made, ending B makes A current again; ending A while B is current
    // leaves B in place.
    if (previous == this) previous = g_live.empty() ? nullptr : g_live.back();
    g_current = previous;
}

Runtime& Runtime::current() {
    ENGINE_ASSERT(g_current, "no runtime exists (make an engine::Runtime before using scenes, prefs or random draws)");
    return *g_current;
}
Runtime* Runtime::tryCurrent() { return g_current; }

// ---------------------------------------------------------------- frames

void Runtime::step(int frames) {
    // Time comes from the tick count rather than the clock, so tick 90 is 1.5 seconds however long
    // the frames take to compute. A quit request stops the loop between frames.
    for (int i = 0; i < frames && !quitRequested_; ++i) {
        ++ticks_;
        frame(static_cast<double>(ticks_) / 60.0);
    }
}

void Runtime::runFor(double seconds) {
    // Rounds to whole ticks: 0.5 seconds is 30 frames, and 0.01 seconds, 0.6 of a tick, becomes
    // one.
    int64_t target = ticks_ + static_cast<int64_t>(std::llround(seconds * 60.0));
    while (ticks_ < target && !quitRequested_) step();
}

// The order here is what components rely on: starts come before fixed steps, fixed steps before
// updates, and updates before late updates. Frames cannot nest, because the passes share the frame
// lists and the accumulator.
void Runtime::frame(double realNow) {
    ENGINE_ASSERT(!inFrame_, "a frame was started from inside a frame (a hook or component called step or frame)");
    g_current = this;
    inFrame_ = true;
    time_.advanceTo(realNow);
    performLoads();
    runPosted();
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].early) {
            // Runs a copy, because the hook may remove itself or add others, which would empty or
            // move the stored function while it is running.
            auto hook = hooks_[i].early;
            hook();
        }

    runStarts();

    // Time not used up by whole fixed steps carries over to later frames, so a frame may take no
    // fixed step or several.
    fixedAccumulator_ += time_.deltaTime();
    int steps = 0;
    double fixed = time_.fixedDeltaTime();
    while (Time::reached(fixedAccumulator_, fixed) && steps < kMaxFixedStepsPerFrame) {
        auto& fixedList = frameLists_[2];
        // The size is read again on each pass because a callback may enable a component and append
        // it; one disabled meanwhile leaves a null that the next line skips.
        for (size_t i = 0; i < fixedList.size(); ++i)
            if (Component* c = fixedList[i]) c->fixedUpdate();
        for (size_t i = 0; i < hooks_.size(); ++i)
            if (hooks_[i].fixed) {
                auto hook = hooks_[i].fixed;
                hook(fixed);
            }
        fixedAccumulator_ -= fixed;
        ++steps;
    }
    // Drops the backlog after a long frame. With 1.0 second stored and a step of 0.02, eight steps
    // use 0.16 and the remaining 0.84 is cut to 0.02, so slow frames do not pile up ever more
    // work.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, fixed);

    auto& updateList = frameLists_[0];
    for (size_t i = 0; i < updateList.size(); ++i)
        if (Component* c = updateList[i]) c->update();
    // Waits on time, conditions or the next frame resume here, after the updates and before the
    // late updates; end-of-frame waits have their own pass below.
    runRoutines(false);
    auto& lateList = frameLists_[1];
    for (size_t i = 0; i < lateList.size(); ++i)
        if (Component* c = lateList[i]) c->lateUpdate();
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].late) {
            auto hook = hooks_[i].late;
            hook();
        }
    runRoutines(true);
    // Destruction comes after the passes so that the loops above do not lose objects they are
    // visiting. Compaction must follow it, since disabling the destroyed components leaves more
    // empty slots.
    destroyPending();
    compactFrameLists();
    std::erase_if(hooks_, [](const Hook& h) { return !h.early && !h.fixed && !h.late; });
    inFrame_ = false;
}

// The mutex guards the queue, so other threads can hand work to the thread that runs the frames.
void Runtime::post(std::function<void()> action) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(action));
}

void Runtime::runPosted() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(postedMutex_);
        // Takes the whole batch under the lock and runs it outside, so an action may call post
        // without deadlock; what it posts waits for the next run.
        actions.swap(posted_);
    }
    for (auto& a : actions) a();
}

void Runtime::runPostedNow() {
    ENGINE_ASSERT(!inFrame_, "posted actions run early only outside a frame");
    runPosted();
}

int Runtime::addFrameStartHook(std::function<void()> hook) {
    hooks_.push_back({nextHookId_, {}, {}, std::move(hook)});
    return nextHookId_++;
}

int Runtime::addFixedStepHook(std::function<void(double)> hook) {
    hooks_.push_back({nextHookId_, std::move(hook), {}, {}});
    return nextHookId_++;
}

int Runtime::addLateFrameHook(std::function<void()> hook) {
    hooks_.push_back({nextHookId_, {}, std::move(hook), {}});
    return nextHookId_++;
}

void Runtime::removeHook(int id) {
    // a hook may remove itself (or another) while the hooks run: empty it now, drop it later
    for (auto& h : hooks_)
        if (h.id == id) h = Hook{id, {}, {}, {}};
    if (!inFrame_) std::erase_if(hooks_, [](const Hook& h) { return !h.early && !h.fixed && !h.late; });
}

// Called twice a frame. The first pass skips routines that suspended during this same frame, so a
// wait lasts at least until the next one.
void Runtime::runRoutines(bool endOfFrame) {
    const double scaled = time_.time();
    const double real = time_.realtimeSinceStartup();
    const int64_t frame = time_.frameCount();
    for (size_t i = 0; i < routines_.size(); ++i) {
        // a resumed routine may start others and grow the list; the state itself stays put
        RoutineState* state = routines_[i].get();
        if (state->done) continue;
        const Wake& w = state->wake;
        bool ready = false;
        if (endOfFrame) {
            // The suspended frame is not checked here, so a routine that asks for the end of the
            // frame during an update gets it in that same frame.
            ready = w.kind == Wake::Kind::EndOfFrame;
        } else if (state->suspendedFrame < frame) {
            switch (w.kind) {
                case Wake::Kind::Now:
                case Wake::Kind::NextFrame: ready = true; break;
                case Wake::Kind::ScaledTime: ready = Time::reached(scaled, w.deadline); break;
                case Wake::Kind::RealTime: ready = Time::reached(real, w.deadline); break;
                // A missing condition counts as met, so such a routine does not wait forever.
                case Wake::Kind::Until: ready = !w.until || w.until(); break;
                case Wake::Kind::EndOfFrame: break;
            }
        }
        if (!ready) continue;
        // Cleared before resuming, because the routine may set its next wait while it runs. From
        // here on, w no longer describes the wait that was just met.
        state->wake = {};
        state->resume();
        // Drops the owner's handle to a finished routine. The state stays valid meanwhile, because
        // routines_ holds a share of it until the sweep after the loop.
        if (state->done && state->owner)
            std::erase_if(state->owner->routines_, [state](auto& r) { return r.get() == state; });
    }
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void Runtime::runStarts() {
    // every component enabled since the last frame starts before any of them updates
    auto pending = std::move(pendingStart_);
    // Components enabled by a start() below go into the emptied queue and start next frame.
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        // A component disabled and enabled again before its start is queued twice; the started_
        // flag, set before the call, makes the second entry a no-op.
        if (!c || !c->live_ || c->started_) continue;
        c->started_ = true;
        if (c->frameHooks_ & Component::kStart) c->start();
        // start() may have disabled the component, so it is listed only if still live.
        if (c->live_) addToFrameLists(*c);
    }
}

void Runtime::addToFrameLists(Component& c) {
    // This order fixes the list indexes that frame() uses: 0 for update, 1 for late update, 2 for
    // fixed update. A slot of -1 means the component is not in that list.
    static constexpr uint8_t kListHooks[3] = {Component::kUpdate, Component::kLateUpdate, Component::kFixedUpdate};
    for (int l = 0; l < 3; ++l) {
        if (!(c.frameHooks_ & kListHooks[l]) || c.slots_[l] >= 0) continue;
        c.slots_[l] = static_cast<int>(frameLists_[l].size());
        frameLists_[l].push_back(&c);
    }
}

void Runtime::compactFrameLists() {
    if (!frameListsDirty_) return;
    for (int l = 0; l < 3; ++l) {
        auto& list = frameLists_[l];
        // Erasing shifts the components behind a gap, so each slot number is rewritten;
        // disableComponent would otherwise blank someone else's entry.
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->slots_[l] = static_cast<int>(i);
    }
    frameListsDirty_ = false;
}

// ---------------------------------------------------------------- lifecycle

bool Runtime::canWake(const GameObject& o) const { return o.scene_->running_ && suspendWake_ == 0; }

void Runtime::enableComponent(Component& c) {
    ENGINE_ASSERT(c.awoken_, "a component was about to be enabled before its awake");
    c.live_ = true;
    // A component that has started before goes straight back to the lists without a second
    // start(). A new one with frame hooks waits for runStarts, and one without hooks has nothing
    // to wait for.
    if (c.started_) addToFrameLists(c);
    else if (c.frameHooks_ != 0) pendingStart_.emplace_back(&c);
    else c.started_ = true;
    c.onEnable();
}

void Runtime::disableComponent(Component& c) {
    c.live_ = false;
    for (int l = 0; l < 3; ++l) {
        if (c.slots_[l] < 0) continue;
        // Blanked rather than erased, because a pass may be walking this list right now and
        // erasing would make it skip a component.
        frameLists_[l][static_cast<size_t>(c.slots_[l])] = nullptr;
        c.slots_[l] = -1;
        frameListsDirty_ = true;
    }
    c.stopAllRoutines();
    c.onDisable();
}

// Wakes a subtree, parents before children. Each component gets awake once in its life, then is
// enabled if its own flag allows; conditions are tested again after awake, which may have
// deactivated the object or disabled the component.
void Runtime::wake(GameObject& o) {
    if (!o.activeInHierarchy() || o.destroyPending_) return;
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (c->enabled_ && !c->live_ && !c->destroyed_ && o.activeInHierarchy()) enableComponent(*c);
    }
    // A copy of the child list, so callbacks that reparent or add children do not disturb the
    // loop.
    auto children = o.transform_->children();
    for (Transform* child : children)
        if (o.activeInHierarchy()) wake(child->gameObject());
}

// Disables the subtree's live components but leaves awoken_ and started_ set, so a later wake
// enables them without repeating awake or start.
void Runtime::sleep(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i)
        if (Component* c = o.components_[i].get(); c->live_) disableComponent(*c);
    auto children = o.transform_->children();
    for (Transform* child : children) sleep(child->gameObject());
}

void Runtime::activeChanged(GameObject& o, bool wasActiveInHierarchy) {
    if (!canWake(o)) return;
    bool now = o.activeInHierarchy();
    // Compares the state in the hierarchy, not the object's own flag: switching on a child of an
    // inactive parent changes nothing yet.
    if (now == wasActiveInHierarchy) return;
    if (now) wake(o);
    else sleep(o);
}

void Runtime::componentAttached(Component& c) {
    GameObject& o = *c.owner_;
    // Counted even when the object cannot wake yet, so this must come before the early return.
    if (c.physicsHooks() & (Component::kTriggerEnter | Component::kTriggerStay | Component::kTriggerExit)) ++triggerListeners_;
    if (!canWake(o) || !o.activeInHierarchy()) return;
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && !c.live_ && !c.destroyed_ && o.activeInHierarchy()) enableComponent(c);
}

// ---------------------------------------------------------------- destruction

void Runtime::destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingObjects_.emplace_back(&object);
}

void Runtime::destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component)) return; // an object always keeps its transform
    pendingComponents_.emplace_back(&component);
}

// Ends a subtree's life without freeing it; callers erase the objects from their scene afterwards.
// Sleeping first means onDisable comes before onDestroy.
void Runtime::teardown(GameObject& root) {
    if (root.activeInHierarchy() && root.scene_->running_) sleep(root);
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Collected before any onDestroy runs. Parents precede children and siblings come out
        // reversed: a root with children A and B gives root, B, A.
        order.push_back(o);
        for (Transform* child : o->transform_->children()) stack.push_back(&child->gameObject());
    }
    for (GameObject* o : order) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            c->stopAllRoutines();
            // A component that never had awake gets no onDestroy.
            if (c->awoken_) c->onDestroy();
        }
    }
    // The links are cut after the callbacks, so onDestroy can still walk the hierarchy. A parent
    // outside the subtree must forget the root before it is freed.
    if (Transform* p = root.transform_->parent()) std::erase(p->children_, root.transform_);
    root.transform_->parent_ = nullptr;
    for (GameObject* o : order) o->transform_->children_.clear();
}

void Runtime::destroyPending() {
    // Repeats because onDisable and onDestroy may destroy more; both queues must be empty before
    // it ends.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& ref : components) {
            Component* c = ref.get();
            // The same component may be queued twice, or be gone already with its object.
            if (!c || c->destroyed_) continue;
            if (c->live_) disableComponent(*c);
            c->destroyed_ = true;
            if (c->awoken_) c->onDestroy();
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }

        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        std::vector<Scene*> touched;
        for (auto& ref : objects) {
            GameObject* o = ref.get();
            if (!o) continue;
            // a child whose ancestor is destroyed too goes with that ancestor
            bool ancestorPending = false;
            for (GameObject* p = o->parentObject(); p; p = p->parentObject())
                if (p->destroyPending_) ancestorPending = true;
            // teardown of the ancestor marks the whole subtree, so the sweep below frees this
            // child with it.
            if (ancestorPending && o->parentObject()) continue;
            teardown(*o);
            touched.push_back(o->scene_);
        }
        // Freed after the loop, so the ancestor checks above never follow a parent that has been
        // deleted.
        for (Scene* s : touched)
            std::erase_if(s->objects_, [](const std::unique_ptr<GameObject>& p) { return p->destroyPending_; });
    }
}

void Runtime::dontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, even when the call names a child, because a hierarchy should not be
    // split between scenes.
    GameObject& root = object.transform().root().gameObject();
    Scene* from = root.scene_;
    if (from == persistent_.get()) return;
    std::vector<GameObject*> subtree{&root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_->children()) subtree.push_back(&c->gameObject());
    for (GameObject* o : subtree) {
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (it == from->objects_.end()) continue;
        // Ownership moves and the object keeps its address, so pointers to it stay valid. The
        // emptied entry is then erased from the old scene.
        persistent_->objects_.push_back(std::move(*it));
        from->objects_.erase(it);
        o->scene_ = persistent_.get();
    }
}

// ---------------------------------------------------------------- spawning

GameObject& Runtime::cloneInto(const GameObject& original, Scene& scene, Transform* parent,
                               std::map<Object*, Object*>& map) {
    // The registry creates the same transform class as the original's when it can; otherwise a
    // plain Transform is used.
    auto transform = std::unique_ptr<Transform>(
        static_cast<Transform*>(ComponentRegistry::instance().typeOf(original.transform())
                                    ? ComponentRegistry::instance().typeOf(original.transform())->create().release()
                                    : new Transform()));
    GameObject& copy = scene.createObject(original.name(), std::move(transform));
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    // Each original is paired with its copy, so instantiate can later redirect references that
    // point inside the copied tree.
    map[const_cast<GameObject*>(&original)] = &copy;
    map[original.transform_] = copy.transform_;
    copy.transform_->localPosition_ = original.transform_->localPosition_;
    copy.transform_->localRotation_ = original.transform_->localRotation_;
    copy.transform_->localScale_ = original.transform_->localScale_;
    if (parent) {
        copy.transform_->parent_ = parent;
        parent->children_.push_back(copy.transform_);
    }
    // Starts at 1 because the transform comes first and the copy already has its own.
    for (size_t i = 1; i < original.components_.size(); ++i) {
        const Component& c = *original.components_[i];
        if (c.destroyed_) continue;
        const ComponentType* type = ComponentRegistry::instance().typeOf(c);
        if (!type || !type->create) {
            Console::log("cannot copy an unregistered component on " + original.name());
            continue;
        }
        Component& made = copy.attach(type->create());
        // Set directly, without callbacks: instantiate holds waking back until the whole tree is
        // built.
        made.enabled_ = c.enabled_;
        map[const_cast<Component*>(&c)] = &made;
    }
    for (Transform* child : original.transform_->children())
        if (!child->gameObject().destroyPending_) cloneInto(child->gameObject(), scene, copy.transform_, map);
    return copy;
}

// Builds the whole tree, then copies the fields, then wakes it. Fields need the finished map,
// since a component may refer to an object cloned after it.
GameObject& Runtime::instantiate(const GameObject& original, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : activeScene();
    std::map<Object*, Object*> map;
    // Keeps attach from waking components whose fields are not filled in yet. It is a counter, so
    // nested holds add up.
    ++suspendWake_;
    GameObject& copy = cloneInto(original, scene, parent, map);
    auto remap = [&map](Object* o) -> Object* {
        auto it = map.find(o);
        // A reference to the original's own child becomes one to the copied child; a reference to
        // something outside the tree stays as it was.
        return it == map.end() ? o : it->second;
    };
    for (auto& [from, to] : map) {
        auto* src = dynamic_cast<Component*>(from);
        if (!src) continue;
        if (const ComponentType* type = ComponentRegistry::instance().typeOf(*src))
            copyFields(*type, *src, *static_cast<Component*>(to), remap);
    }
    --suspendWake_;
    if (canWake(copy)) wake(copy);
    return copy;
}

GameObject& Runtime::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation) {
    GameObject& copy = instantiate(original);
    copy.transform().setPositionAndRotation(position, rotation);
    return copy;
}

// ---------------------------------------------------------------- scenes

void Runtime::registerScene(int buildIndex, std::string name, std::string file) {
    // Registering an index again replaces its earlier name and file.
    registry_[buildIndex] = {std::move(name), std::move(file)};
}

// Only queues the request; the load happens at the start of the next frame, so the calling
// component is not unloaded under its own feet.
void Runtime::loadScene(int buildIndex, LoadMode mode) { loadRequests_.push_back({buildIndex, mode}); }

void Runtime::loadScene(std::string_view name, LoadMode mode) {
    for (auto& [index, entry] : registry_)
        if (entry.first == name) return loadScene(index, mode);
    Console::log("no scene is registered under the name " + std::string(name));
}

bool Runtime::loadSceneNow(int buildIndex, LoadMode mode) {
    g_current = this;
    return performLoad({buildIndex, mode});
}

void Runtime::performLoads() {
    // Moved out first, so a load requested while these run waits for the next call.
    auto requests = std::move(loadRequests_);
    loadRequests_.clear();
    for (auto& r : requests) performLoad(r);
}

bool Runtime::performLoad(const LoadRequest& request) {
    auto entry = registry_.find(request.buildIndex);
    if (entry == registry_.end()) {
        Console::log("no scene is registered at build index " + std::to_string(request.buildIndex));
        return false;
    }
    if (!loader_) {
        Console::log("no scene loader is installed");
        return false;
    }
    auto scene = std::make_unique<Scene>(*this, entry->second.first, request.buildIndex);
    // The new scene is read in full before the old ones are touched, so a failed load leaves the
    // game where it was. Nothing wakes while reading, because the scene is not running yet.
    if (!loader_(*scene, entry->second.second)) {
        scene->objects_.clear();
        return false;
    }
    if (request.mode == LoadMode::Single) {
        // The persistent scene is not in this list and so survives.
        for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) unloadScene(**it);
        scenes_.clear();
        // objects destroyed during the frame that requested the load are gone too
        destroyPending();
    }
    Scene& s = *scene;
    scenes_.push_back(std::move(scene));
    // An additive scene becomes active only if there is no active one.
    if (request.mode == LoadMode::Single || !active_) active_ = &s;
    startScene(s);
    return true;
}

void Runtime::startScene(Scene& scene) {
    // Set before waking, so objects that an awake() creates or activates in this scene can wake at
    // once.
    scene.running_ = true;
    for (GameObject* root : scene.rootObjects()) wake(*root);
}

void Runtime::unloadScene(Scene& scene) {
    for (GameObject* root : scene.rootObjects()) teardown(*root);
    scene.objects_.clear();
    // Cleared last, because teardown checks it to decide whether components get their onDisable.
    scene.running_ = false;
    if (active_ == &scene) active_ = nullptr;
}

// Adds an empty, running scene and makes it active without unloading the others; components
// attached to active objects in it wake immediately.
Scene& Runtime::createScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
    Scene& s = *scenes_.back();
    s.running_ = true;
    active_ = &s;
    return s;
}

Scene& Runtime::activeScene() {
    // With no active scene, an empty one is made, so callers get a scene to spawn into even before
    // a load.
    if (!active_) return createScene("Untitled");
    return *active_;
}

std::vector<Scene*> Runtime::loadedScenes() const {
    std::vector<Scene*> out{persistent_.get()};
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

bool Runtime::sceneLoaded(uint64_t serial) const {
    if (persistent_->serial() == serial) return true;
    return std::any_of(scenes_.begin(), scenes_.end(), [serial](auto& s) { return s->serial() == serial; });
}

GameObject* Runtime::findObject(std::string_view path) const {
    // The persistent scene is searched first, then the others in load order, and the first match
    // wins.
    for (Scene* s : loadedScenes())
        if (GameObject* o = s->find(path)) return o;
    return nullptr;
}

} // namespace engine
