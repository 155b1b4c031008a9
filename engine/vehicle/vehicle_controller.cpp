#include "engine/vehicle/vehicle_controller.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/ray_query.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Below this speed (km/h) the brake pedal selects reverse and the throttle selects forward.
constexpr float kGearChangeSpeed = 1.0f;
// Ground that leans more than this is a kerb's edge, not a road: streets climb 1 in 6 (9.5°) at
// most, and a kerb's edge, bevelled or not, leans far more.
const float kSteepestRoad = glm::radians(15.0f);
const float kSteepestRoadNormalY = std::cos(kSteepestRoad), kSteepestRoadSlope = std::tan(kSteepestRoad);

// Bullet's own vehicle raycaster takes a trigger volume for "no ground"; this one sees only solid
// things other than the chassis.
class SolidGroundRaycaster : public btVehicleRaycaster {
public:
    SolidGroundRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        RayQueryHit hit;
        auto accept = [this](const btCollisionObject& o) { return &o != &chassis_ && o.hasContactResponse(); };
        if (!rayQuery(world_, from, to, accept, hit)) return nullptr;
        result.m_hitPointInWorld = btVector3(hit.point[0], hit.point[1], hit.point[2]);
        result.m_hitNormalInWorld = btVector3(hit.normal[0], hit.normal[1], hit.normal[2]).normalized();
        result.m_distFraction = hit.fraction;
        return const_cast<btCollisionObject*>(hit.object);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
};

// How far each spring is pressed in while the vehicle stands on level ground, for springs whose
// force per unit of chassis mass is `stiffness` per metre (Bullet's). The shares lie on a plane
// over the wheels' places about the centre of mass: together they carry the weight, and neither
// the nose nor a side is left heavier, so a chassis mounted on these lengths stands level. Wheels
// on one line (or fewer than three) span no plane, and share the weight equally.
std::vector<float> restingCompression(const std::vector<Vec2>& places, float stiffness) {
    const float total = kGravity / stiffness;
    double n = 0, sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
    for (Vec2 p : places) {
        n += 1;
        sx += p.x;
        sz += p.y;
        sxx += double(p.x) * p.x;
        sxz += double(p.x) * p.y;
        szz += double(p.y) * p.y;
    }
    std::vector<float> out(places.size(), places.empty() ? 0 : total / float(places.size()));
    // the plane a + b x + c z through Cramer's rule on its normal equations, whose right-hand side
    // is (total, 0, 0)
    const glm::dmat3 m(n, sx, sz, sx, sxx, sxz, sz, sxz, szz);
    const double det = glm::determinant(m);
    // wheels on one line leave only rounding (m^4; a bus's four wheels give about a thousand)
    if (std::abs(det) < 1e-6) return out;
    const double a = total * (sxx * szz - sxz * sxz) / det;
    const double b = total * (sxz * sz - sx * szz) / det;
    const double c = total * (sx * sxz - sxx * sz) / det;
    for (size_t i = 0; i < places.size(); ++i) out[i] = float(a + b * places[i].x + c * places[i].y);
    return out;
}

// Pull that fades as the speed nears its limit, and stops at the limit.
float taper(float speed, float top) {
    if (top <= 0 || speed >= top) return 0;
    float r = std::max(speed, 0.0f) / top;
    return 1 - r * r;
}

} // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() { releaseVehicle(); }

void VehicleController::setInputs(float steer, float throttle, float brake) {
    steer_ = std::clamp(steer, -1.0f, 1.0f);
    throttle_ = std::clamp(throttle, 0.0f, 1.0f);
    brake_ = std::clamp(brake, 0.0f, 1.0f);
}

float VehicleController::speedKmh() const {
    if (!vehicle_) return 0;
    const btRigidBody* body = vehicle_->getRigidBody();
    btVector3 forward = body->getWorldTransform().getBasis().getColumn(2);
    return 3.6f * forward.dot(body->getLinearVelocity());
}

int VehicleController::wheelCount() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }

