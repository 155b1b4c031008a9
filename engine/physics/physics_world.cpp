#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/ray_query.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// What a Bullet object stands for; decides which pairs the broadphase makes at all.
enum Group : int {
    kStaticSolid = 1,
    kDynamicSolid = 2,
    kKinematicSolid = 4,
    kStaticTrigger = 8,
    kMovingTrigger = 16,
    kPhantom = 32, // a body with nothing solid on it: moves, touches nothing
};
constexpr int kAll = 31;
// Neither side moved by physics, or two kinematic bodies: nothing to report, nothing to solve.
// Triggers hear bodies and other triggers, never the static world: a trigger on a car drives over
// roads and kerbs all the time, and nothing listens for that.
int maskOf(int group) {
    switch (group) {
        case kStaticSolid: return kDynamicSolid;
        case kKinematicSolid: return kDynamicSolid | kStaticTrigger | kMovingTrigger;
        case kStaticTrigger: return kDynamicSolid | kKinematicSolid | kMovingTrigger;
        case kMovingTrigger: return kAll & ~kStaticSolid;
        case kPhantom: return 0;
        default: return kAll;
    }
}

constexpr float kSolidContact = 0.01f; // resting contacts sit at about zero distance

constexpr int kTriggers = kStaticTrigger | kMovingTrigger;
constexpr uint8_t kTriggerHooks = Component::kTriggerEnter | Component::kTriggerStay | Component::kTriggerExit;

bool hearsTriggers(const GameObject& o) {
    for (auto& c : o.components())
        if (c->physicsHooks() & kTriggerHooks) return true;
    return false;
}

struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

bool samePose(const Pose& a, const Pose& b) {
    return glm::all(glm::lessThan(glm::abs(a.position - b.position), Vec3(1e-4f))) &&
           std::abs(glm::dot(a.rotation, b.rotation)) > 1 - 1e-7f;
}

struct WorldFrame {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};

// Composed up the parent chain with quaternions: several times cheaper than the matrices
// Transform builds, and this runs for every moving thing on every step.
WorldFrame worldFrame(const Transform& t) {
    WorldFrame f{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* p = t.parent(); p; p = p->parent()) {
        f.position = p->localPosition() + p->localRotation() * (p->localScale() * f.position);
        f.rotation = p->localRotation() * f.rotation;
        f.scale = p->localScale() * f.scale;
    }
    f.rotation = glm::normalize(f.rotation);
    return f;
}

Pose worldPose(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation()};
    WorldFrame f = worldFrame(t);
    return {f.position, f.rotation};
}

// The pose of a collider's shape: its object's pose moved by the scaled centre.
Pose shapePose(const Collider& c) {
    WorldFrame f = worldFrame(c.transform());
    return {f.position + f.rotation * (f.scale * c.center()), f.rotation};
}

uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

} // namespace

// One Bullet object: a static or trigger collider on its own, or a Rigidbody's compound.
struct Record {
    int group = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btCollisionObject> object;
    std::vector<uint32_t> colliders; // by compound child index, or the one collider
    Pose last;                       // the pose this record last took from or gave to its Transform
    btVector3 linear{0, 0, 0}, angular{0, 0, 0}; // velocities before the step, for impact speeds
    bool moved = true;               // a body whose pose changed since its triggers were placed
    btTransform offset = btTransform::getIdentity(); // a moving trigger's pose on its body's object
    Collider* collider = nullptr;    // a trigger's collider
    uint32_t rigidbody = 0;          // a moving trigger's body
    bool listens = false;            // a component on one of its objects hears trigger events
};

// The bits of a body and the triggers that move with it never pair with each other, and a trigger
// pair where neither side has anyone listening is never made: traffic cars driving through each
// other's volumes would otherwise cost a narrowphase test a pair and step.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        if (oa->getUserIndex() != 0 && oa->getUserIndex() == ob->getUserIndex()) return false;
        if (!((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & kTriggers)) return true;
        auto* ra = static_cast<const Record*>(oa->getUserPointer());
        auto* rb = static_cast<const Record*>(ob->getUserPointer());
        return !ra || !rb || ra->listens || rb->listens;
    }
};

