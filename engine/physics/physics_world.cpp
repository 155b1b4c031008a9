#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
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

} // namespace

// One Bullet object: a static or trigger collider on its own, or a Rigidbody's compound.
struct Record {
    int group = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btCollisionObject> object;
    std::vector<uint32_t> colliders; // by compound child index, or the one collider
    Pose last;                       // the pose this record last took from or gave to its Transform
    btTransform shift = btTransform::getIdentity(); // a body's Bullet frame on its object's pose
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

// A touching or overlapping pair, held by the collider of the lower slot. `generation` is the
// other collider's when the pair began: a slot freed and taken again since never matches.
struct Contact {
    uint32_t other = 0;
    uint32_t generation = 0;
    uint64_t seen = 0; // the last collection that found it
    bool trigger = false;
};

// Colliders and bodies sit in slots (their id is the slot's number plus one) so that events and
// pairs reach them by index; a slot's generation moves on when it is freed.
struct ColliderEntry {
    Collider* collider = nullptr; // nullptr: a free slot
    uint32_t generation = 0;
    uint32_t rigidbody = 0; // the body it was built into or moves with
    bool dirty = false;     // to be rebuilt at the next flush
    bool listed = false;    // in the world's list of slots holding contacts
    std::unique_ptr<Record> own; // a static or trigger collider's own object
    // The body whose object hears this collider's events too, as last looked up: it holds while no
    // body joined or left the world (stamp) and the collider's objects up to the root are the same.
    Rigidbody* receiver = nullptr;
    uint64_t receiverStamp = 0;
    std::vector<const GameObject*> chain;
    std::vector<Contact> contacts;
};

struct RigidbodyEntry {
    Rigidbody* rb = nullptr; // nullptr: a free slot
    bool dirty = false;
    std::unique_ptr<Record> record; // no record: the body has no solid collider yet
    btVector3 velocity{0, 0, 0};
    btVector3 angular{0, 0, 0};
    std::vector<PhysicsWorld::BodyObserver*> observers;
};

// One side of an event: a collider slot and the generation it had when the event was found, so a
// handler that frees the slot (and another collider that takes it) stops the rest of the event.
struct Side {
    uint32_t id = 0;
    uint32_t generation = 0;
};

struct Event {
    Side a, b;
    Vec3 point{0}, normal{0, 1, 0}, relative{0}; // collision: seen from a
};

enum class EventKind { Enter, Stay, Exit, Collide };

namespace {

// Bullet's pools start at 4,096 contact manifolds and as many collision algorithms, 4 MB held from
// the start; a level touches a few hundred pairs at once, and a pool that runs out takes more from
// the heap.
btDefaultCollisionConstructionInfo poolSizes() {
    constexpr int kPooled = 512;
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooled;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooled;
    return info;
}

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;

    Runtime* runtime = nullptr;
    int hook = 0;
    int64_t steps = 0;
    double bulletSeconds = 0;
    uint64_t bodyGeneration = 1; // moves on whenever a body joins or leaves
    uint64_t listenersSeen = 0;  // the runtime's count of trigger listeners at the last look

    std::vector<ColliderEntry> colliders;
    std::vector<RigidbodyEntry> bodies;
    std::vector<uint32_t> freeColliders, freeBodies;
    std::vector<uint32_t> dirtyColliders, dirtyBodies; // ids in the order they changed
    std::vector<uint32_t> withContacts;                // collider ids holding contacts, oldest first
    uint64_t collections = 0;
    // One step's events by kind, kept for the next step's: exits first, so a collider that leaves
    // one volume and enters the next reads in order.
    std::vector<Event> exits, enters, stays, collisions;
    std::vector<Ref<Component>> listeners; // the hearers of the event being told, stacked by call
    std::vector<Record*> triggers;         // placed from their transforms or bodies on every step

    Impl() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (auto& e : bodies) dropBody(e);
        for (auto& e : colliders) dropRecord(e.own);
    }

