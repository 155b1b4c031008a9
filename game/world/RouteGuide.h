#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {
class GameObject;
}

namespace game {

class DrivingRoute;

// Shows the way: the active level's route as a bright line that only the minimap draws, an
// arrow standing over the junction of the next turn, pointing the way the route goes on, and a
// marker pointing down at the next stop or checkpoint of the level. The arrow shows while the
// turn is between `arrowNear` and `arrowRange` metres from the bus; nearer, the driver is turning
// and it would fill the view. The marker shows within `markerRange` metres of its goal, and goes
// once the bus is there.
class RouteGuide : public engine::Component {
public:
    engine::Color lineColor{0.20f, 0.60f, 1.00f, 1};
    engine::Color arrowColor{1.00f, 0.82f, 0.15f, 1};
    float lineWidth = 3.0f;    // metres: a few pixels on the minimap's 80 m view
    float arrowRange = 70.0f;  // metres
    float arrowNear = 22.0f;   // metres: about two bus lengths, where the turn has begun
    float arrowHeight = 3.5f;  // metres above the road: over the cars, under the chase camera's eye
    float markerRange = 90.0f; // metres: a few seconds ahead at town speed
    float markerNear = 6.0f;   // metres: the bus has reached the goal
    float markerHeight = 4.5f; // metres above the goal: the tip clears the bus's roof

    // The index of the next corner of the route (a point where it turns by more than 30°) that
    // the bus at `at` has still to pass; -1 when no turn is left.
    static int nextTurn(const std::vector<engine::Vec3>& points, const engine::Vec3& at);

    // The index of the goal among `goals` that comes next along the route for the bus at `at`:
    // the one nearest ahead of it by distance along the route; -1 when every goal is behind.
    static int nextGoal(const std::vector<engine::Vec3>& points, const std::vector<engine::Vec3>& goals,
                        const engine::Vec3& at);

    void update() override;
    void onDisable() override;

    engine::GameObject* arrow() const { return arrow_.get(); }
    engine::GameObject* marker() const { return marker_.get(); }

    static void reflect(engine::Reflector<RouteGuide>& r);

private:
    void build(const DrivingRoute& route);
    void clear();
    void showTurn(const DrivingRoute& route, const engine::Vec3& bus);
    void showGoal(const DrivingRoute& route, const engine::Vec3& bus);
    engine::Ref<DrivingRoute> shown_;
    engine::Ref<engine::GameObject> line_;
    engine::Ref<engine::GameObject> arrow_;
    engine::Ref<engine::GameObject> marker_;
    // The level's checkpoints and stopping points, found once when its route is shown, each with
    // how far along the route it lies from where it stood then. Goals stand still through a level,
    // so that is worked out again only for one that has moved. The route's points count as fixed
    // once shown, as the line drawn from them does.
    struct Goal {
        engine::Ref<engine::GameObject> object;
        engine::Vec3 at{};
        float along = 0;
    };
    std::vector<Goal> goals_;
};

} // namespace game
