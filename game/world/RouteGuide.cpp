#include "game/world/RouteGuide.h"

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/graphics/shape.h"
#include "game/state/GameManager.h"
#include "game/state/LevelFlow.h"
#include "game/world/DrivingRoute.h"
#include "game/world/ParkingPoints.h"
#include "game/world/PlayerController.h"
#include "game/world/checkPoints.h"
#include "game/world/route_geometry.h"

namespace game {
namespace {

using engine::Vec3;

// Smaller bends are kinks in the road, not turns a driver has to choose.
constexpr float kTurnCos = 0.866f; // cos 30°

// A goal this far behind the bus along the route counts as passed: the bus's middle is past a
// checkpoint's line while its rear is still in the gate.
constexpr float kPassedGoal = 3.0f;

float headingOf(const Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

// Of goals given by how far along the route each lies, the index of the one nearest ahead of a bus
// `bus` metres along it; -1 when every goal is behind.
int nearestAhead(float bus, const std::vector<float>& goals) {
    int next = -1;
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < goals.size(); ++i) {
        float ahead = goals[i] - bus;
        if (ahead > -kPassedGoal && ahead < nearest) {
            nearest = ahead;
            next = static_cast<int>(i);
        }
    }
    return next;
}

engine::Shape& addBox(engine::GameObject& parent, const char* name, const Vec3& local, const Vec3& euler,
                      const Vec3& size, const engine::Color& color, bool mapOnly) {
    engine::GameObject& o = parent.scene().createObject(name);
    o.setActive(false);
    o.transform().setParent(&parent.transform(), false);
    o.transform().setLocalPosition(local);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(size);
    auto& shape = o.addComponent<engine::Shape>();
    shape.mesh = engine::MeshKind::Box;
    shape.color = color;
    shape.emission = 1; // reads by night as well as by day
    shape.mapOnly = mapOnly;
    o.setActive(true);
    return shape;
}

} // namespace

int RouteGuide::nextTurn(const std::vector<Vec3>& points, const Vec3& at) {
    if (points.size() < 3) return -1;
    for (size_t i = nearestOnRoute(points, at).segment + 1; i + 1 < points.size(); ++i) {
        Vec3 in = flat(points[i] - points[i - 1]), out = flat(points[i + 1] - points[i]);
        if (glm::length(in) < 1e-3f || glm::length(out) < 1e-3f) continue;
        if (glm::dot(glm::normalize(in), glm::normalize(out)) < kTurnCos) return static_cast<int>(i);
    }
    return -1;
}

int RouteGuide::nextGoal(const std::vector<Vec3>& points, const std::vector<Vec3>& goals, const Vec3& at) {
    if (points.size() < 2) return -1;
    std::vector<float> along;
    for (const Vec3& goal : goals) along.push_back(nearestOnRoute(points, goal).along);
    return nearestAhead(nearestOnRoute(points, at).along, along);
}

void RouteGuide::update() {
    DrivingRoute* route = shown_.get();
    if (!route || !route->gameObject().activeInHierarchy()) {
        route = gameObject().runtime().findObjectOfType<DrivingRoute>();
        if (route != shown_.get()) {
            clear();
            if (route) build(*route);
        }
    }
    if (!route) return;
    auto* registry = GameManager::instance.get();
    PlayerController* player = registry ? registry->playerController.get() : nullptr;
    Vec3 bus = player ? player->transform().position() : Vec3{};
    // The way is shown while the player drives: before (under the objective) and once the level
    // is won or lost there is none to take, and the marker would hang under the panel's title.
    LevelFlow* flow = registry ? registry->gameplay.get() : nullptr;
    bool driving = !flow || (flow->controlsShown() && !flow->outcomeDecided());
    if (!player || !driving) {
        if (engine::GameObject* arrow = arrow_.get()) arrow->setActive(false);
        if (engine::GameObject* marker = marker_.get()) marker->setActive(false);
        return;
    }
    showTurn(*route, bus);
    showGoal(*route, bus);
}

void RouteGuide::showTurn(const DrivingRoute& route, const Vec3& bus) {
    engine::GameObject* arrowObject = arrow_.get();
    if (!arrowObject) return;
    int turn = nextTurn(route.points, bus);
    bool show = false;
    if (turn > 0) {
        const auto& p = route.points;
        Vec3 corner = p[static_cast<size_t>(turn)];
        Vec3 out = glm::normalize(flat(p[static_cast<size_t>(turn) + 1] - corner));
        float distance = glm::length(flat(corner - bus));
        show = distance < arrowRange && distance > arrowNear;
        if (show) {
            Vec3 at = corner + Vec3(0, arrowHeight, 0);
            arrowObject->transform().setPositionAndRotation(at, engine::quatFromEuler({0, headingOf(out), 0}));
        }
    }
    if (arrowObject->activeSelf() != show) arrowObject->setActive(show);
}

void RouteGuide::showGoal(const DrivingRoute& route, const Vec3& bus) {
    engine::GameObject* markerObject = marker_.get();
    if (!markerObject) return;
    // goals that are switched off (a stop not yet open, a bay of the other mode) are no goal yet
    std::vector<Vec3> places;
    std::vector<float> along;
    for (Goal& goal : goals_) {
        engine::GameObject* object = goal.object.get();
        if (!object || !object->activeInHierarchy()) continue;
        Vec3 at = object->transform().position();
        if (at != goal.at) {
            goal.at = at;
            goal.along = nearestOnRoute(route.points, at).along;
        }
        places.push_back(at);
        along.push_back(goal.along);
    }
    int next = route.points.size() < 2 ? -1 : nearestAhead(nearestOnRoute(route.points, bus).along, along);
    bool show = false;
    if (next >= 0) {
        Vec3 goal = places[static_cast<size_t>(next)];
        float distance = glm::length(flat(goal - bus));
        show = distance < markerRange && distance > markerNear;
        if (show) {
            // turned to face the bus, so that it reads from any side of the goal
            Vec3 toBus = flat(bus - goal);
            float heading = glm::length(toBus) > 1e-3f ? headingOf(toBus) : 0.0f;
            markerObject->transform().setPositionAndRotation(goal + Vec3(0, markerHeight, 0),
                                                             engine::quatFromEuler({0, heading, 0}));
        }
    }
    if (markerObject->activeSelf() != show) markerObject->setActive(show);
}

void RouteGuide::build(const DrivingRoute& route) {
    shown_ = const_cast<DrivingRoute*>(&route);
    engine::GameObject& self = gameObject();
    engine::GameObject& line = self.scene().createObject("RouteLine");
    line.transform().setParent(&self.transform(), false);
    line_ = &line;
    // a little above the road and its markings, under the roofs the map also shows
    const float y = 0.4f;
    for (size_t i = 0; i + 1 < route.points.size(); ++i) {
        Vec3 a = flat(route.points[i]), b = flat(route.points[i + 1]);
        float len = glm::length(b - a);
        if (len < 1e-3f) continue;
        // each piece runs on by half a width so that corners close
        addBox(line, "RoutePiece", (a + b) * 0.5f + Vec3(0, y, 0), {0, headingOf(b - a), 0},
               {lineWidth, 0.1f, len + lineWidth}, lineColor, true);
    }

    engine::GameObject& arrow = self.scene().createObject("TurnArrow");
    arrow.setActive(false);
    arrow.transform().setParent(&self.transform(), false);
    // pointing along its own +Z, standing upright: a driver coming up to the turn sees it face on
    addBox(arrow, "Shaft", {0, 0, -1.4f}, {0, 0, 0}, {0.6f, 1.2f, 5.6f}, arrowColor, false);
    addBox(arrow, "HeadUpper", {0, 1.1f, 1.6f}, {45, 0, 0}, {0.6f, 1.2f, 4.4f}, arrowColor, false);
    addBox(arrow, "HeadLower", {0, -1.1f, 1.6f}, {-45, 0, 0}, {0.6f, 1.2f, 4.4f}, arrowColor, false);
    arrow_ = &arrow;

    engine::GameObject& marker = self.scene().createObject("GoalMarker");
    marker.setActive(false);
    marker.transform().setParent(&self.transform(), false);
    // a down-pointing arrow across its own X and Y, its tip at the marker's origin
    addBox(marker, "Shaft", {0, 2.1f, 0}, {0, 0, 0}, {0.7f, 3.0f, 0.3f}, arrowColor, false);
    addBox(marker, "HeadLeft", {-0.75f, 0.75f, 0}, {0, 0, 45}, {0.7f, 2.2f, 0.3f}, arrowColor, false);
    addBox(marker, "HeadRight", {0.75f, 0.75f, 0}, {0, 0, -45}, {0.7f, 2.2f, 0.3f}, arrowColor, false);
    marker_ = &marker;

    // the level holds the route beside its checkpoints and stopping points
    const engine::Transform* levelRoot = route.transform().parent();
    const engine::GameObject& level = levelRoot ? levelRoot->gameObject() : route.gameObject();
    auto addGoal = [&](engine::GameObject& goal) {
        Vec3 at = goal.transform().position();
        goals_.push_back({&goal, at, nearestOnRoute(route.points, at).along});
    };
    for (checkPoints* c : level.getComponentsInChildren<checkPoints>(true)) addGoal(c->gameObject());
    for (ParkingPoints* p : level.getComponentsInChildren<ParkingPoints>(true)) addGoal(p->gameObject());
}

void RouteGuide::clear() {
    engine::Runtime& runtime = gameObject().runtime();
    if (engine::GameObject* line = line_.get()) runtime.destroy(*line);
    if (engine::GameObject* arrow = arrow_.get()) runtime.destroy(*arrow);
    if (engine::GameObject* marker = marker_.get()) runtime.destroy(*marker);
    line_ = nullptr;
    arrow_ = nullptr;
    marker_ = nullptr;
    goals_.clear();
    shown_ = nullptr;
}

void RouteGuide::onDisable() { clear(); }

void RouteGuide::reflect(engine::Reflector<RouteGuide>& r) {
    r.field("lineColor", &RouteGuide::lineColor)
        .field("arrowColor", &RouteGuide::arrowColor)
        .field("lineWidth", &RouteGuide::lineWidth)
        .field("arrowRange", &RouteGuide::arrowRange)
        .field("arrowNear", &RouteGuide::arrowNear)
        .field("arrowHeight", &RouteGuide::arrowHeight)
        .field("markerRange", &RouteGuide::markerRange)
        .field("markerNear", &RouteGuide::markerNear)
        .field("markerHeight", &RouteGuide::markerHeight);
}

} // namespace game
