#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_event.h"

namespace engine {


// Moves its object along a smooth (Catmull-Rom) curve through way points at `speed` units per
// second of scaled time. Way points are objects (`points`), or plain positions (`positions`) when
// no object is given; the curve is measured when the component is enabled or resumed, so points
// moved before that count. Enabling starts from the beginning; `pause()` holds the object where it
// is until `resume()`. A path that does not loop stops at its end and fires `onPathEnd` once.
class PathFollower : public Component {
public:
    std::vector<Ref<GameObject>> points;
    std::vector<Vec3> positions;
    float speed = 5.0f;
    bool loop = false;
    bool orientToPath = true;
    SceneEvent onPathEnd;

    void pause();
    void resume();
    bool paused() const { return paused_; }
    bool finished() const { return finished_; }

    float pathLength() const { return length_; }
    float distanceTravelled() const { return distance_; }
    float remainingDistance() const;
    // Jumps to a distance along the path (clamped, or wrapped on a loop).
    void setDistance(float distance);
    // Position and forward direction at a distance along the path.
    Vec3 pointAt(float distance) const;
    Vec3 directionAt(float distance) const;
    // Re-reads the way points and re-measures the curve, keeping the distance travelled.
    void rebuild();

    void onEnable() override;
    void update() override;

    static void reflect(Reflector<PathFollower>& r) {
        r.field("points", &PathFollower::points)
            .field("positions", &PathFollower::positions)
            .field("speed", &PathFollower::speed)
            .field("loop", &PathFollower::loop)
            .field("orientToPath", &PathFollower::orientToPath)
            .field("onPathEnd", &PathFollower::onPathEnd)
            .method("Pause", &PathFollower::pause)
            .method("Resume", &PathFollower::resume);
    }

private:
    Vec3 curve(int segment, float t, Vec3* tangent = nullptr) const;
    Vec3 sample(float distance, Vec3* tangent) const;
    void place();

    std::vector<Vec3> nodes_;
    std::vector<Vec3> padded_;
    // Cumulative length at each sample; sample i of segment s is at t = i / kSamples.
    std::vector<float> table_;
    mutable size_t hint_ = 0; // table index of the last lookup
    float length_ = 0;
    float distance_ = 0;
    bool paused_ = false;
    bool finished_ = false;
};

} // namespace engine
