/*
 * Moves its object at a set speed along a Catmull-Rom curve through waypoints. rebuild() copies
 * the nodes and tabulates the length along the curve, sample() turns a distance back into a curve
 * position through that table, and place() writes the transform. Since nodes are copied, a moved
 * waypoint counts from the next rebuild, on enabling or on resuming from a pause.
 */
#include "engine/vehicle/path_follower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

constexpr int kSamples = 64; // per segment, for measuring the curve

// The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 just shape its direction there.
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Derivative of catmullRom by t. Its length varies and can be zero, so callers test it before
// normalizing.
Vec3 catmullRomTangent(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    float t2 = t * t;
    return 0.5f * ((-p0 + p2) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t + 3.0f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t2);
}

Quat lookRotation(const Vec3& direction) {
    Vec3 z = glm::normalize(direction);
    Vec3 x = glm::cross(axis::up, z);
    if (glm::length(x) < 1e-5f) x = axis::right;
    x = glm::normalize(x);
    return glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
}

} // namespace

void PathFollower::pause() { paused_ = true; }

void PathFollower::resume() {
    if (!paused_) return;
    paused_ = false;
    // distance_ survives the pause, and rebuild() wraps or clamps it to the new length.
    rebuild();
}

float PathFollower::remainingDistance() const { return loop ? length_ - distance_ : std::max(length_ - distance_, 0.0f); }

void PathFollower::rebuild() {
    nodes_.clear();
    // A non-empty points list takes precedence over positions, even if all its references are dead
    // and no nodes result.
    if (!points.empty()) {
        for (auto& p : points)
            if (GameObject* o = p.get()) nodes_.push_back(o->transform().position());
    } else {
        nodes_ = positions;
    }
    table_.clear();
    padded_.clear();
    hint_ = 0;
    length_ = 0;
    // Four nodes make three segments on an open path and four on a loop, the last leading back to
    // the first.
    int segments = static_cast<int>(nodes_.size()) - (loop ? 0 : 1);
    // Leaving table_ empty is how place(), update() and sample() know that there is no curve.
    if (nodes_.size() < 2 || segments <= 0) return;
    const int n = static_cast<int>(nodes_.size());
    // With four nodes a loop is padded as 3 0 1 2 3 0 1 and an open path as 0 0 1 2 3 3 3, which
    // gives the end segments their outer neighbours.
    for (int i = -1; i <= n + 1; ++i)
        padded_.push_back(loop ? nodes_[size_t((i + n) % n)] : nodes_[size_t(std::clamp(i, 0, n - 1))]);
    table_.push_back(0);
    Vec3 previous = curve(0, 0);
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= kSamples; ++i) {
            Vec3 p = curve(s, float(i) / kSamples);
            // Adds up straight chords, so the length comes out slightly short on bends.
            length_ += glm::length(p - previous);
            table_.push_back(length_);
            previous = p;
        }
    distance_ = loop && length_ > 0 ? std::fmod(distance_, length_) : std::clamp(distance_, 0.0f, length_);
}

Vec3 PathFollower::curve(int segment, float t, Vec3* tangent) const {
    // padded_ holds one extra point before and two after, so segment s uses padded_[s .. s + 3]
    const Vec3* p = &padded_[size_t(segment)];
    if (tangent) *tangent = catmullRomTangent(p[0], p[1], p[2], p[3], t);
    return catmullRom(p[0], p[1], p[2], p[3], t);
}

Vec3 PathFollower::pointAt(float distance) const { return sample(distance, nullptr); }

Vec3 PathFollower::directionAt(float distance) const {
    Vec3 d(0);
    sample(distance, &d);
    return glm::length(d) > 1e-6f ? glm::normalize(d) : transform().forward();
}

Vec3 PathFollower::sample(float distance, Vec3* tangent) const {
    // These early returns leave the tangent untouched, so callers start it at zero and fall back
    // to the current direction.
    if (nodes_.empty()) return transform().position();
    if (table_.size() < 2) return nodes_.front();
    // On a loop the double fmod also brings negative distances into range: with length 10, -3
    // becomes 7.
    if (!loop) distance = std::clamp(distance, 0.0f, length_);
    else if (distance < 0 || distance >= length_) distance = std::fmod(std::fmod(distance, length_) + length_, length_);
    // the follower moves a little each frame: walk from where the last lookup ended
    size_t lo = std::min(hint_, table_.size() - 2);
    while (lo > 0 && table_[lo] > distance) --lo;
    while (lo + 2 < table_.size() && table_[lo + 1] <= distance) ++lo;
    hint_ = lo;
    size_t hi = lo + 1;
    float span = table_[hi] - table_[lo];
    // Coinciding samples give a zero span, which must not be divided by.
    float f = span > 0 ? (distance - table_[lo]) / span : 0;
    float at = float(lo) + f;
    // Position 130.5 in the table is segment 2 at t = 2.5 / 64. The cap keeps the path's end in
    // the last segment: with three segments, 192 / 64 would be 3, so it becomes segment 2 at t =
    // 1.
    int segment = std::min(static_cast<int>(at / kSamples), static_cast<int>(table_.size() - 2) / kSamples);
    return curve(segment, (at - float(segment * kSamples)) / kSamples, tangent);
}

void PathFollower::setDistance(float distance) {
    distance_ = loop && length_ > 0 ? std::fmod(std::fmod(distance, length_) + length_, length_) : std::clamp(distance, 0.0f, length_);
    // Moving back from the end lets update() run again, while jumping to the end finishes the path
    // without invoking onPathEnd.
    finished_ = !loop && length_ > 0 && distance_ >= length_;
    place();
}

void PathFollower::onEnable() {
    distance_ = 0;
    finished_ = false;
    paused_ = false;
    rebuild();
    place();
}

void PathFollower::place() {
    if (table_.size() < 2) return;
    Transform& t = transform();
    if (!orientToPath) return t.setPosition(pointAt(distance_));
    Vec3 tangent(0);
    Vec3 p = sample(distance_, &tangent);
    t.setPositionAndRotation(p, glm::length(tangent) > 1e-6f ? lookRotation(tangent) : t.rotation());
}

void PathFollower::update() {
    if (paused_ || finished_ || table_.size() < 2) return;
    distance_ += speed * static_cast<float>(gameObject().runtime().time().deltaTime());
    if (loop) {
        // Keeping the remainder carries the overshoot past the seam, so the speed stays even.
        if (distance_ >= length_) distance_ = std::fmod(distance_, length_);
    } else if (distance_ >= length_) {
        distance_ = length_;
        finished_ = true;
    }
    place();
    // Runs after place(), so handlers find the object at the end; finished_ stops later updates
    // from invoking it again.
    if (finished_) onPathEnd.invoke();
}

} // namespace engine
