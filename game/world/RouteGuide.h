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

// Shows the way: the active level's route as a bright line that only the minimap draws, and an
// arrow standing over the junction of the next turn, pointing the way the route goes on. The
// arrow shows while the turn is between `arrowNear` and `arrowRange` metres from the bus; nearer,
// the driver is turning and it would fill the view.
class RouteGuide : public engine::Component {
public:
    engine::Color lineColor{0.20f, 0.60f, 1.00f, 1};
    engine::Color arrowColor{1.00f, 0.82f, 0.15f, 1};
    float lineWidth = 3.0f;    // metres: a few pixels on the minimap's 80 m view
    float arrowRange = 70.0f;  // metres
    float arrowNear = 22.0f;   // metres: about two bus lengths, where the turn has begun
    float arrowHeight = 3.5f;  // metres above the road: over the cars, under the chase camera's eye

    // The index of the next corner of the route (a point where it turns by more than 30°) that
    // the bus at `at` has still to pass; -1 when no turn is left.
    static int nextTurn(const std::vector<engine::Vec3>& points, const engine::Vec3& at);

    void update() override;
    void onDisable() override;

    engine::GameObject* arrow() const { return arrow_.get(); }

    static void reflect(engine::Reflector<RouteGuide>& r);

private:
    void build(const DrivingRoute& route);
    void clear();
    engine::Ref<DrivingRoute> shown_;
    engine::Ref<engine::GameObject> line_;
    engine::Ref<engine::GameObject> arrow_;
};

} // namespace game
