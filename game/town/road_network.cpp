/*
 * Places a town's roads, blocks, lanes, bus stops and depot by arithmetic on one layout, which the
 * constructor copies and nothing here changes afterwards. Sanitizing comes first, because the
 * constructor only asserts that the counts and sizes are positive. Road positions come from the
 * pitch, and the other queries build on them. Both route methods pass through buildRoute, which
 * checks the whole junction list before adding a point; the depot version first lays the legs out
 * of the yard and hands over its direction of travel.
 */
#include "game/town/road_network.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/assert.h"

namespace game {

using engine::Vec3;

namespace {

// Compares the value with its clamped copy, so a value already in range, bounds included, adds no
// message. The message is formatted before the assignment because it quotes the old value.
template <class T>
void clampField(std::vector<std::string>& messages, const char* name, T& value, T low, T high) {
    T fixed = std::clamp(value, low, high);
    if (fixed == value) return;
    messages.push_back(fmt::format("TownBuilder: {} {} is outside {}..{}; using {}", name, value, low, high, fixed));
    value = fixed;
}

// Picks the axis with the larger difference and returns an exact unit vector, which lets
// buildRoute compare directions with ==. Equal differences fall to z, and two identical points
// would give -Z.
Vec3 axisDirection(const Vec3& from, const Vec3& to) {
    Vec3 d = to - from;
    return std::abs(d.x) > std::abs(d.z) ? Vec3(d.x > 0 ? 1.0f : -1.0f, 0, 0) : Vec3(0, 0, d.z > 0 ? 1.0f : -1.0f);
}

// Appends `to`, preceded by evenly spaced points from the last one in the list. An empty list or a
// spacing of 0 adds `to` alone.
void addLeg(std::vector<Vec3>& out, const Vec3& to, float spacing) {
    if (!out.empty() && spacing > 0) {
        Vec3 from = out.back();
        float length = glm::length(to - from);
        // The small subtraction keeps rounding noise from adding a piece: a leg of 30 at spacing
        // 10 gives ceil(2.9999) = 3 pieces, so two points go in between.
        int pieces = static_cast<int>(std::ceil(length / spacing - 1e-4f));
        for (int k = 1; k < pieces; ++k)
            out.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(pieces)));
    }
    out.push_back(to);
}

} // namespace

std::vector<std::string> TownLayout::sanitize() {
    std::vector<std::string> messages;
    clampField(messages, "blocksX", blocksX, 1, 12);
    clampField(messages, "blocksZ", blocksZ, 1, 12);
    clampField(messages, "blockSize", blockSize, 24.0f, 200.0f);
    clampField(messages, "roadWidth", roadWidth, 6.0f, 40.0f);
    clampField(messages, "lanesPerDirection", lanesPerDirection, 1, 3);
    // Must follow the blockSize clamp, since its upper bound depends on it. The smallest block,
    // 24, still allows 6, so the bounds never cross.
    clampField(messages, "pavementWidth", pavementWidth, 2.0f, blockSize / 4);
    return messages;
}

RoadNetwork::RoadNetwork(const TownLayout& layout) : layout_(layout) {
    // every position on the network is worked out by dividing by the pitch and the block counts
    ENGINE_ASSERT(layout.blocksX >= 1 && layout.blocksZ >= 1 && layout.blockSize > 0 && layout.roadWidth > 0 &&
                      layout.lanesPerDirection >= 1,
                  "a road network is built on a sanitized town layout (TownLayout::sanitize)");
}

// Centres the roads on x = 0: with 5 blocks and a pitch of 80, road 0 lies at -200 and road 5 at
// 200.
float RoadNetwork::roadX(int i) const {
    return (static_cast<float>(i) - static_cast<float>(layout_.blocksX) * 0.5f) * pitch();
}

float RoadNetwork::roadZ(int j) const {
    return (static_cast<float>(j) - static_cast<float>(layout_.blocksZ) * 0.5f) * pitch();
}