    ColliderEntry* colliderEntry(uint32_t id) {
        return id && id <= colliders.size() && colliders[id - 1].collider ? &colliders[id - 1] : nullptr;
    }
    const ColliderEntry* colliderEntry(uint32_t id) const {
        return id && id <= colliders.size() && colliders[id - 1].collider ? &colliders[id - 1] : nullptr;
    }
    RigidbodyEntry* bodyEntry(uint32_t id) { return id && id <= bodies.size() && bodies[id - 1].rb ? &bodies[id - 1] : nullptr; }
    const RigidbodyEntry* bodyEntry(uint32_t id) const {
        return id && id <= bodies.size() && bodies[id - 1].rb ? &bodies[id - 1] : nullptr;
    }

    template <class Entry>
    static uint32_t takeSlot(std::vector<Entry>& slots, std::vector<uint32_t>& free) {
        if (free.empty()) {
            slots.emplace_back();
            return static_cast<uint32_t>(slots.size());
        }
        uint32_t id = free.back();
        free.pop_back();
        return id;
    }

    void markCollider(uint32_t id) {
        ColliderEntry& e = colliders[id - 1];
        if (e.dirty) return;
        e.dirty = true;
        dirtyColliders.push_back(id);
    }
    void markBody(uint32_t id) {
        RigidbodyEntry& e = bodies[id - 1];
        if (e.dirty) return;
        e.dirty = true;
        dirtyBodies.push_back(id);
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

    void add(btCollisionObject* o, int group, bool rigid) {
        if (rigid) world.addRigidBody(static_cast<btRigidBody*>(o), group, maskOf(group));
        else world.addCollisionObject(o, group, maskOf(group));
    }

    std::unique_ptr<Record> buildOwn(uint32_t id, Collider& c, bool moving) {
        ColliderEntry& e = colliders[id - 1];
        auto r = std::make_unique<Record>();
        r->colliders = {id};
        r->shape = c.makeShape(c.transform().lossyScale());
        r->last = shapePose(c);
        if (c.isTrigger()) {
            r->group = moving ? kMovingTrigger : kStaticTrigger;
            r->collider = &c;
            r->rigidbody = e.rigidbody;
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
        r->object->setUserIndex(static_cast<int>(e.rigidbody));
        add(r->object.get(), r->group, !c.isTrigger());
        return r;
    }

    void rebuildCollider(uint32_t id) {
        ColliderEntry& e = colliders[id - 1];
        if (e.rigidbody) markBody(e.rigidbody);
        dropRecord(e.own);
        Rigidbody* rb = e.collider->attachedRigidbody();
        e.rigidbody = rb && rb->world_ ? rb->id_ : 0;
        if (e.rigidbody && !e.collider->isTrigger()) markBody(e.rigidbody);
        else e.own = buildOwn(id, *e.collider, e.rigidbody != 0);
    }

    // A body of one solid collider takes that collider's shape itself where it can: a kinematic body
    // has no centre of mass to keep, so its Bullet frame may sit on the shape; a dynamic one only
    // when the shape already sits on its centre of mass. Otherwise the shapes go into a compound,
    // which costs every pair of them a compound test.
    void rebuildBody(uint32_t id) {
        RigidbodyEntry& e = bodies[id - 1];
        dropBody(e);
        Rigidbody& rb = *e.rb;
        const Transform& t = rb.transform();
        Pose objectPose = worldPose(t);
        btTransform object = toBt(objectPose.position, objectPose.rotation);
        btTransform toCenter(btQuaternion::getIdentity(), toBt(rb.centerOfMass()));

        auto r = std::make_unique<Record>();
        std::vector<btTransform> placed; // each solid collider's shape pose on the object
        for (size_t k = 0; k < colliders.size(); ++k) {
            const ColliderEntry& ce = colliders[k];
            if (!ce.collider || ce.rigidbody != id || ce.collider->isTrigger() || !ce.collider->inWorld()) continue;
            Pose p = shapePose(*ce.collider);
            placed.push_back(object.inverseTimes(toBt(p.position, p.rotation)));
            r->children.push_back(ce.collider->makeShape(ce.collider->transform().lossyScale()));
            r->colliders.push_back(static_cast<uint32_t>(k + 1));
            r->listens = r->listens || hearsTriggers(ce.collider->gameObject());
        }
        r->listens = r->listens || hearsTriggers(rb.gameObject());
        bool phantom = r->colliders.empty();
        r->shift = rb.isKinematic() && placed.size() == 1 ? placed[0] : toCenter;
        if (phantom) {
            // it still moves and carries its triggers, but has no surface
            r->shape = std::make_unique<btSphereShape>(0.01f);
        } else if (placed.size() == 1 && samePose(poseOf(r->shift.inverseTimes(placed[0])), Pose{})) {
            r->shape = std::move(r->children.front());
            r->children.clear();
        } else {
            auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(placed.size()));
            for (size_t k = 0; k < placed.size(); ++k) compound->addChildShape(r->shift.inverseTimes(placed[k]), r->children[k].get());
            r->shape = std::move(compound);
        }
        r->group = phantom ? kPhantom : rb.isKinematic() ? kKinematicSolid : kDynamicSolid;
        r->last = objectPose;
        btVector3 inertia(0, 0, 0);
        // Bullet wants kinematic bodies massless, or contacts would push at them
        float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass(), 0.001f);
        if (mass > 0 && phantom) btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
        else if (mass > 0) r->shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, r->shape.get(), inertia);
        info.m_startWorldTransform = object * r->shift;
        info.m_linearDamping = std::clamp(rb.drag(), 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(rb.angularDrag(), 0.0f, 1.0f);
        auto body = std::make_unique<btRigidBody>(info);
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

    static Pose poseOf(const btTransform& t) { return {fromBt(t.getOrigin()), fromBt(t.getRotation())}; }

    void flush() {
        // rebuilding a collider can mark bodies; a rebuilt body marks nothing
        auto dirty = std::move(dirtyColliders);
        dirtyColliders.clear();
        for (uint32_t id : dirty)
            if (ColliderEntry& e = colliders[id - 1]; e.dirty) {
                e.dirty = false;
                rebuildCollider(id);
            }
        auto bodiesToBuild = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (uint32_t id : bodiesToBuild)
            if (RigidbodyEntry& e = bodies[id - 1]; e.dirty) {
                e.dirty = false;
                rebuildBody(id);
            }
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
        for (auto& e : colliders) {
            Record* r = e.own.get();
            if (!r || r->group == kStaticSolid) continue;
            Rigidbody* receiver = e.collider->attachedRigidbody();
            recheck(r, hearsTriggers(e.collider->gameObject()) || (receiver && hearsTriggers(receiver->gameObject())));
        }
        for (auto& e : bodies) {
            Record* r = e.record.get();
            if (!r || r->listens) continue;
            bool listens = hearsTriggers(e.rb->gameObject());
            for (uint32_t cid : r->colliders)
                if (ColliderEntry* c = colliderEntry(cid)) listens = listens || hearsTriggers(c->collider->gameObject());
            recheck(r, listens);
        }
    }

    // Kinematic bodies and triggers follow their Transform; moved dynamic bodies are teleported.
    void syncFromTransforms() {
        for (auto& e : bodies) {
            Record* r = e.record.get();
            if (!r) continue;
            auto* body = static_cast<btRigidBody*>(r->object.get());
            Pose now = worldPose(e.rb->transform());
            if (samePose(now, r->last)) continue;
            r->moved = true;
            btTransform bt = toBt(now.position, now.rotation) * r->shift;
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
                const RigidbodyEntry* b = bodyEntry(r->rigidbody);
                if (!b || !b->record) continue;
                Record* br = b->record.get();
                if (br->moved) r->object->setWorldTransform(toBt(br->last.position, br->last.rotation) * r->offset);
                continue;
            }
            Pose now = shapePose(*r->collider);
            if (samePose(now, r->last)) continue;
            // triggers never sleep, so the step itself refreshes their bounds
            r->object->setWorldTransform(toBt(now.position, now.rotation));
            r->last = now;
        }
        for (auto& e : bodies)
            if (e.record) e.record->moved = false;
    }

