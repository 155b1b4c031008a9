#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

// The road grid a town stands on: blocks of buildings in rows and columns with a road between
// every two and a ring road round the outside. The grid is centred on the town's origin.
struct TownLayout {
    int blocksX = 5;
    int blocksZ = 5;
    float blockSize = 68;   // kerb to kerb
    float roadWidth = 12;   // kerb to kerb
    int lanesPerDirection = 1;
    float pavementWidth = 4;

    // Brings every value into its working range; one message per value changed.
    std::vector<std::string> sanitize();
};

// Junction (i, j): where north-south road i crosses east-west road j.
struct JunctionId {
    int i = 0;
    int j = 0;
    bool operator==(const JunctionId&) const = default;
};

// A road's centre line from one end junction to the other.
struct RoadLine {
    engine::Vec3 from;
    engine::Vec3 to;
    bool alongX = false; // east-west road (constant z)
    int index = 0;       // j for east-west roads, i for north-south ones
};

// A place on the pavement beside a road, and the lane point where a bus halts next to it.
struct KerbSpot {
    engine::Vec3 shelter;
    engine::Vec3 stopPoint;
    engine::Vec3 forward;    // the direction of the lane at the stop (the kerb is on its right)
    engine::Vec3 kerbNormal; // from the road towards the pavement
    float heading = 0;       // yaw of `forward`, degrees in [0, 360)
};

// The bus depot: a block whose yard opens through a gate in the middle of one of its sides.
struct Depot {
    int blockX = 0;
    int blockZ = 0;
    engine::Vec3 outward;   // from the yard through the gate to the road
    engine::Vec3 gate;      // middle of the gate, on the kerb line
    engine::Vec3 roadPoint; // centre line of the road in front of the gate
    engine::Vec3 start;     // where a bus waits in the yard, facing the gate
    float startHeading = 0;
    JunctionId ends[2];     // the junctions at the two ends of the road in front of the gate
};

// Positions on the grid, in the town's own frame (Y up, +Z north, +X east). Traffic drives on the
// right: a lane's centre lies to the right of its direction, and right of forward f is (f.z, 0, -f.x).
class RoadNetwork {
public:
    explicit RoadNetwork(const TownLayout& layout);

    const TownLayout& layout() const { return layout_; }
    float pitch() const { return layout_.blockSize + layout_.roadWidth; }
    int junctionsX() const { return layout_.blocksX + 1; }
    int junctionsZ() const { return layout_.blocksZ + 1; }
    // x of north-south road i, z of east-west road j.
    float roadX(int i) const;
    float roadZ(int j) const;
    engine::Vec3 junction(int i, int j) const { return {roadX(i), 0, roadZ(j)}; }
    engine::Vec3 junction(JunctionId id) const { return junction(id.i, id.j); }
    bool validJunction(JunctionId id) const;
    engine::Vec3 blockCentre(int bx, int bz) const;
    // The block whose kerb line encloses the point; false on roads and outside the grid.
    bool blockAt(const engine::Vec3& p, int& bx, int& bz) const;

    float laneWidth() const { return layout_.roadWidth / static_cast<float>(2 * layout_.lanesPerDirection); }
    // Distance of a lane's centre right of the centre line; lane 0 is the one next to it.
    float laneOffset(int lane) const;
    int outerLane() const { return layout_.lanesPerDirection - 1; }
    static engine::Vec3 rightOf(const engine::Vec3& forward) { return {forward.z, 0, -forward.x}; }
    // Yaw in [0, 360) that turns +Z onto `forward`, as transforms read it back.
    static float headingOf(const engine::Vec3& forward);

    // East-west roads first (j = 0 …), then north-south ones (i = 0 …).
    std::vector<RoadLine> roads() const;
    // Within the asphalt of some road, at least `margin` from its kerbs.
    bool onRoad(const engine::Vec3& p, float margin = 0) const;

    // Lane points through the junctions in order: consecutive junctions must lie on one road.
    // Each junction gives the point where the incoming and outgoing lanes cross (two points for
    // a U-turn); `spacing` > 0 adds points along the legs no farther apart than that. Empty, with
    // `error` saying why, when the list cannot be driven.
    std::vector<engine::Vec3> route(const std::vector<JunctionId>& junctions, std::string& error, int lane = 0,
                                    float spacing = 0) const;
    // The same, starting from the depot yard: start, gate, the lane in front of the gate, then
    // the junctions, the first of which must be one of `depot.ends`.
    std::vector<engine::Vec3> routeFromDepot(const Depot& depot, const std::vector<JunctionId>& junctions,
                                             std::string& error, int lane = 0, float spacing = 0) const;

    // The kerb beside the road nearest to `p`, on `p`'s side of it, kept clear of junctions.
    KerbSpot kerbSpotNear(const engine::Vec3& p) const;
    // The depot in the block nearest to `p`, its gate on the side nearest to `p`.
    Depot depotAt(const engine::Vec3& p) const;

private:
    bool buildRoute(const engine::Vec3* incoming, const std::vector<JunctionId>& junctions, int lane, float spacing,
                    std::vector<engine::Vec3>& out, std::string& error) const;

    TownLayout layout_;
};

} // namespace game
