#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/graphics/mesh.h"
#include "game/town/road_network.h"

namespace engine {
class GameObject;
class Light;
class Transform;
} // namespace engine

namespace game {

// Expands a short description of a town into its objects when it wakes: roads with markings,
// raised pavements, blocks of buildings, parks and trees, bus stops, the depot and street lamps,
// with static colliders for the ground and everything solid. Pavements are solid too, and every
// kerb is bevelled down to the road, so a bus's wheels ride up onto a pavement and down off it.
// The same description always gives the same town; all shapes are static so the renderer batches
// them once.
//
// At night every lamp glows, but only the `litLamps` nearest the main camera carry a live light:
// the renderer keeps a handful of spot and point lights, and the bus's headlights need some.
class TownBuilder : public engine::Component {
public:
    int blocksX = 5;
    int blocksZ = 5;
    float blockSize = 68;
    float roadWidth = 12;
    int lanesPerDirection = 1;
    float pavementWidth = 4;
    bool laneMarkings = true;
    int seed = 1;
    float parkShare = 0.15f;
    bool night = false;
    int litLamps = 4;
    std::vector<engine::Vec3> busStops;
    engine::Vec3 depotPosition{0, 0, 0};

    static void reflect(engine::Reflector<TownBuilder>& r);

    void awake() override;
    void lateUpdate() override;

    // The description as a grid, after out-of-range values were brought into range.
    TownLayout layout() const;
    RoadNetwork network() const { return RoadNetwork(layout()); }
    // What the town was built with (valid once it has woken).
    const std::vector<KerbSpot>& stops() const { return stops_; }
    const Depot& depot() const { return depot_; }
    int lampCount() const { return static_cast<int>(lamps_.size()); }

private:
    class Rng;
    struct Lamp {
        engine::Vec3 position;
        engine::Ref<engine::Light> light;
    };

    engine::GameObject& group(const std::string& name, engine::Transform& parent);
    engine::GameObject& shape(engine::Transform& parent, const char* name, engine::MeshKind mesh,
                              const engine::Vec3& position, const engine::Vec3& scale, const engine::Color& color,
                              float emission = 0, float yaw = 0, bool solid = false);

    void buildGround(const RoadNetwork& net);
    void buildRoads(const RoadNetwork& net);
    void buildMarkings(const RoadNetwork& net, engine::Transform& parent);
    void buildBlock(const RoadNetwork& net, int bx, int bz, engine::Transform& parent);
    // The kerb stone's slope down from the pavement to the road, which wheels ride up.
    void kerbBevel(engine::Transform& parent, const engine::Vec3& kerbFace, const engine::Vec3& outward, float length);
    void buildBuildings(const RoadNetwork& net, int bx, int bz, Rng& rng, engine::Transform& parent);
    void buildPark(const RoadNetwork& net, int bx, int bz, Rng& rng, engine::Transform& parent);
    void buildDepot(const RoadNetwork& net);
    void buildStops(const RoadNetwork& net);
    void buildLamps(const RoadNetwork& net);
    void lamp(engine::Transform& parent, const engine::Vec3& foot, const engine::Vec3& towardRoad);
    void tree(engine::Transform& parent, const engine::Vec3& foot, Rng& rng, float size = 1);
    bool keepClear(const engine::Vec3& p, float radius) const;

    std::vector<KerbSpot> stops_;
    Depot depot_;
    bool haveDepot_ = false;
    std::vector<Lamp> lamps_;
    std::vector<int> litOrder_;
};

} // namespace game