    void saveVelocities() {
        for (auto& e : bodies)
            if (Record* r = e.record.get()) {
                auto* body = static_cast<btRigidBody*>(r->object.get());
                r->linear = body->getLinearVelocity();
                r->angular = body->getAngularVelocity();
            }
    }

    void writeBack() {
        for (auto& e : bodies) {
            Record* r = e.record.get();
            if (!r || e.rb->isKinematic()) continue;
            if (!r->object->isActive()) continue;
            btTransform bt = r->object->getWorldTransform() * r->shift.inverse();
            Transform& t = e.rb->transform();
            t.setPositionAndRotation(fromBt(bt.getOrigin()), fromBt(bt.getRotation()));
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

    Side sideOf(uint32_t id) const { return {id, colliders[id - 1].generation}; }
    bool live(const Side& s) const {
        const ColliderEntry* e = colliderEntry(s.id);
        return e && e->generation == s.generation;
    }

    // A pair found touching in this collection: a stay if the lower slot already holds it, else it
    // begins (true, and a trigger's enter is listed). The pair is looked for among the few its lower
    // collider holds, not in a map.
    bool touched(uint32_t a, uint32_t b, bool trigger, uint64_t pass) {
        uint32_t low = std::min(a, b), high = std::max(a, b);
        ColliderEntry& holder = colliders[low - 1];
        uint32_t generation = colliders[high - 1].generation;
        for (Contact& c : holder.contacts) {
            if (c.other != high || c.generation != generation) continue;
            if (c.seen == pass) return false; // another manifold of the same two colliders
            c.seen = pass;
            if (trigger) stays.push_back({sideOf(low), sideOf(high)});
            return false;
        }
        holder.contacts.push_back({high, generation, pass, trigger});
        if (!holder.listed) {
            holder.listed = true;
            withContacts.push_back(low);
        }
        if (trigger) enters.push_back({sideOf(low), sideOf(high)});
        return true;
    }

    // Pairs live on in their lower collider's contacts from step to step, and the event lists keep
    // their room, so a step allocates only when more pairs touch than ever before.
    void collectEvents() {
        uint64_t pass = ++collections;
        exits.clear();
        enters.clear();
        stays.clear();
        collisions.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            auto* r0 = static_cast<const Record*>(m->getBody0()->getUserPointer());
            auto* r1 = static_cast<const Record*>(m->getBody1()->getUserPointer());
            if (!r0 || !r1) continue;
            bool trigger = (r0->group | r1->group) & kTriggers;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() >= (trigger ? 0.0f : kSolidContact)) continue;
                uint32_t a = colliderAt(m->getBody0(), pt.m_index0);
                uint32_t b = colliderAt(m->getBody1(), pt.m_index1);
                if (!a || !b || a == b) continue;
                // a collision is told where and how hard only as it begins
                if (touched(a, b, trigger, pass) && !trigger) {
                    btVector3 at = pt.getPositionWorldOnB();
                    auto speedAt = [&at](const btCollisionObject* o, const Record* r) {
                        return r->linear + r->angular.cross(at - o->getWorldTransform().getOrigin());
                    };
                    Event hit{sideOf(a), sideOf(b)};
                    hit.point = fromBt(at);
                    hit.normal = fromBt(pt.m_normalWorldOnB);
                    hit.relative = fromBt(speedAt(m->getBody0(), r0) - speedAt(m->getBody1(), r1));
                    collisions.push_back(hit);
                }
                break;
            }
        }
        // what was not found again has ended; a pair whose other side left the world is forgotten
        std::erase_if(withContacts, [&](uint32_t id) {
            ColliderEntry& holder = colliders[id - 1];
            std::erase_if(holder.contacts, [&](const Contact& c) {
                if (c.seen == pass) return false;
                if (c.trigger && live({c.other, c.generation})) exits.push_back({sideOf(id), {c.other, c.generation}});
                return true;
            });
            holder.listed = !holder.contacts.empty();
            return !holder.listed;
        });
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