bool RoadNetwork::validJunction(JunctionId id) const {
    return id.i >= 0 && id.i < junctionsX() && id.j >= 0 && id.j < junctionsZ();
}

Vec3 RoadNetwork::blockCentre(int bx, int bz) const {
    return {(roadX(bx) + roadX(bx + 1)) * 0.5f, 0, (roadZ(bz) + roadZ(bz + 1)) * 0.5f};
}

// Finds the grid cell between road centre lines, then cuts half a road off each side. With the
// default layout, x = -150 falls in cell 0, whose kerbs are at -194 and -126. A point exactly on a
// kerb is outside, and bx and bz are written only on success.
bool RoadNetwork::blockAt(const Vec3& p, int& bx, int& bz) const {
    float half = layout_.roadWidth * 0.5f;
    float fx = (p.x - roadX(0)) / pitch();
    float fz = (p.z - roadZ(0)) / pitch();
    int x = static_cast<int>(std::floor(fx));
    int z = static_cast<int>(std::floor(fz));
    if (x < 0 || x >= layout_.blocksX || z < 0 || z >= layout_.blocksZ) return false;
    if (p.x <= roadX(x) + half || p.x >= roadX(x + 1) - half) return false;
    if (p.z <= roadZ(z) + half || p.z >= roadZ(z + 1) - half) return false;
    bx = x;
    bz = z;
    return true;
}

// An out-of-range lane is moved to the nearest existing one. A road 12 wide with one lane each way
// gives 6 * 0.5 = 3.
float RoadNetwork::laneOffset(int lane) const {
    lane = std::clamp(lane, 0, outerLane());
    return laneWidth() * (static_cast<float>(lane) + 0.5f);
}

// Passing x before z measures the angle from +Z towards +X, so +X gives 90, and -X gives -90,
// wrapped to 270.
float RoadNetwork::headingOf(const Vec3& forward) {
    return engine::wrapDegrees360(glm::degrees(std::atan2(forward.x, forward.z)));
}

std::vector<RoadLine> RoadNetwork::roads() const {
    std::vector<RoadLine> out;
    for (int j = 0; j < junctionsZ(); ++j) out.push_back({junction(0, j), junction(junctionsX() - 1, j), true, j});
    for (int i = 0; i < junctionsX(); ++i) out.push_back({junction(i, 0), junction(i, junctionsZ() - 1), false, i});
    return out;
}

// The margin narrows every road from both sides, and one wider than half the road leaves nothing.
// The outer rectangle is tested first because the strip tests below treat each road as endless.
bool RoadNetwork::onRoad(const Vec3& p, float margin) const {
    float half = layout_.roadWidth * 0.5f - margin;
    if (half < 0) return false;
    float x0 = roadX(0) - half, x1 = roadX(layout_.blocksX) + half;
    float z0 = roadZ(0) - half, z1 = roadZ(layout_.blocksZ) + half;
    if (p.x < x0 || p.x > x1 || p.z < z0 || p.z > z1) return false;
    for (int j = 0; j < junctionsZ(); ++j)
        if (std::abs(p.z - roadZ(j)) <= half) return true;
    for (int i = 0; i < junctionsX(); ++i)
        if (std::abs(p.x - roadX(i)) <= half) return true;
    return false;
}