bool VehicleController::wheelOnGround(int index) const {
    return vehicle_ && index >= 0 && index < vehicle_->getNumWheels() && vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

int VehicleController::wheelsOnGround() const {
    int n = 0;
    for (int i = 0; i < wheelCount(); ++i) n += wheelOnGround(i) ? 1 : 0;
    return n;
}

void VehicleController::onEnable() {
    mounts_.clear();
    const Transform& self = transform();
    for (auto& w : wheels) {
        Mount m;
        m.object = w;
        if (GameObject* o = w.get()) m.local = self.inverseTransformPoint(o->transform().position());
        m.steers = m.local.z > 0;
        m.drives = m.local.z < 0;
        mounts_.push_back(m);
    }
    reverse_ = false;
    steerAngle_ = 0;
    world_ = &PhysicsWorld::of(gameObject().runtime());
    if (Rigidbody* rb = gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
        rigidbody_ = rb;
        world_->addBodyObserver(*rb, *this);
    }
}

void VehicleController::onDisable() {
    if (Rigidbody* rb = rigidbody_.get(); rb && world_) world_->removeBodyObserver(*rb, *this);
    releaseVehicle();
    rigidbody_ = nullptr;
}

void VehicleController::bodyCreated(btRigidBody& body) {
    releaseVehicle();
    Rigidbody* rb = rigidbody_.get();
    // a frozen chassis has no mass for the suspension to carry: the vehicle waits until it thaws
    if (!rb || mounts_.empty() || rb->isKinematic()) return;
    btDiscreteDynamicsWorld& world = world_->bullet();
    raycaster_ = std::make_unique<SolidGroundRaycaster>(world, body);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &body, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    const float mass = rb->mass();
    const Vec3 centre = rb->centerOfMass();
    std::vector<Vec2> places;
    for (const Mount& m : mounts_) places.emplace_back(m.local.x - centre.x, m.local.z - centre.z);
    const std::vector<float> pressed = restingCompression(places, suspensionStiffness);
    for (size_t i = 0; i < mounts_.size(); ++i) {
        Mount& m = mounts_[i];
        m.grounded = false;
        // the spring hangs from above the wheel by the length it keeps under the vehicle's weight
        const float hang = suspensionRestLength - std::clamp(pressed[i], 0.0f, suspensionRestLength);
        btWheelInfo& w = vehicle_->addWheel(toBt(m.local + Vec3(0, hang, 0) - centre), btVector3(0, -1, 0),
                                            btVector3(-1, 0, 0), suspensionRestLength, wheelRadius, tuning, m.steers);
        w.m_suspensionStiffness = suspensionStiffness;
        w.m_wheelsDampingRelaxation = suspensionDamping;
        w.m_wheelsDampingCompression = suspensionCompression;
        w.m_frictionSlip = frictionSlip;
        w.m_rollInfluence = rollInfluence;
        w.m_maxSuspensionTravelCm = suspensionRestLength * 100;
        // Bullet's default of 6000 N cannot hold a heavy vehicle up
        w.m_maxSuspensionForce = 2 * mass * kGravity;
    }
    world.addAction(vehicle_.get());
}

void VehicleController::bodyDestroying(btRigidBody&) { releaseVehicle(); }

void VehicleController::releaseVehicle() {
    if (vehicle_ && world_) world_->bullet().removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
}

void VehicleController::fixedUpdate() {
    if (!rigidbody_) {
        if (Rigidbody* rb = gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
            rigidbody_ = rb;
            world_->addBodyObserver(*rb, *this);
        }
    }
    if (!vehicle_) return;
    strikeKerbs();
    const float dt = static_cast<float>(gameObject().runtime().time().fixedDeltaTime());
    const float v = speedKmh();

    if (!reverse_ && brake_ > 0 && throttle_ <= 0 && v < kGearChangeSpeed) reverse_ = true;
    else if (reverse_ && throttle_ > 0 && v > -kGearChangeSpeed) reverse_ = false;

    float drive = 0, pedalBrake = 0;
    if (!reverse_) {
        drive = throttle_ * taper(v, topSpeed);
        pedalBrake = brake_;
    } else {
        drive = -brake_ * taper(-v, reverseTopSpeed);
        pedalBrake = throttle_;
    }

    int driven = 0;
    for (const Mount& m : mounts_) driven += m.drives ? 1 : 0;
    const int n = static_cast<int>(mounts_.size());
    float brakeTotal = pedalBrake > 0 ? pedalBrake * brakeForce : (drive == 0 ? rollingResistance : 0);

    // full lock only at low speed: a heavy vehicle turning hard at speed would roll over
    float limit = maxSteerAngle * (1 - 0.6f * std::min(std::abs(v) / std::max(topSpeed, 1.0f), 1.0f));
    float target = steer_ * limit;
    float stepAngle = steerSpeed * maxSteerAngle * dt;
    steerAngle_ += std::clamp(target - steerAngle_, -stepAngle, stepAngle);

    for (int i = 0; i < n; ++i) {
        const Mount& m = mounts_[size_t(i)];
        vehicle_->applyEngineForce(m.drives && driven ? engineForce * drive / float(driven) : 0, i);
        float b = brakeTotal / float(n);
        if (handbrake_ && m.drives && driven) b += handbrakeForce / float(driven);
        // Bullet takes the brake as the most impulse a wheel may take in one step
        vehicle_->setBrake(b * dt, i);
        vehicle_->setSteeringValue(m.steers ? glm::radians(steerAngle_) : 0, i);
    }
    if (throttle_ > 0 || brake_ > 0 || steer_ != 0) vehicle_->getRigidBody()->activate(true);
}

void VehicleController::strikeKerbs() {
    btRigidBody* body = vehicle_->getRigidBody();
    const int n = std::min(vehicle_->getNumWheels(), static_cast<int>(mounts_.size()));
    float lost = 0; // share of the momentum
    for (int i = 0; i < n; ++i) {
        const btWheelInfo::RaycastInfo& ray = vehicle_->getWheelInfo(i).m_raycastInfo;
        Mount& m = mounts_[size_t(i)];
        Vec3 ground = fromBt(ray.m_contactPointWS);
        if (ray.m_isInContact && m.grounded) {
            float rise = ground.y - m.ground.y;
            float run = glm::length(Vec2(ground.x - m.ground.x, ground.z - m.ground.z));
            // a wheel meets a kerb on its bevel, or finds the top of a step under it (a rise under a
            // millimetre is rounding)
            bool kerb = ray.m_contactNormalWS.y() < kSteepestRoadNormalY || rise > kSteepestRoadSlope * run;
            if (rise > 0.001f && kerb) lost += std::min(kerbLoss * rise / wheelRadius, 1.0f) / float(n);
        }
        m.grounded = ray.m_isInContact;
        m.ground = ground;
    }
    if (lost <= 0 || body->getInvMass() <= 0) return;
    btVector3 v = body->getLinearVelocity();
    body->applyCentralImpulse(-btVector3(v.x(), 0, v.z()) * (std::min(lost, 1.0f) / body->getInvMass()));
}

void VehicleController::lateUpdate() {
    if (!vehicle_) return;
    // Each wheel is put where it is on the chassis as the last step left them: the object may have
    // been moved since (a level placing the bus, and freezing it there until it drives on), and
    // its wheels go with it.
    const Rigidbody* rb = rigidbody_.get();
    const btTransform chassis = vehicle_->getRigidBody()->getWorldTransform() *
                                btTransform(btQuaternion::getIdentity(), toBt(rb ? rb->centerOfMass() : Vec3(0))).inverse();
    const btTransform object = toBt(transform().position(), transform().rotation());
    for (int i = 0; i < vehicle_->getNumWheels() && size_t(i) < mounts_.size(); ++i) {
        GameObject* o = mounts_[size_t(i)].object.get();
        if (!o) continue;
        // Bullet clears the contact flag when it places a wheel: keep what the last step found
        btWheelInfo& info = vehicle_->getWheelInfo(i);
        bool contact = info.m_raycastInfo.m_isInContact;
        vehicle_->updateWheelTransform(i, false);
        info.m_raycastInfo.m_isInContact = contact;
        const btTransform t = object * chassis.inverseTimes(info.m_worldTransform);
        o->transform().setPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
    }
}

} // namespace engine