struct ColliderEntry {
    Collider* collider = nullptr;
    uint32_t rigidbody = 0; // the body it was built into or moves with
    std::unique_ptr<Record> own; // a static or trigger collider's own object
    // The body whose object hears this collider's events too, as last looked up: it holds while no
    // body joined or left the world (stamp) and the collider's objects up to the root are the same.
    Rigidbody* receiver = nullptr;
    uint64_t receiverStamp = 0;
    std::vector<const GameObject*> chain;
};

struct RigidbodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<Record> record; // no record: the body has no solid collider yet
    btVector3 velocity{0, 0, 0};
    btVector3 angular{0, 0, 0};
    std::vector<PhysicsWorld::BodyObserver*> observers;
};

// A pair kept from step to step; `seen` is the last collection that found it.
struct PairState {
    uint64_t seen = 0;
};

struct Event {
    enum Kind { Enter, Stay, Exit, Collide } kind;
    uint32_t a, b;
    Vec3 point{0}, normal{0, 1, 0}, relative{0}; // collision: seen from a
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;

    Runtime* runtime = nullptr;
    int hook = 0;
    int64_t steps = 0;
    double bulletSeconds = 0;
    uint32_t nextId = 1;
    uint64_t bodyGeneration = 1; // moves on whenever a body joins or leaves
    uint64_t listenersSeen = 0;  // the runtime's count of trigger listeners at the last look