// `incoming` is the direction of travel on reaching the first junction, or null when the route
// begins there. One junction is enough with it; without it two are needed to give the first point
// a direction.
bool RoadNetwork::buildRoute(const Vec3* incoming, const std::vector<JunctionId>& junctions, int lane, float spacing,
                             std::vector<Vec3>& out, std::string& error) const {
    if (junctions.size() < (incoming ? 1u : 2u)) {
        error = "a route needs at least two junctions";
        return false;
    }
    for (std::size_t k = 0; k < junctions.size(); ++k) {
        const JunctionId& id = junctions[k];
        if (!validJunction(id)) {
            error = fmt::format("junction {} ({}, {}) is outside the grid of {}×{} junctions", k, id.i, id.j,
                                junctionsX(), junctionsZ());
            return false;
        }
        if (k == 0) continue;
        const JunctionId& prev = junctions[k - 1];
        // Neighbours must differ in exactly one index. They may be several blocks apart, but a
        // repeated junction is refused because it has no direction.
        if (id == prev || (id.i != prev.i && id.j != prev.j)) {
            error = fmt::format("junctions {} ({}, {}) and {} ({}, {}) are not two places on one road", k - 1, prev.i,
                                prev.j, k, id.i, id.j);
            return false;
        }
    }
    float o = laneOffset(lane);
    std::vector<Vec3> dirs;
    for (std::size_t k = 0; k + 1 < junctions.size(); ++k)
        dirs.push_back(axisDirection(junction(junctions[k]), junction(junctions[k + 1])));
    for (std::size_t k = 0; k < junctions.size(); ++k) {
        Vec3 j = junction(junctions[k]);
        const Vec3* in = k == 0 ? incoming : &dirs[k - 1];
        const Vec3* outDir = k < dirs.size() ? &dirs[k] : nullptr;
        if (!in) {
            // The first point has no arriving lane, so the leaving direction alone sets the side.
            // The length check guarantees that outDir exists here.
            addLeg(out, j + rightOf(*outDir) * o, spacing);
        } else if (!outDir || *in == *outDir) {
            // Going straight on needs one offset; adding both, as at a corner, would double it.
            // The last junction also ends here, in the arriving lane.
            addLeg(out, j + rightOf(*in) * o, spacing);
        } else if (*in == -*outDir) {
            // In a U-turn the two offsets would cancel and leave the point on the centre line, so
            // each lane gets its own point.
            addLeg(out, j + rightOf(*in) * o, spacing);
            addLeg(out, j + rightOf(*outDir) * o, spacing);
        } else {
            // The two offsets are perpendicular, so their sum is where the lanes cross. Turning
            // from +Z to +X at an offset of 3 gives the junction plus (3, 0, -3).
            addLeg(out, j + (rightOf(*in) + rightOf(*outDir)) * o, spacing);
        }
    }
    return true;
}

std::vector<Vec3> RoadNetwork::route(const std::vector<JunctionId>& junctions, std::string& error, int lane,
                                     float spacing) const {
    std::vector<Vec3> out;
    if (!buildRoute(nullptr, junctions, lane, spacing, out, error)) out.clear();
    return out;
}

// The direction from the gate to the first junction decides which side of the road the bus joins,
// and is passed on so that the first junction is treated as a turn or straight on. A failure there
// also discards the yard points already added.
std::vector<Vec3> RoadNetwork::routeFromDepot(const Depot& depot, const std::vector<JunctionId>& junctions,
                                              std::string& error, int lane, float spacing) const {
    std::vector<Vec3> out;
    if (junctions.empty() || !(junctions[0] == depot.ends[0] || junctions[0] == depot.ends[1])) {
        error = fmt::format("a route from the depot starts at junction ({}, {}) or ({}, {})", depot.ends[0].i,
                            depot.ends[0].j, depot.ends[1].i, depot.ends[1].j);
        return out;
    }
    Vec3 along = axisDirection(depot.roadPoint, junction(junctions[0]));
    out.push_back(depot.start);
    addLeg(out, depot.gate, spacing);
    addLeg(out, depot.roadPoint + rightOf(along) * laneOffset(lane), spacing);
    if (!buildRoute(&along, junctions, lane, spacing, out, error)) out.clear();
    return out;
}

