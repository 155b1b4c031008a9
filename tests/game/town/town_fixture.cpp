/*
 * Prepares towns for the tests and turns them into values that can be compared. The builder's
 * settings are changed while its root object is inactive, and activating the root then builds the
 * town from them. One helper walks the finished object tree depth first into counts and a hash,
 * and another asks the physics world what a straight segment meets first.
 */
#include "town_fixture.h"

#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/graphics/shape.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"

namespace game::test {

TownFixture::TownFixture(const std::function<void(TownBuilder&)>& configure) {
    auto& scene = rt.createScene("town");
    root = &scene.createObject("Town");
    // Inactive before the builder is added, so that `configure` has run by the time activation
    // starts the build.
    root->setActive(false);
    town = &root->addComponent<TownBuilder>();
    if (configure) configure(*town);
    root->setActive(true);
    // Tests cast rays right after construction, without a step of the runtime in between.
    engine::PhysicsWorld::of(rt).flush();
}

namespace {

void mix(uint64_t& h, uint64_t v) {
    // The shifted copies of h make the order of values count, so the same objects walked in
    // another order give another hash.
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
}

// Rounds to thousandths: 0.15 goes in as 150.
void mixFloat(uint64_t& h, float f) { mix(h, static_cast<uint64_t>(static_cast<int64_t>(std::llround(f * 1000.0)))); }

void walk(const engine::GameObject& o, Fingerprint& f) {
    ++f.objects;
    for (char c : o.name()) mix(f.hash, static_cast<uint64_t>(c));
    if (const auto* s = o.getComponent<engine::Shape>()) {
        ++f.shapes;
        engine::Mat4 m = o.transform().localToWorld();
        // Three rows are enough, as the fourth is 0, 0, 0, 1 in an affine matrix.
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row) mixFloat(f.hash, m[col][row]);
        mix(f.hash, static_cast<uint64_t>(s->mesh));
        mixFloat(f.hash, s->color.r);
        mixFloat(f.hash, s->color.g);
        mixFloat(f.hash, s->color.b);
        mixFloat(f.hash, s->emission);
    }
    if (const auto* c = o.getComponent<engine::BoxCollider>()) {
        ++f.colliders;
        mixFloat(f.hash, c->size().x);
        mixFloat(f.hash, c->size().y);
        mixFloat(f.hash, c->size().z);
    }
    for (engine::Transform* child : o.transform().children()) walk(child->gameObject(), f);
}

} // namespace

Fingerprint fingerprint(const engine::GameObject& root) {
    Fingerprint f;
    walk(root, f);
    return f;
}

std::string firstHit(engine::Runtime& rt, const engine::Vec3& from, const engine::Vec3& to) {
    engine::Vec3 d = to - from;
    // The two points must differ, because the direction is divided by this length.
    float length = glm::length(d);
    auto hit = engine::PhysicsWorld::of(rt).raycast(from, d / length, length);
    if (!hit || !hit->collider) return "";
    return hit->collider->gameObject().name();
}

} // namespace game::test