    static uint8_t hookOf(EventKind kind) {
        switch (kind) {
            case EventKind::Enter: return Component::kTriggerEnter;
            case EventKind::Stay: return Component::kTriggerStay;
            case EventKind::Exit: return Component::kTriggerExit;
            case EventKind::Collide: break;
        }
        return Component::kCollisionEnter;
    }

    // One side hears the event: the collider's object, then its body's object. Only components
    // whose class has the hook are looked at, so most events cost no more than this walk. The
    // hearers are taken before any of them runs (a handler may add or remove components) onto the
    // end of `listeners`, and taken off again after.
    void tell(const Side& selfSide, const Side& otherSide, EventKind kind, const Event& e, bool fromA) {
        Collider& self = *colliders[selfSide.id - 1].collider;
        Collider& other = *colliders[otherSide.id - 1].collider;
        GameObject* targets[2] = {&self.gameObject(), nullptr};
        if (Rigidbody* rb = receiverBody(colliders[selfSide.id - 1]); rb && &rb->gameObject() != targets[0])
            targets[1] = &rb->gameObject();
        uint8_t hook = hookOf(kind);
        for (GameObject* o : targets) {
            if (!o) continue;
            size_t first = listeners.size();
            for (auto& c : o->components())
                if (c->physicsHooks() & hook) listeners.emplace_back(c.get());
            size_t end = listeners.size();
            if (end == first || !o->activeInHierarchy() || o->destroyPending()) {
                listeners.resize(first);
                continue;
            }
            for (size_t k = first; k < end; ++k) {
                Component* c = listeners[k].get();
                if (!c || !c->isActiveAndEnabled() || !live(selfSide) || !live(otherSide) || gone(self) || gone(other)) continue;
                switch (kind) {
                    case EventKind::Enter: c->onTriggerEnter(other); break;
                    case EventKind::Stay: c->onTriggerStay(other); break;
                    case EventKind::Exit: c->onTriggerExit(other); break;
                    case EventKind::Collide: {
                        Collision hit{&other, e.point, fromA ? e.normal : -e.normal, fromA ? e.relative : -e.relative};
                        c->onCollisionEnter(hit);
                        break;
                    }
                }
            }
            listeners.resize(first);
        }
    }