    std::unordered_map<uint32_t, ColliderEntry> colliders;
    std::unordered_map<uint32_t, RigidbodyEntry> bodies;
    std::unordered_set<uint32_t> dirtyColliders;
    std::unordered_set<uint32_t> dirtyBodies;
    std::unordered_map<uint64_t, PairState> pairs;    // trigger overlaps
    std::unordered_map<uint64_t, PairState> touching; // solid contacts
    uint64_t collections = 0;
    size_t lastEventCount = 0;
    std::vector<Record*> triggers; // placed from their transforms or bodies on every step

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (auto& [id, e] : bodies) dropBody(e);
        for (auto& [id, e] : colliders) dropRecord(e.own);
    }

    void dropRecord(std::unique_ptr<Record>& r) {
        if (!r) return;
        if (r->collider) std::erase(triggers, r.get());
        if (auto* body = btRigidBody::upcast(r->object.get())) world.removeRigidBody(body);
        else world.removeCollisionObject(r->object.get());
        r.reset();
    }

    void dropBody(RigidbodyEntry& e) {
        if (!e.record) return;
        auto* body = static_cast<btRigidBody*>(e.record->object.get());
        for (auto* o : std::vector(e.observers)) o->bodyDestroying(*body);
        e.velocity = body->getLinearVelocity();
        e.angular = body->getAngularVelocity();
        dropRecord(e.record);
    }

    // A pair that ends because one side left the world is forgotten without an exit.
    void forgetPairs(uint32_t id) {
        std::erase_if(pairs, [id](const auto& p) { return uint32_t(p.first >> 32) == id || uint32_t(p.first) == id; });
        std::erase_if(touching, [id](const auto& p) { return uint32_t(p.first >> 32) == id || uint32_t(p.first) == id; });
    }

    void add(btCollisionObject* o, int group, bool rigid) {
        if (rigid) world.addRigidBody(static_cast<btRigidBody*>(o), group, maskOf(group));
        else world.addCollisionObject(o, group, maskOf(group));
    }

    std::unique_ptr<Record> buildOwn(uint32_t id, Collider& c, bool moving) {
        auto r = std::make_unique<Record>();
        r->colliders = {id};
        r->shape = c.makeShape(c.transform().lossyScale());
        r->last = shapePose(c);
        if (c.isTrigger()) {
            r->group = moving ? kMovingTrigger : kStaticTrigger;
            r->collider = &c;
            r->rigidbody = colliders[id].rigidbody;
            triggers.push_back(r.get());
            r->object = std::make_unique<btCollisionObject>();
            r->object->setCollisionFlags(r->object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            r->object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            r->group = kStaticSolid;
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r->shape.get());
            r->object = std::make_unique<btRigidBody>(info);
        }
        if (moving) {
            Pose body = worldPose(c.attachedRigidbody()->transform());
            r->offset = toBt(body.position, body.rotation).inverseTimes(toBt(r->last.position, r->last.rotation));
        }
        Rigidbody* receiver = c.attachedRigidbody();
        r->listens = hearsTriggers(c.gameObject()) || (receiver && hearsTriggers(receiver->gameObject()));
        r->object->setCollisionShape(r->shape.get());
        r->object->setWorldTransform(toBt(r->last.position, r->last.rotation));
        r->object->setUserPointer(r.get());
        r->object->setUserIndex(static_cast<int>(colliders[id].rigidbody));
        add(r->object.get(), r->group, !c.isTrigger());
        return r;
    }

    void rebuildCollider(uint32_t id) {
        auto it = colliders.find(id);
        if (it == colliders.end()) return;
        ColliderEntry& e = it->second;
        if (e.rigidbody) dirtyBodies.insert(e.rigidbody);
        dropRecord(e.own);
        Rigidbody* rb = e.collider->attachedRigidbody();
        e.rigidbody = rb && rb->world_ ? rb->id_ : 0;
        if (e.rigidbody && !e.collider->isTrigger()) dirtyBodies.insert(e.rigidbody);
        else e.own = buildOwn(id, *e.collider, e.rigidbody != 0);
    }

    void rebuildBody(uint32_t id) {
        auto it = bodies.find(id);
        if (it == bodies.end()) return;
        RigidbodyEntry& e = it->second;
        dropBody(e);
        Rigidbody& rb = *e.rb;
        const Transform& t = rb.transform();
        Pose objectPose = worldPose(t);
        Pose bodyPose{objectPose.position + objectPose.rotation * rb.centerOfMass(), objectPose.rotation};
        btTransform toBody = toBt(bodyPose.position, bodyPose.rotation).inverse();

        auto r = std::make_unique<Record>();
        auto compound = std::make_unique<btCompoundShape>();
        for (auto& [cid, ce] : colliders) {
            if (ce.rigidbody != id || ce.collider->isTrigger() || !ce.collider->inWorld()) continue;
            Pose p = shapePose(*ce.collider);
            auto child = ce.collider->makeShape(ce.collider->transform().lossyScale());
            compound->addChildShape(toBody * toBt(p.position, p.rotation), child.get());
            r->children.push_back(std::move(child));
            r->colliders.push_back(cid);
            r->listens = r->listens || hearsTriggers(ce.collider->gameObject());
        }
        r->listens = r->listens || hearsTriggers(rb.gameObject());
        bool phantom = r->colliders.empty();
        if (phantom) {
            // it still moves and carries its triggers, but has no surface
            r->children.push_back(std::make_unique<btSphereShape>(0.01f));
            compound->addChildShape(btTransform::getIdentity(), r->children.back().get());
        }
        r->group = phantom ? kPhantom : rb.isKinematic() ? kKinematicSolid : kDynamicSolid;
        r->last = objectPose;
        btVector3 inertia(0, 0, 0);
        // Bullet wants kinematic bodies massless, or contacts would push at them
        float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass(), 0.001f);
        if (mass > 0 && phantom) btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
        else if (mass > 0) compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform = toBt(bodyPose.position, bodyPose.rotation);
        info.m_linearDamping = std::clamp(rb.drag(), 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(rb.angularDrag(), 0.0f, 1.0f);
        auto body = std::make_unique<btRigidBody>(info);
        r->shape = std::move(compound);
        if (phantom) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (rb.isKinematic()) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            body->setLinearVelocity(e.velocity);
            body->setAngularVelocity(e.angular);
        }
        body->setUserPointer(r.get());
        body->setUserIndex(static_cast<int>(id));
        btRigidBody* raw = body.get();
        r->object = std::move(body);
        add(raw, r->group, true);
        if (!rb.useGravity()) {
            raw->setFlags(raw->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            raw->setGravity(btVector3(0, 0, 0));
        }
        e.record = std::move(r);
        for (auto* o : std::vector(e.observers)) o->bodyCreated(*raw);
    }

    void flush() {
        auto dirty = std::move(dirtyColliders);
        dirtyColliders.clear();
        for (uint32_t id : dirty) rebuildCollider(id);
        auto bodiesToBuild = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (uint32_t id : bodiesToBuild) rebuildBody(id);
        if (runtime && runtime->triggerListenersAttached() != listenersSeen) {
            listenersSeen = runtime->triggerListenersAttached();
            findNewListeners();
        }
    }

    // A listener attached to an object already in the world: the pairs left out because nobody
    // listened are made again at the next step. (Listeners that go only leave pairs that cost a
    // little until they part.)
    void findNewListeners() {
        auto recheck = [this](Record* r, bool listens) {
            if (!r || r->listens || !listens) return;
            r->listens = true;
            world.refreshBroadphaseProxy(r->object.get());
        };
        for (auto& [id, e] : colliders) {
            Record* r = e.own.get();
            if (!r || r->group == kStaticSolid) continue;
            Rigidbody* receiver = e.collider->attachedRigidbody();
            recheck(r, hearsTriggers(e.collider->gameObject()) || (receiver && hearsTriggers(receiver->gameObject())));
        }
        for (auto& [id, e] : bodies) {
            Record* r = e.record.get();
            if (!r || r->listens) continue;
            bool listens = hearsTriggers(e.rb->gameObject());
            for (uint32_t cid : r->colliders)
                if (auto c = colliders.find(cid); c != colliders.end()) listens = listens || hearsTriggers(c->second.collider->gameObject());
            recheck(r, listens);
        }
    }

    // Kinematic bodies and triggers follow their Transform; moved dynamic bodies are teleported.
    void syncFromTransforms() {
        for (auto& [id, e] : bodies) {
            Record* r = e.record.get();
            if (!r) continue;
            auto* body = static_cast<btRigidBody*>(r->object.get());
            Pose now = worldPose(e.rb->transform());
            if (samePose(now, r->last)) continue;
            r->moved = true;
            btTransform bt = toBt(now.position + now.rotation * e.rb->centerOfMass(), now.rotation);
            body->setWorldTransform(bt);
            if (!e.rb->isKinematic()) {
                body->setInterpolationWorldTransform(bt);
                body->activate(true);
            }
            r->last = now;
        }
        for (Record* r : triggers) {
            if (r->group == kMovingTrigger) {
                // carried by its body, like the body's solid parts
                auto b = bodies.find(r->rigidbody);
                if (b == bodies.end() || !b->second.record) continue;
                Record* br = b->second.record.get();
                if (br->moved) r->object->setWorldTransform(toBt(br->last.position, br->last.rotation) * r->offset);
                continue;
            }
            Pose now = shapePose(*r->collider);
            if (samePose(now, r->last)) continue;
            // triggers never sleep, so the step itself refreshes their bounds
            r->object->setWorldTransform(toBt(now.position, now.rotation));
            r->last = now;
        }
        for (auto& [id, e] : bodies)
            if (e.record) e.record->moved = false;
    }

    void saveVelocities() {
        for (auto& [id, e] : bodies)
            if (Record* r = e.record.get()) {
                auto* body = static_cast<btRigidBody*>(r->object.get());
                r->linear = body->getLinearVelocity();
                r->angular = body->getAngularVelocity();
            }
    }

    void writeBack() {
        for (auto& [id, e] : bodies) {
            Record* r = e.record.get();
            if (!r || e.rb->isKinematic()) continue;
            if (!r->object->isActive()) continue;
            const btTransform& bt = r->object->getWorldTransform();
            Quat rot = fromBt(bt.getRotation());
            Vec3 origin = fromBt(bt.getOrigin()) - rot * e.rb->centerOfMass();
            Transform& t = e.rb->transform();
            t.setPositionAndRotation(origin, rot);
            r->last = worldPose(t);
            r->moved = true;
        }
    }

    uint32_t colliderAt(const btCollisionObject* o, int index) const {
        auto* r = static_cast<const Record*>(o->getUserPointer());
        if (!r || r->colliders.empty()) return 0;
        if (r->colliders.size() == 1) return r->colliders[0];
        return index >= 0 && size_t(index) < r->colliders.size() ? r->colliders[size_t(index)] : 0;
    }

    bool live(uint32_t id) const { return colliders.count(id) != 0; }

    // Pairs live on in `pairs` and `touching` from step to step, so a step allocates only for the
    // pairs that begin in it.
    std::vector<Event> collectEvents() {
        uint64_t pass = ++collections;
        std::vector<Event> events;
        events.reserve(lastEventCount);
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* r0 = static_cast<const Record*>(m->getBody0()->getUserPointer());
            auto* r1 = static_cast<const Record*>(m->getBody1()->getUserPointer());
            if (!r0 || !r1) continue;
            bool trigger = (r0->group & (kStaticTrigger | kMovingTrigger)) || (r1->group & (kStaticTrigger | kMovingTrigger));
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() >= (trigger ? 0.0f : kSolidContact)) continue;
                uint32_t a = colliderAt(m->getBody0(), pt.m_index0);
                uint32_t b = colliderAt(m->getBody1(), pt.m_index1);
                if (!a || !b || a == b) continue;
                uint64_t key = pairKey(a, b);
                auto [it, began] = (trigger ? pairs : touching).try_emplace(key);
                if (it->second.seen == pass) break;
                it->second.seen = pass;
                if (trigger) {
                    events.push_back({began ? Event::Enter : Event::Stay, uint32_t(key >> 32), uint32_t(key)});
                } else if (began) {
                    btVector3 at = pt.getPositionWorldOnB();
                    auto speedAt = [&at](const btCollisionObject* o, const Record* r) {
                        return r->linear + r->angular.cross(at - o->getWorldTransform().getOrigin());
                    };
                    btVector3 v0 = speedAt(m->getBody0(), r0), v1 = speedAt(m->getBody1(), r1);
                    events.push_back({Event::Collide, a, b, fromBt(at), fromBt(pt.m_normalWorldOnB), fromBt(v0 - v1)});
                }
                break;
            }
        }
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.seen == pass) {
                ++it;
                continue;
            }
            events.push_back({Event::Exit, uint32_t(it->first >> 32), uint32_t(it->first), {}, {}, {}});
            it = pairs.erase(it);
        }
        std::erase_if(touching, [pass](const auto& p) { return p.second.seen != pass; });
        // exits first so a collider that leaves one volume and enters the next reads in order
        std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
            auto rank = [](Event::Kind k) { return k == Event::Exit ? 0 : k == Event::Enter ? 1 : k == Event::Stay ? 2 : 3; };
            return rank(x.kind) < rank(y.kind);
        });
        lastEventCount = events.size();
        return events;
    }

    static bool sameChain(const ColliderEntry& e) {
        size_t i = 0;
        for (const GameObject* o = &e.collider->gameObject(); o; o = o->parentObject(), ++i)
            if (i == e.chain.size() || e.chain[i] != o) return false;
        return i == e.chain.size();
    }

    // What attachedRigidbody() answers, without searching every object up the chain per event.
    Rigidbody* receiverBody(ColliderEntry& e) {
        if (e.receiverStamp == bodyGeneration && sameChain(e)) return e.receiver;
        e.chain.clear();
        for (const GameObject* o = &e.collider->gameObject(); o; o = o->parentObject()) e.chain.push_back(o);
        e.receiver = e.collider->attachedRigidbody();
        e.receiverStamp = bodyGeneration;
        return e.receiver;
    }

    static bool gone(const Collider& c) { return c.gameObject().destroyPending(); }

    static uint8_t hookOf(Event::Kind kind) {
        switch (kind) {
            case Event::Enter: return Component::kTriggerEnter;
            case Event::Stay: return Component::kTriggerStay;
            case Event::Exit: return Component::kTriggerExit;
            case Event::Collide: break;
        }
        return Component::kCollisionEnter;
    }

    // One side hears the event: the collider's object, then its body's object. Only components
    // whose class has the hook are looked at, so most events cost no more than this walk.
    void tell(ColliderEntry& selfEntry, Collider& other, const Event& e, bool fromA) {
        Collider& self = *selfEntry.collider;
        GameObject* targets[2] = {&self.gameObject(), nullptr};
        if (Rigidbody* rb = receiverBody(selfEntry); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
        uint8_t hook = hookOf(e.kind);
        for (GameObject* o : targets) {
            if (!o) continue;
            std::vector<Ref<Component>> list;
            for (auto& c : o->components())
                if (c->physicsHooks() & hook) list.emplace_back(c.get());
            if (list.empty() || !o->activeInHierarchy() || o->destroyPending()) continue;
            for (auto& ref : list) {
                Component* c = ref.get();
                if (!c || !c->isActiveAndEnabled() || gone(self) || gone(other)) continue;
                switch (e.kind) {
                    case Event::Enter: c->onTriggerEnter(other); break;
                    case Event::Stay: c->onTriggerStay(other); break;
                    case Event::Exit: c->onTriggerExit(other); break;
                    case Event::Collide: {
                        Collision hit{&other, e.point, fromA ? e.normal : -e.normal, fromA ? e.relative : -e.relative};
                        c->onCollisionEnter(hit);
                        break;
                    }
                }
            }
        }
    }

    void dispatch(const std::vector<Event>& events) {
        for (const Event& e : events) {
            auto ia = colliders.find(e.a);
            auto ib = colliders.find(e.b);
            if (ia == colliders.end() || ib == colliders.end()) continue;
            Collider& a = *ia->second.collider;
            Collider& b = *ib->second.collider;
            if (gone(a) || gone(b)) continue;
            tell(ia->second, b, e, true);
            // the first side's handlers may have taken either collider out of the world
            ib = colliders.find(e.b);
            if (live(e.a) && ib != colliders.end()) tell(ib->second, a, e, false);
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    if (impl_->runtime) impl_->runtime->removeHook(impl_->hook);
}

PhysicsWorld& PhysicsWorld::of(Runtime& runtime) {
    PhysicsWorld& w = runtime.service<PhysicsWorld>();
    if (!w.impl_->runtime) {
        w.impl_->runtime = &runtime;
        w.impl_->hook = runtime.addFixedStepHook([&w](double dt) { w.step(dt); });
    }
    return w;
}

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }
void PhysicsWorld::setGravity(const Vec3& g) { impl_->world.setGravity(toBt(g)); }

void PhysicsWorld::step(double dt) {
    Impl& m = *impl_;
    m.flush();
    m.syncFromTransforms();
    m.saveVelocities();
    auto begin = std::chrono::steady_clock::now();
    m.world.stepSimulation(static_cast<btScalar>(dt), 0);
    m.bulletSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ++m.steps;
    m.writeBack();
    m.dispatch(m.collectEvents());
}

void PhysicsWorld::stepBulletOnly(double dt) { impl_->world.stepSimulation(static_cast<btScalar>(dt), 0); }

void PhysicsWorld::flush() { impl_->flush(); }
int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
double PhysicsWorld::bulletSeconds() const { return impl_->bulletSeconds; }
btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    auto it = impl_->colliders.find(impl_->colliderAt(object, childIndex));
    return it == impl_->colliders.end() ? nullptr : it->second.collider;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, bool hitTriggers) {
    flush();
    float len = glm::length(direction);
    if (len <= 0 || maxDistance <= 0) return std::nullopt;
    Vec3 dir = direction / len;
    RayQueryHit hit;
    auto accept = [hitTriggers](const btCollisionObject& o) { return hitTriggers || o.hasContactResponse(); };
    if (!rayQuery(impl_->world, toBt(origin), toBt(origin + dir * maxDistance), accept, hit)) return std::nullopt;
    Collider* c = colliderOf(hit.object, hit.child);
    if (!c) return std::nullopt;
    return RaycastHit{c, Vec3(hit.point[0], hit.point[1], hit.point[2]), Vec3(hit.normal[0], hit.normal[1], hit.normal[2]),
                      hit.fraction * maxDistance};
}

