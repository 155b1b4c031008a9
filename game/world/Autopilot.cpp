#include "game/world/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/input.h"
#include "engine/vehicle/vehicle_controller.h"
#include "game/state/GameManager.h"
#include "game/world/DrivingRoute.h"
#include "game/world/PlayerController.h"
#include "game/world/route_geometry.h"

namespace game {
namespace {

// Further than a bus moves in one frame at any speed it can reach: the bus was placed, not driven.
constexpr float kPlacedJump = 5.0f;

void clickFirst(engine::GameObject& root) {
    for (auto* button : root.getComponentsInChildren<engine::Button>())
        if (button->acceptsInput()) {
            button->click();
            return;
        }
}

// The registry names the gameplay controller, so it needs no search.
LevelFlow* activeGamePlay(const GameManager& registry) {
    LevelFlow* gameplay = registry.gameplay.get();
    return gameplay && gameplay->gameObject().activeInHierarchy() ? gameplay : nullptr;
}

} // namespace

void Autopilot::setAxes(float horizontal, float vertical) {
    engine::Input& input = engine::Input::of(gameObject().runtime());
    input.setAxis("Horizontal", horizontal);
    input.setAxis("Vertical", vertical);
}

void Autopilot::onDisable() { setAxes(0, 0); }

// Searching every object of every scene costs more than the rest of a headless frame, so the route
// found is kept for as long as it is still there and active (a level switch deactivates its route).
DrivingRoute* Autopilot::findRoute() {
    DrivingRoute* kept = route_.get();
    if (kept && kept->gameObject().activeInHierarchy()) return kept;
    DrivingRoute* route = gameObject().runtime().findObjectOfType<DrivingRoute>();
    if (route != kept) {
        route_ = route;
        segment_ = 0;
        placed_ = false;
        beltPressed_ = false;
    }
    return route;
}

void Autopilot::update() {
    auto* registry = GameManager::instance.get();
    LevelFlow* gameplay = registry ? activeGamePlay(*registry) : nullptr;
    if (!gameplay || gameplay->outcomeDecided()) return setAxes(0, 0);
    if (engine::GameObject* start = gameplay->startButtonShown()) clickFirst(*start);
    DrivingRoute* route = findRoute();
    PlayerController* player = registry->playerController.get();
    bool driving = gameplay->controlsShown();
    auto* bus = player && !player->isOpponentjustforRaceMode ? player->gameObject().getComponent<engine::VehicleController>()
                                                             : nullptr;
    if (!route || !bus || !driving || route->points.size() < 2) return setAxes(0, 0);
    if (!beltPressed_) {
        beltPressed_ = true;
        if (!gameplay->seatBeltFastened()) gameplay->SeatBeltPressed();
    }
    // the button shows only at night, and a bus placed afresh starts with its lights off
    if (engine::GameObject* lights = gameplay->headlightButtonShown(); lights && !player->headlighton) clickFirst(*lights);
    drive(*bus, *route);
}

engine::Vec3 Autopilot::pointAhead(const DrivingRoute& route, const engine::Vec3& from, float distance) const {
    const auto& p = route.points;
    size_t s = segment_;
    engine::Vec3 at = nearestOnSegment(p[s], p[s + 1], from);
    for (;;) {
        float left = glm::length(flat(p[s + 1] - at));
        if (distance <= left || s + 2 >= p.size()) {
            // past the last point the route runs straight on
            engine::Vec3 dir = flat(p[s + 1] - p[s]);
            float len = glm::length(dir);
            return len > 0 ? at + dir / len * distance : at;
        }
        distance -= left;
        at = p[++s];
    }
}

// Keeps to the segment being driven. The bus stands elsewhere before its level places it and
// jumps back to a checkpoint on a respawn, so after a jump the nearest segment is taken afresh.
void Autopilot::followSegment(const DrivingRoute& route, const engine::Vec3& pos) {
    const auto& p = route.points;
    if (!placed_ || glm::length(flat(pos - lastPos_)) > kPlacedJump) {
        segment_ = nearestOnRoute(p, pos).segment;
        placed_ = true;
    }
    lastPos_ = pos;
    while (segment_ + 2 < p.size() && fractionAlong(p[segment_], p[segment_ + 1], pos) >= 1.0f) ++segment_;
}

void Autopilot::drive(engine::VehicleController& bus, const DrivingRoute& route) {
    const engine::Transform& t = bus.transform();
    engine::Vec3 pos = t.position();
    followSegment(route, pos);

    float speed = bus.speedKmh();
    float reach = lookAhead + std::max(speed, 0.0f) * 0.15f;
    engine::Vec3 aim = t.inverseTransformPoint(pointAhead(route, pos, reach));
    float dist2 = aim.x * aim.x + aim.z * aim.z;
    float steerDeg = glm::degrees(std::atan2(2.0f * wheelBase * aim.x, std::max(dist2, 1.0f)));
    float steer = std::clamp(steerDeg / std::max(bus.maxSteerAngle, 1.0f), -1.0f, 1.0f);

    // slow down for the sharpest turn in the next stretch of road
    engine::Vec3 heading = flat(t.forward());
    float turn = 0;
    for (float d : {10.0f, 20.0f, 30.0f}) {
        engine::Vec3 ahead = flat(pointAhead(route, pos, d) - pos);
        if (glm::length(ahead) < 0.1f || glm::length(heading) < 0.1f) continue;
        float c = glm::dot(glm::normalize(ahead), glm::normalize(heading));
        turn = std::max(turn, glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f))));
    }
    float sharp = std::clamp(turn / 45.0f, 0.0f, 1.0f);
    float target = route.cruiseSpeed + (route.cornerSpeed - route.cruiseSpeed) * sharp;
    float vertical = 0;
    if (speed < target - 1) vertical = std::clamp((target - speed) / 8.0f, 0.25f, 1.0f);
    else if (speed > target + 4) vertical = -std::clamp((speed - target) / 10.0f, 0.2f, 1.0f);
    setAxes(steer, vertical);
}

void Autopilot::reflect(engine::Reflector<Autopilot>& r) {
    r.field("lookAhead", &Autopilot::lookAhead).field("wheelBase", &Autopilot::wheelBase);
}

void enableAutopilot(engine::Runtime& runtime) {
    runtime.persistentScene().createObject("Autopilot").addComponent<Autopilot>();
}

} // namespace game