    void dispatch(const std::vector<Event>& events, EventKind kind) {
        for (const Event& e : events) {
            if (!live(e.a) || !live(e.b)) continue;
            if (gone(*colliders[e.a.id - 1].collider) || gone(*colliders[e.b.id - 1].collider)) continue;
            tell(e.a, e.b, kind, e, true);
            // the first side's handlers may have taken either collider out of the world
            if (live(e.a) && live(e.b)) tell(e.b, e.a, kind, e, false);
        }
    }

    void dispatchAll() {
        dispatch(exits, EventKind::Exit);
        dispatch(enters, EventKind::Enter);
        dispatch(stays, EventKind::Stay);
        dispatch(collisions, EventKind::Collide);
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
    m.collectEvents();
    m.dispatchAll();
}

void PhysicsWorld::stepBulletOnly(double dt) { impl_->world.stepSimulation(static_cast<btScalar>(dt), 0); }

void PhysicsWorld::flush() { impl_->flush(); }
int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
double PhysicsWorld::bulletSeconds() const { return impl_->bulletSeconds; }
btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    const auto* e = impl_->colliderEntry(impl_->colliderAt(object, childIndex));
    return e ? e->collider : nullptr;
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
    RigidbodyEntry* e = impl_->bodyEntry(rb.id_);
    if (!e) return;
    e->observers.push_back(&observer);
    if (e->record) observer.bodyCreated(*static_cast<btRigidBody*>(e->record->object.get()));
}