void PhysicsWorld::addBodyObserver(Rigidbody& rb, BodyObserver& observer) {
    auto it = impl_->bodies.find(rb.id_);
    if (it == impl_->bodies.end()) return;
    it->second.observers.push_back(&observer);
    if (it->second.record) observer.bodyCreated(*static_cast<btRigidBody*>(it->second.record->object.get()));
}

void PhysicsWorld::removeBodyObserver(Rigidbody& rb, BodyObserver& observer) {
    auto it = impl_->bodies.find(rb.id_);
    if (it == impl_->bodies.end()) return;
    if (it->second.record) observer.bodyDestroying(*static_cast<btRigidBody*>(it->second.record->object.get()));
    std::erase(it->second.observers, &observer);
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_) return;
    uint32_t id = impl_->nextId++;
    c.id_ = id;
    c.world_ = this;
    impl_->colliders[id].collider = &c;
    impl_->dirtyColliders.insert(id);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    uint32_t id = c.id_;
    auto it = impl_->colliders.find(id);
    if (it != impl_->colliders.end()) {
        if (it->second.rigidbody && !c.isTrigger()) impl_->dirtyBodies.insert(it->second.rigidbody);
        impl_->dropRecord(it->second.own);
        impl_->colliders.erase(it);
    }
    impl_->dirtyColliders.erase(id);
    impl_->forgetPairs(id);
    c.id_ = 0;
    c.world_ = nullptr;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.world_ == this) impl_->dirtyColliders.insert(c.id_);
}

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    if (rb.world_) return;
    uint32_t id = impl_->nextId++;
    rb.id_ = id;
    rb.world_ = this;
    impl_->bodies[id].rb = &rb;
    impl_->dirtyBodies.insert(id);
    ++impl_->bodyGeneration;
    // colliders below may have been static or on a body further up until now
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
        if (c->world_ == this) impl_->dirtyColliders.insert(c->id_);
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    uint32_t id = rb.id_;
    auto it = impl_->bodies.find(id);
    if (it != impl_->bodies.end()) {
        impl_->dropBody(it->second);
        impl_->bodies.erase(it);
    }
    impl_->dirtyBodies.erase(id);
    ++impl_->bodyGeneration;
    for (auto& [cid, e] : impl_->colliders)
        if (e.rigidbody == id) {
            e.rigidbody = 0;
            impl_->dirtyColliders.insert(cid);
        }
    rb.id_ = 0;
    rb.world_ = nullptr;
}