KerbSpot RoadNetwork::kerbSpotNear(const Vec3& p) const {
    float half = layout_.roadWidth * 0.5f;
    // Stops stay 8 units beyond the crossing road's kerb: with a road 12 wide, 14 from its centre
    // line.
    float clearance = half + 8;
    float best = 1e30f;
    KerbSpot spot;
    auto consider = [&](float across, float centre, float along, float alongLow, float alongHigh, bool alongX) {
        // Past a road's end the overshoot counts towards the distance, so a road is measured as a
        // finite segment. On a tie the road considered first wins, which favours east-west roads.
        float outside = std::max({alongLow - along, along - alongHigh, 0.0f});
        float distance = std::hypot(across - centre, outside);
        if (distance >= best) return;
        best = distance;
        int segments = alongX ? layout_.blocksX : layout_.blocksZ;
        float first = alongX ? roadX(0) : roadZ(0);
        int seg = std::clamp(static_cast<int>(std::floor((along - first) / pitch())), 0, segments - 1);
        float low = first + static_cast<float>(seg) * pitch() + clearance;
        float high = first + static_cast<float>(seg + 1) * pitch() - clearance;
        // A block shorter than 16 leaves no clear stretch, so the spot goes midway between the
        // junctions. A sanitized layout never gets that small.
        float at = low <= high ? std::clamp(along, low, high) : (low + high) * 0.5f;
        float side = across - centre < 0 ? -1.0f : 1.0f;
        Vec3 point = alongX ? Vec3(at, 0, centre) : Vec3(centre, 0, at);
        Vec3 normal = alongX ? Vec3(0, 0, side) : Vec3(side, 0, 0);
        spot.kerbNormal = normal;
        // This is the inverse of rightOf: the right of this direction is the kerb normal, so a
        // halted bus has the kerb on its right.
        spot.forward = Vec3(-normal.z, 0, normal.x);
        spot.heading = headingOf(spot.forward);
        spot.shelter = point + normal * (half + layout_.pavementWidth * 0.55f);
        spot.stopPoint = point + normal * laneOffset(outerLane());
    };
    for (int j = 0; j < junctionsZ(); ++j) consider(p.z, roadZ(j), p.x, roadX(0), roadX(layout_.blocksX), true);
    for (int i = 0; i < junctionsX(); ++i) consider(p.x, roadX(i), p.z, roadZ(0), roadZ(layout_.blocksZ), false);
    return spot;
}

// Clamping the cell means a point outside the grid still gets an edge block.
Depot RoadNetwork::depotAt(const Vec3& p) const {
    Depot d;
    d.blockX = std::clamp(static_cast<int>(std::floor((p.x - roadX(0)) / pitch())), 0, layout_.blocksX - 1);
    d.blockZ = std::clamp(static_cast<int>(std::floor((p.z - roadZ(0)) / pitch())), 0, layout_.blocksZ - 1);
    Vec3 c = blockCentre(d.blockX, d.blockZ);
    // Sides in a fixed order so that a point at the very centre always picks the south gate.
    const Vec3 sides[4] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    float best = 1e30f;
    for (const Vec3& s : sides) {
        // Distance from the point inward to this side; it turns negative once the point lies
        // beyond it, so the side overshot furthest wins.
        float distance = layout_.blockSize * 0.5f - glm::dot(p - c, s);
        if (distance < best - 1e-4f) {
            best = distance;
            d.outward = s;
        }
    }
    float half = layout_.blockSize * 0.5f;
    d.gate = c + d.outward * half;
    d.roadPoint = c + d.outward * (half + layout_.roadWidth * 0.5f);
    // The bus waits 22 behind the gate, or 65% of the half block if that is less: 22 for a block
    // of 68, but 7.8 for one of 24.
    d.start = c + d.outward * (half - std::min(22.0f, half * 0.65f));
    d.startHeading = headingOf(d.outward);
    if (d.outward.x == 0) {
        // Block b lies between roads b and b + 1, so a gate facing the negative direction opens
        // onto road b and the opposite one onto b + 1.
        int j = d.outward.z < 0 ? d.blockZ : d.blockZ + 1;
        d.ends[0] = {d.blockX, j};
        d.ends[1] = {d.blockX + 1, j};
    } else {
        int i = d.outward.x < 0 ? d.blockX : d.blockX + 1;
        d.ends[0] = {i, d.blockZ};
        d.ends[1] = {i, d.blockZ + 1};
    }
    return d;
}

} // namespace game