void PhysicsWorld::removeBodyObserver(Rigidbody& rb, BodyObserver& observer) {
    RigidbodyEntry* e = impl_->bodyEntry(rb.id_);
    if (!e) return;
    if (e->record) observer.bodyDestroying(*static_cast<btRigidBody*>(e->record->object.get()));
    std::erase(e->observers, &observer);
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_) return;
    uint32_t id = Impl::takeSlot(impl_->colliders, impl_->freeColliders);
    c.id_ = id;
    c.world_ = this;
    impl_->colliders[id - 1].collider = &c;
    impl_->markCollider(id);
}

// The collider's pairs end with it, without an exit: those it held go now, those held by others
// no longer match the slot's generation.
void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    uint32_t id = c.id_;
    if (ColliderEntry* e = impl_->colliderEntry(id)) {
        if (e->rigidbody && !c.isTrigger()) impl_->markBody(e->rigidbody);
        impl_->dropRecord(e->own);
        e->collider = nullptr;
        ++e->generation;
        e->rigidbody = 0;
        e->dirty = false;
        e->receiver = nullptr;
        e->receiverStamp = 0;
        e->chain.clear();
        e->contacts.clear();
        impl_->freeColliders.push_back(id);
    }
    c.id_ = 0;
    c.world_ = nullptr;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.world_ == this) impl_->markCollider(c.id_);
}

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    if (rb.world_) return;
    uint32_t id = Impl::takeSlot(impl_->bodies, impl_->freeBodies);
    rb.id_ = id;
    rb.world_ = this;
    impl_->bodies[id - 1].rb = &rb;
    impl_->markBody(id);
    ++impl_->bodyGeneration;
    // colliders below may have been static or on a body further up until now
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
        if (c->world_ == this) impl_->markCollider(c->id_);
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    uint32_t id = rb.id_;
    if (RigidbodyEntry* e = impl_->bodyEntry(id)) {
        impl_->dropBody(*e);
        *e = RigidbodyEntry{};
        impl_->freeBodies.push_back(id);
    }
    ++impl_->bodyGeneration;
    for (size_t k = 0; k < impl_->colliders.size(); ++k)
        if (ColliderEntry& e = impl_->colliders[k]; e.collider && e.rigidbody == id) {
            e.rigidbody = 0;
            impl_->markCollider(static_cast<uint32_t>(k + 1));
        }
    rb.id_ = 0;
    rb.world_ = nullptr;
}

void PhysicsWorld::rigidbodyChanged(Rigidbody& rb) {
    if (rb.world_ != this) return;
    impl_->markBody(rb.id_);
}

btRigidBody* PhysicsWorld::bodyOf(const Rigidbody& rb) const {
    const RigidbodyEntry* e = impl_->bodyEntry(rb.id_);
    if (!e || !e->record) return nullptr;
    return static_cast<btRigidBody*>(e->record->object.get());
}

Vec3 PhysicsWorld::velocityOf(const Rigidbody& rb) const {
    const RigidbodyEntry* e = impl_->bodyEntry(rb.id_);
    if (!e) return Vec3(0);
    if (!e->record) return fromBt(e->velocity);
    return fromBt(static_cast<btRigidBody*>(e->record->object.get())->getLinearVelocity());
}

void PhysicsWorld::setVelocityOf(Rigidbody& rb, const Vec3& v) {
    RigidbodyEntry* e = impl_->bodyEntry(rb.id_);
    if (!e) return;
    e->velocity = toBt(v);
    if (!e->record) return;
    auto* body = static_cast<btRigidBody*>(e->record->object.get());
    body->setLinearVelocity(toBt(v));
    if (v != Vec3(0)) body->activate(true);
}

} // namespace engine