void PhysicsWorld::rigidbodyChanged(Rigidbody& rb) {
    if (rb.world_ != this) return;
    impl_->dirtyBodies.insert(rb.id_);
}

btRigidBody* PhysicsWorld::bodyOf(const Rigidbody& rb) const {
    auto it = impl_->bodies.find(rb.id_);
    if (it == impl_->bodies.end() || !it->second.record) return nullptr;
    return static_cast<btRigidBody*>(it->second.record->object.get());
}

Vec3 PhysicsWorld::velocityOf(const Rigidbody& rb) const {
    auto it = impl_->bodies.find(rb.id_);
    if (it == impl_->bodies.end()) return Vec3(0);
    if (!it->second.record) return fromBt(it->second.velocity);
    return fromBt(static_cast<btRigidBody*>(it->second.record->object.get())->getLinearVelocity());
}

void PhysicsWorld::setVelocityOf(Rigidbody& rb, const Vec3& v) {
    auto it = impl_->bodies.find(rb.id_);
    if (it == impl_->bodies.end()) return;
    it->second.velocity = toBt(v);
    if (!it->second.record) return;
    auto* body = static_cast<btRigidBody*>(it->second.record->object.get());
    body->setLinearVelocity(toBt(v));
    if (v != Vec3(0)) body->activate(true);
}

} // namespace engine
