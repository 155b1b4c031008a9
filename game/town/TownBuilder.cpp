/*
 * Builds a whole town out of simple shapes and box colliders when the component awakes, then
 * manages its street lights. `awake` corrects the settings, turns them into a road network and
 * places the stops and the depot first, because the blocks, trees and lamps built afterwards keep
 * away from them. The build steps share `stops_` and `depot_`, and `lamp` fills `lamps_`. At night
 * `lateUpdate` reads that list each frame and keeps live lights only on the lamps nearest the
 * camera.
 */
#include "game/town/TownBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/graphics_world.h"
#include "engine/graphics/light.h"
#include "engine/graphics/shape.h"
#include "engine/physics/box_collider.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Transform;
using engine::Vec3;

// A small generator of its own, so the town never draws from (or disturbs) the game's random
// stream and comes out the same on every machine.
class TownBuilder::Rng {
public:
    // The two stream numbers land in different bits, so block (1, 2) and block (2, 1) start
    // different streams. `b` must stay below 65536 or it would run into the bits of `a`.
    Rng(uint64_t seed, uint64_t a, uint64_t b) : state_(seed * 0x9E3779B97F4A7C15ull ^ (a << 32) ^ (b << 16) ^ 0x5851F42D4C957F2Dull) {
        next();
    }
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, as many as a float holds exactly, so the result can reach 0 but never
    // rounds up to 1. With 32 bits the largest values would become 1.0.
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    float range(float low, float high) { return low + (high - low) * unit(); }
    // Gives 0 to count - 1. A count of zero or less is treated as 1 and gives 0, which also avoids
    // a division by zero.
    int pick(int count) { return static_cast<int>(next() % static_cast<uint64_t>(std::max(count, 1))); }

private:
    uint64_t state_;
};

namespace {

// Flat layers are stacked a few millimetres to centimetres apart so that they do not flicker
// through each other: grass at 0, road at 0.02, depot yard at 0.025, light pools from about 0.03,
// paint at 0.045. A new layer needs a height of its own between these.
constexpr float kRoadY = 0.02f;
constexpr float kPoolY = 0.035f;
constexpr float kMarkY = 0.045f;
constexpr float kKerb = 0.15f;
// Width of the bevelled kerb stone in front of every pavement: about where a tyre of the buses'
// 0.55 m radius would touch a square kerb's edge, so a wheel rides up where it would meet the edge,
// and gentle enough (20°) that the drive of a bus pushing from a standstill lifts its wheels onto it.
constexpr float kKerbBevel = 0.41f;
constexpr float kFloor = 3.0f;

const Color kGrass{0.42f, 0.64f, 0.33f, 1};
const Color kLawn{0.47f, 0.70f, 0.38f, 1};
const Color kAsphalt{0.24f, 0.25f, 0.28f, 1};
const Color kYard{0.40f, 0.40f, 0.43f, 1};
const Color kPavement{0.74f, 0.73f, 0.70f, 1};
const Color kKerbStone{0.62f, 0.61f, 0.59f, 1};
const Color kPaint{0.95f, 0.95f, 0.90f, 1};
const Color kBusPaint{0.98f, 0.80f, 0.20f, 1};
const Color kTrunk{0.45f, 0.32f, 0.22f, 1};
const Color kPost{0.26f, 0.28f, 0.31f, 1};
const Color kLampDay{0.86f, 0.86f, 0.82f, 1};
const Color kLampNight{1.0f, 0.86f, 0.58f, 1};
const Color kPool{0.13f, 0.12f, 0.10f, 1};
const Color kPoolCore{0.21f, 0.19f, 0.14f, 1};
const Color kGlassDay{0.46f, 0.58f, 0.70f, 1};
const Color kGlassDark{0.10f, 0.12f, 0.18f, 1};
const Color kGlassLit{1.0f, 0.88f, 0.55f, 1};
const Color kSign{0.16f, 0.38f, 0.78f, 1};
const Color kWater{0.36f, 0.62f, 0.82f, 1};

const std::array<Color, 11> kPastels{{{0.96f, 0.90f, 0.76f, 1},
                                      {0.97f, 0.78f, 0.66f, 1},
                                      {0.70f, 0.90f, 0.80f, 1},
                                      {0.70f, 0.82f, 0.95f, 1},
                                      {0.82f, 0.76f, 0.93f, 1},
                                      {0.95f, 0.68f, 0.64f, 1},
                                      {0.98f, 0.93f, 0.62f, 1},
                                      {0.76f, 0.85f, 0.68f, 1},
                                      {0.94f, 0.76f, 0.82f, 1},
                                      {0.88f, 0.80f, 0.66f, 1},
                                      {0.80f, 0.82f, 0.86f, 1}}};

Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A flat plane of `sizeX` × `sizeZ` metres (the unit plane is 10 m across).
Vec3 planeScale(float sizeX, float sizeZ) { return {sizeX / 10, 1, sizeZ / 10}; }

} // namespace

// `awake` builds from these values once, so they must be set before it runs; changing the grid or
// the seed later does not rebuild the town. `night` and `litLamps` are also read every frame by
// `lateUpdate`.
void TownBuilder::reflect(engine::Reflector<TownBuilder>& r) {
    r.field("blocksX", &TownBuilder::blocksX)
        .field("blocksZ", &TownBuilder::blocksZ)
        .field("blockSize", &TownBuilder::blockSize)
        .field("roadWidth", &TownBuilder::roadWidth)
        .field("lanesPerDirection", &TownBuilder::lanesPerDirection)
        .field("pavementWidth", &TownBuilder::pavementWidth)
        .field("laneMarkings", &TownBuilder::laneMarkings)
        .field("seed", &TownBuilder::seed)
        .field("parkShare", &TownBuilder::parkShare)
        .field("night", &TownBuilder::night)
        .field("litLamps", &TownBuilder::litLamps)
        .field("busStops", &TownBuilder::busStops)
        .field("depotPosition", &TownBuilder::depotPosition);
}

// Corrects a copy and leaves the fields as they were set. It drops the messages from `sanitize`,
// which `awake` logs, so calling this repeatedly does not fill the console.
TownLayout TownBuilder::layout() const {
    TownLayout l;
    l.blocksX = blocksX;
    l.blocksZ = blocksZ;
    l.blockSize = blockSize;
    l.roadWidth = roadWidth;
    l.lanesPerDirection = lanesPerDirection;
    l.pavementWidth = pavementWidth;
    l.sanitize();
    return l;
}

// A new group stays at its parent's origin, so positions given to its children are still town
// coordinates. The bus stop group is the exception: `buildStops` moves and turns it, and its parts
// use coordinates relative to the shelter.
GameObject& TownBuilder::group(const std::string& name, Transform& parent) {
    GameObject& o = gameObject().scene().createObject(name);
    o.transform().setParent(&parent, false);
    return o;
}

// Position is the centre of the shape, relative to `parent`, and `yaw` is in degrees. The object
// stays inactive until mesh, colour and collider are in place, so it goes live complete. The
// collider is given no size of its own, so the box follows the object's scale. Shapes are marked
// static and are not meant to move afterwards.
GameObject& TownBuilder::shape(Transform& parent, const char* name, MeshKind mesh, const Vec3& position,
                               const Vec3& scale, const Color& color, float emission, float yaw, bool solid) {
    GameObject& o = gameObject().scene().createObject(name);
    o.setActive(false);
    Transform& t = o.transform();
    t.setParent(&parent, false);
    t.setLocalPosition(position);
    t.setLocalScale(scale);
    if (yaw != 0) t.setLocalEulerAngles({0, yaw, 0});
    auto& s = o.addComponent<engine::Shape>();
    s.mesh = mesh;
    s.color = color;
    s.emission = emission;
    s.isStatic = true;
    if (solid) o.addComponent<engine::BoxCollider>();
    o.setActive(true);
    return o;
}

void TownBuilder::awake() {
    TownLayout checked;
    checked.blocksX = blocksX;
    checked.blocksZ = blocksZ;
    checked.blockSize = blockSize;
    checked.roadWidth = roadWidth;
    checked.lanesPerDirection = lanesPerDirection;
    checked.pavementWidth = pavementWidth;
    for (const std::string& line : checked.sanitize()) engine::Console::log(line);
    // `lateUpdate` casts this count to an unsigned type, where a negative number would turn into a
    // huge one.
    litLamps = std::max(litLamps, 0);
    // `unit()` is at least 0 and below 1, so a share of 0 gives no parks and a share of 1 makes
    // every block except the depot a park.
    parkShare = std::clamp(parkShare, 0.0f, 1.0f);
    RoadNetwork net(checked);

    // Stops and depot come before any building: `buildBlock` skips the depot's block, and
    // `keepClear` steers trees and lamps by both. Each requested stop is moved to a kerb spot
    // chosen by the network, so the position in `busStops` is only a hint.
    stops_.clear();
    for (const Vec3& p : busStops) stops_.push_back(net.kerbSpotNear(p));
    depot_ = net.depotAt(depotPosition);
    haveDepot_ = true;

    buildGround(net);
    buildRoads(net);
    GameObject& blocks = group("Blocks", transform());
    for (int bz = 0; bz < checked.blocksZ; ++bz)
        for (int bx = 0; bx < checked.blocksX; ++bx) buildBlock(net, bx, bz, blocks.transform());
    buildDepot(net);
    buildStops(net);
    buildLamps(net);
}

// True means the point is too close to a shelter or the depot gate, so callers skip or move what
// they wanted to place. Height is ignored. The extra 9 m at the gate matches half of the 18 m
// opening in the depot wall: a radius of 5 keeps trees 14 m from the gate's centre.
bool TownBuilder::keepClear(const Vec3& p, float radius) const {
    for (const KerbSpot& s : stops_)
        if (glm::length(Vec3(p.x - s.shelter.x, 0, p.z - s.shelter.z)) < radius) return true;
    return haveDepot_ && glm::length(Vec3(p.x - depot_.gate.x, 0, p.z - depot_.gate.z)) < radius + 9;
}

void TownBuilder::buildGround(const RoadNetwork& net) {
    GameObject& g = group("Ground", transform());
    float half = net.layout().roadWidth * 0.5f;
    // `ex` and `ez` are the outer edges of the last roads. Doubling them for a plane centred on
    // the origin relies on the network being laid out evenly around the origin.
    float ex = net.roadX(net.junctionsX() - 1) + half;
    float ez = net.roadZ(net.junctionsZ() - 1) + half;
    float sx = 2 * (ex + 260), sz = 2 * (ez + 260);
    shape(g.transform(), "Grass", MeshKind::Plane, {0, 0, 0}, planeScale(sx, sz), kGrass);

    // The box is 1 m thick and centred at -0.5, so its top face lies exactly at y 0, level with
    // the grass. A thick box is harder to fall through than a flat plane.
    GameObject& solid = gameObject().scene().createObject("GroundCollider");
    solid.setActive(false);
    solid.transform().setParent(&g.transform(), false);
    solid.transform().setLocalPosition({0, -0.5f, 0});
    solid.transform().setLocalScale({sx, 1, sz});
    solid.addComponent<engine::BoxCollider>();
    solid.setActive(true);

    // Low hills round the horizon and a scatter of trees outside the ring road.
    Rng rng(static_cast<uint64_t>(seed), 7001, 11);
    float radius = std::max(ex, ez) + 190;
    for (int k = 0; k < 12; ++k) {
        // Twelve hills stand 30° apart, each shifted by up to 0.15 rad (about 9°) so that the ring
        // does not look regular. Their centres are sunk below the ground, which leaves only low
        // caps showing.
        float a = static_cast<float>(k) / 12.0f * 6.2831853f + rng.range(-0.15f, 0.15f);
        float size = rng.range(110, 170);
        Color c = scaled(Color{0.40f, 0.60f, 0.38f, 1}, rng.range(0.85f, 1.05f));
        shape(g.transform(), "Hill", MeshKind::Sphere, {std::sin(a) * radius, -size * 0.12f, std::cos(a) * radius},
              {size, size * rng.range(0.28f, 0.42f), size * rng.range(0.8f, 1.1f)}, c);
    }
    GameObject& woods = group("Woods", g.transform());
    for (int k = 0; k < 48; ++k) {
        float a = rng.range(0, 6.2831853f);
        float r = rng.range(18, 90);
        Vec3 dir{std::sin(a), 0, std::cos(a)};
        // Distance from the centre to the edge of the town rectangle along `dir`. With ex 200, ez
        // 150 and dir (0.6, 0, 0.8) the two candidates are 333 and 187.5, and the nearer one is
        // where the ray leaves. The 1e-3 floor avoids dividing by zero along an axis. Adding `r`
        // then puts each tree 18 to 90 m outside the roads.
        float edge = std::min(ex / std::max(std::abs(dir.x), 1e-3f), ez / std::max(std::abs(dir.z), 1e-3f));
        tree(woods.transform(), dir * (edge + r), rng, rng.range(1.0f, 1.6f));
    }
}

void TownBuilder::buildRoads(const RoadNetwork& net) {
    GameObject& roads = group("Roads", transform());
    float w = net.layout().roadWidth;
    for (const RoadLine& line : net.roads()) {
        Vec3 centre = (line.from + line.to) * 0.5f;
        // A line runs between junction centres, so one road width is added, half at each end, to
        // fill the corner junctions. Crossing roads overlap at the same height, which does not
        // show because they share one colour.
        float length = glm::length(line.to - line.from) + w;
        Vec3 scale = line.alongX ? planeScale(length, w) : planeScale(w, length);
        shape(roads.transform(), line.alongX ? "RoadEastWest" : "RoadNorthSouth", MeshKind::Plane,
              {centre.x, kRoadY, centre.z}, scale, kAsphalt);
    }
    if (laneMarkings) buildMarkings(net, roads.transform());
}

void TownBuilder::buildMarkings(const RoadNetwork& net, Transform& parent) {
    const TownLayout& l = net.layout();
    float half = l.roadWidth * 0.5f;
    GameObject& marks = group("Markings", parent);
    Transform& t = marks.transform();
    auto strip = [&](const char* name, const Vec3& centre, const Vec3& along, float length, float width, const Color& c) {
        Vec3 scale = along.x != 0 ? planeScale(length, width) : planeScale(width, length);
        shape(t, name, MeshKind::Plane, {centre.x, kMarkY, centre.z}, scale, c);
    };
    const float dash = 3, gap = 3;
    for (const RoadLine& line : net.roads()) {
        Vec3 along = line.alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
        Vec3 right = RoadNetwork::rightOf(along);
        int segments = line.alongX ? l.blocksX : l.blocksZ;
        for (int s = 0; s < segments; ++s) {
            Vec3 a = line.from + along * (static_cast<float>(s) * net.pitch());
            Vec3 b = a + along * net.pitch();
            Vec3 mid = (a + b) * 0.5f;
            float clear = l.blockSize - 2;
            // Counts the dashes that fit whole, with no gap after the last. For a 60 m block
            // `clear` is 58, so (58 + 3) / 6 gives 10 dashes covering 57 m. `first` is then -27
            // and the last centre +27, which leaves the row centred on the segment.
            int count = static_cast<int>((clear + gap) / (dash + gap));
            float first = -0.5f * (static_cast<float>(count) * (dash + gap) - gap) + dash * 0.5f;
            for (int lane = 0; lane < l.lanesPerDirection; ++lane) {
                for (float side : {-1.0f, 1.0f}) {
                    // Lane 0 is the centre line, where both sides have offset 0, so it is drawn
                    // once. Higher lanes are drawn on both sides: two lanes per direction give
                    // three rows, at minus one lane width, 0 and plus one lane width.
                    if (lane == 0 && side > 0) continue;
                    float offset = side * net.laneWidth() * static_cast<float>(lane);
                    for (int k = 0; k < count; ++k)
                        strip("Dash", mid + right * offset + along * (first + static_cast<float>(k) * (dash + gap)),
                              along, dash, lane == 0 ? 0.25f : 0.15f, kPaint);
                }
            }
            for (float side : {-1.0f, 1.0f})
                strip("EdgeLine", mid + right * (side * (half - 0.45f)), along, clear, 0.18f, kPaint);
            // Stop lines across the lanes that run into each end of the segment.
            strip("StopLine", b - along * (half + 1.2f) + right * (half * 0.5f), right, half - 0.3f, 0.45f, kPaint);
            // Traffic keeps right, so the lanes running into `a` lie on the opposite side from
            // those running into `b`. Passing `right` as the direction lays the strip across the
            // road. It sits 1.2 m before the junction's edge and spans one half of the road, less
            // 0.15 m at either end.
            strip("StopLine", a + along * (half + 1.2f) - right * (half * 0.5f), right, half - 0.3f, 0.45f, kPaint);
        }
    }
}

void TownBuilder::buildBlock(const RoadNetwork& net, int bx, int bz, Transform& parent) {
    // `buildDepot` fills this block with a yard at road level; a raised pavement here would block
    // the way in.
    if (bx == depot_.blockX && bz == depot_.blockZ) return;
    const TownLayout& l = net.layout();
    Vec3 c = net.blockCentre(bx, bz);
    GameObject& block = group("Block", parent);
    Transform& t = block.transform();
    // One solid slab covers the whole block, with its top at kerb height. The lawn is a plane laid
    // 1 cm above it, and everything built on the block starts from `kKerb`.
    shape(t, "Pavement", MeshKind::Box, {c.x, kKerb * 0.5f, c.z}, {l.blockSize, kKerb, l.blockSize}, kPavement, 0, 0, true);
    for (const Vec3& n : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
        kerbBevel(t, c + n * (l.blockSize * 0.5f), n, l.blockSize);
    float inner = l.blockSize - 2 * l.pavementWidth;
    shape(t, "Lawn", MeshKind::Plane, {c.x, kKerb + 0.01f, c.z}, planeScale(inner, inner), kLawn);

    // Each block has its own stream, so a change in how one block draws does not shift its
    // neighbours. Within a block the order of draws matters: an added draw changes everything that
    // follows it.
    Rng rng(static_cast<uint64_t>(seed), static_cast<uint64_t>(bx) + 1, static_cast<uint64_t>(bz) + 1);
    if (rng.unit() < parkShare)
        buildPark(net, bx, bz, rng, t);
    else
        buildBuildings(net, bx, bz, rng, t);

    // Street trees along the pavement, clear of the corners, lamps and stops.
    float half = l.blockSize * 0.5f;
    const Vec3 sides[4] = {{0, 0, -1}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    for (const Vec3& n : sides) {
        Vec3 along{-n.z, 0, n.x};
        for (float at : {-0.32f, 0.32f}) {
            Vec3 foot = c + n * (half - l.pavementWidth * 0.45f) + along * (at * l.blockSize);
            // Trees stand at 0.32 of the block size either side of the middle, which leaves the
            // middle to the lamps. For a 60 m block that is 19.2 m, while a lamp moved by
            // `buildLamps` goes to 15 m. A skipped tree also skips its draws, so a nearby stop can
            // change the later street trees but not the buildings, which were drawn earlier.
            if (keepClear(foot, 5)) continue;
            tree(t, {foot.x, kKerb, foot.z}, rng);
        }
    }
}

// Makes a solid ramp from the top of the kerb down to the road. It sets up its own object because
// `shape` can only turn about the vertical axis. `kerbFace` is the middle of the block's edge at
// ground level, and `outward` must be a horizontal unit vector.
void TownBuilder::kerbBevel(Transform& parent, const Vec3& kerbFace, const Vec3& outward, float length) {
    const float thickness = 0.3f;
    const float slope = std::atan2(kKerb, kKerbBevel);
    // Yaw that turns +X outward, then a tilt about the kerb line so that +Y leans out from the kerb.
    engine::Quat q = glm::angleAxis(std::atan2(-outward.z, outward.x), Vec3(0, 1, 0)) * glm::angleAxis(-slope, Vec3(0, 0, 1));
    Vec3 up = q * Vec3(0, 1, 0);
    // Middle of the sloping surface: half the bevel out and half the kerb up. The box centre then
    // lies half a thickness below it along the tilted `up`, so the upper face runs from the
    // pavement's edge down to the ground and the rest is buried.
    Vec3 top = kerbFace + outward * (kKerbBevel * 0.5f) + Vec3(0, kKerb * 0.5f, 0);
    GameObject& o = gameObject().scene().createObject("KerbBevel");
    o.setActive(false);
    Transform& t = o.transform();
    t.setParent(&parent, false);
    t.setLocalPosition(top - up * (thickness * 0.5f));
    t.setLocalRotation(q);
    // past the corners too, so a wheel cutting a corner meets a bevel on either side
    t.setLocalScale({std::hypot(kKerbBevel, kKerb), thickness, length + 2 * kKerbBevel});
    auto& s = o.addComponent<engine::Shape>();
    s.mesh = MeshKind::Box;
    s.color = kKerbStone;
    s.isStatic = true;
    o.addComponent<engine::BoxCollider>();
    o.setActive(true);
}

void TownBuilder::buildBuildings(const RoadNetwork& net, int bx, int bz, Rng& rng, Transform& parent) {
    const TownLayout& l = net.layout();
    Vec3 c = net.blockCentre(bx, bz);
    float inner = l.blockSize - 2 * l.pavementWidth;
    float lot = inner / 3;
    // Taller buildings towards the middle of the town.
    float cx = (static_cast<float>(bx) + 0.5f) / static_cast<float>(l.blocksX) - 0.5f;
    float cz = (static_cast<float>(bz) + 0.5f) / static_cast<float>(l.blocksZ) - 0.5f;
    // Depends on the distance from the town's middle, from 3 at the centre to 0 at the rim of a
    // large town. With five blocks, block 0 has cx -0.4 and gets round(0.6) = 1, block 1 gets 2
    // and block 2 gets 3. The larger of the two offsets counts, so equal heights form square
    // rings.
    int bonus = static_cast<int>(std::round(3 * (1 - 2 * std::max(std::abs(cx), std::abs(cz)))));
    for (int b = 0; b < 3; ++b)
        for (int a = 0; a < 3; ++a) {
            Vec3 lotCentre = c + Vec3((static_cast<float>(a) - 1) * lot, 0, (static_cast<float>(b) - 1) * lot);
            // The middle of the nine lots has no street side, so it becomes a courtyard with two
            // trees.
            if (a == 1 && b == 1) {
                tree(parent, {lotCentre.x - lot * 0.2f, kKerb, lotCentre.z}, rng, 1.2f);
                tree(parent, {lotCentre.x + lot * 0.25f, kKerb, lotCentre.z + lot * 0.15f}, rng);
                continue;
            }
            float w = lot * rng.range(0.68f, 0.9f);
            float d = lot * rng.range(0.68f, 0.9f);
            // The draws add 0 to 3 floors and take away 0 or 1, so a bonus of 3 gives 4 to 8
            // floors. The lower limit matters only at bonus 0, where the sum could drop to 1.
            int floors = std::max(2, 2 + rng.pick(4) + bonus - rng.pick(2));
            float h = static_cast<float>(floors) * kFloor + 0.6f;
            Vec3 p = lotCentre;
            // Moves a building in an outer lot against the lot's street side, so buildings of
            // different sizes still line up along the pavement and the spare room goes inwards. A
            // 12 m building in a 16 m lot moves 2 m.
            if (a != 1) p.x += (a == 0 ? -1.0f : 1.0f) * (lot - w) * 0.5f;
            if (b != 1) p.z += (b == 0 ? -1.0f : 1.0f) * (lot - d) * 0.5f;
            Color wall = scaled(kPastels[static_cast<size_t>(rng.pick(static_cast<int>(kPastels.size())))],
                                rng.range(0.92f, 1.02f));
            Color roof = rng.unit() < 0.35f ? Color{0.70f, 0.38f, 0.30f, 1} : scaled(wall, 0.62f);
            shape(parent, "Building", MeshKind::Box, {p.x, kKerb + h * 0.5f, p.z}, {w, h, d}, wall, 0, 0, true);
            shape(parent, "Roof", MeshKind::Box, {p.x, kKerb + h + 0.2f, p.z}, {w + 0.4f, 0.4f, d + 0.4f}, roof);
            if (rng.unit() < 0.3f)
                shape(parent, "RoofHut", MeshKind::Box,
                      {p.x + w * rng.range(-0.2f, 0.2f), kKerb + h + 1.1f, p.z + d * rng.range(-0.2f, 0.2f)},
                      {w * 0.28f, 1.4f, d * 0.28f}, Color{0.78f, 0.78f, 0.80f, 1});

            // Window bands on the side that faces the street.
            bool faceX = a != 1 && (b == 1 || rng.unit() < 0.5f);
            // Buildings in the middle of a side have one street front, while corner buildings have
            // two and draw one at random. `a` and `b` cannot both be 1 here, so the chosen
            // direction points away from the block's centre.
            Vec3 n = faceX ? Vec3(a == 0 ? -1.0f : 1.0f, 0, 0) : Vec3(0, 0, b == 0 ? -1.0f : 1.0f);
            float facade = faceX ? d : w;
            float depth = faceX ? w : d;
            // At most six rows are made, which limits the number of objects; floors above the
            // sixth have no windows.
            int bands = std::min(floors, 6);
            for (int k = 0; k < bands; ++k) {
                bool lit = night && rng.unit() < 0.6f;
                Color glass = night ? (lit ? kGlassLit : kGlassDark) : kGlassDay;
                // The band is 0.1 m thick and centred 0.04 m outside the wall, so it sinks 1 cm
                // into it and stands 9 cm proud. Flush with the wall it would flicker.
                Vec3 q = p + n * (depth * 0.5f + 0.04f);
                q.y = kKerb + 1.7f + kFloor * static_cast<float>(k);
                Vec3 size = faceX ? Vec3(0.1f, 1.2f, facade * 0.8f) : Vec3(facade * 0.8f, 1.2f, 0.1f);
                shape(parent, "Windows", MeshKind::Box, q, size, glass, lit ? 0.9f : 0);
            }
        }
}

void TownBuilder::buildPark(const RoadNetwork& net, int bx, int bz, Rng& rng, Transform& parent) {
    const TownLayout& l = net.layout();
    Vec3 c = net.blockCentre(bx, bz);
    float inner = l.blockSize - 2 * l.pavementWidth;
    float pond = inner * 0.36f;
    shape(parent, "Pond", MeshKind::Cylinder, {c.x, kKerb + 0.02f, c.z}, {pond, 0.02f, pond * 0.8f}, kWater);
    float cell = inner / 4;
    for (int b = 0; b < 4; ++b)
        for (int a = 0; a < 4; ++a) {
            Vec3 p = c + Vec3((static_cast<float>(a) - 1.5f) * cell + rng.range(-2, 2), 0,
                              (static_cast<float>(b) - 1.5f) * cell + rng.range(-2, 2));
            // Keeps trees out of the pond. With an inner width of 40 m the pond is 14.4 m long and
            // the limit 8.64 m, so the four middle cells, about 7.1 m out, are dropped unless
            // their random shift pushes them past it.
            if (glm::length(p - c) < pond * 0.6f) continue;
            tree(parent, {p.x, kKerb, p.z}, rng, rng.range(0.9f, 1.4f));
        }
}

// `foot` is the point on the ground, so on a block it must already include the kerb height. Each
// tree draws from the caller's stream for crown size, leaf colour and shade, in addition to what
// the caller draws for `size`.
void TownBuilder::tree(Transform& parent, const Vec3& foot, Rng& rng, float size) {
    float trunk = 2.2f * size;
    float crown = rng.range(3.0f, 4.0f) * size;
    Color leaves = scaled(rng.unit() < 0.5f ? Color{0.30f, 0.58f, 0.28f, 1} : Color{0.42f, 0.64f, 0.26f, 1},
                          rng.range(0.85f, 1.05f));
    GameObject& t = group("Tree", parent);
    // The cylinder mesh is two units tall, so its vertical scale is half the height. Using the
    // same number to raise the centre puts the base exactly on `foot`; the lamp post and the sign
    // pole do the same.
    shape(t.transform(), "Trunk", MeshKind::Cylinder, {foot.x, foot.y + trunk * 0.5f, foot.z},
          {0.35f * size, trunk * 0.5f, 0.35f * size}, kTrunk);
    shape(t.transform(), "Crown", MeshKind::Sphere, {foot.x, foot.y + trunk + crown * 0.35f, foot.z},
          {crown, crown * 1.1f, crown}, leaves);
}

// Everything is placed from the block's centre with `out`, towards the gate, and `side`, along the
// front, so one description serves all four directions. This needs `out` to lie along X or Z,
// because `box` only swaps sizes and does not turn anything.
void TownBuilder::buildDepot(const RoadNetwork& net) {
    const TownLayout& l = net.layout();
    const Depot& d = depot_;
    Vec3 c = net.blockCentre(d.blockX, d.blockZ);
    Vec3 out = d.outward;
    Vec3 side{-out.z, 0, out.x};
    float half = l.blockSize * 0.5f;
    GameObject& depot = group("Depot", transform());
    Transform& t = depot.transform();
    // Sizes of boxes that lie along `side` (first) and along `out` (second).
    auto box = [&](float alongSide, float height, float alongOut) {
        return out.x != 0 ? Vec3(alongOut, height, alongSide) : Vec3(alongSide, height, alongOut);
    };
    shape(t, "Yard", MeshKind::Plane, {c.x, kRoadY + 0.005f, c.z}, planeScale(l.blockSize, l.blockSize), kYard);

    float shedWidth = std::min(l.blockSize - 10, 44.0f);
    float shedDepth = std::min(16.0f, half * 0.5f);
    // Puts the shed at the back, 4 m from the block's edge. For a 60 m block it is 15 m deep and
    // its centre lies 18.5 m behind the block's centre. The size limits above keep it inside
    // smaller blocks.
    Vec3 shed = c - out * (half - 4 - shedDepth * 0.5f);
    shape(t, "DepotShed", MeshKind::Box, {shed.x, 4, shed.z}, box(shedWidth, 8, shedDepth),
          Color{0.86f, 0.80f, 0.66f, 1}, 0, 0, true);
    shape(t, "DepotRoof", MeshKind::Box, {shed.x, 8.25f, shed.z}, box(shedWidth + 1, 0.5f, shedDepth + 1),
          Color{0.62f, 0.30f, 0.26f, 1});
    Vec3 front = shed + out * (shedDepth * 0.5f + 0.05f);
    for (int k = -1; k <= 1; ++k) {
        // A 44 m shed gets three doors 11 m wide with centres 13.75 m apart, which leaves 2.75 m
        // of wall between them.
        Vec3 door = front + side * (static_cast<float>(k) * shedWidth / 3.2f);
        shape(t, "DepotDoor", MeshKind::Box, {door.x, 3, door.z}, box(shedWidth / 4, 6, 0.1f),
              Color{0.20f, 0.21f, 0.24f, 1});
        // An eighth of the shed's width is half a door, so each line runs out from a door's edge.
        // It is 14 m long and centred 8 m ahead, so it starts 1 m from the door.
        Vec3 bay = door + out * 8.0f + side * (shedWidth / 8);
        shape(t, "BayLine", MeshKind::Plane, {bay.x, kMarkY, bay.z}, out.x != 0 ? planeScale(14, 0.2f) : planeScale(0.2f, 14),
              kPaint);
    }
    Vec3 sign = front + out * 0.1f;
    shape(t, "DepotSign", MeshKind::Box, {sign.x, 7, sign.z}, box(shedWidth * 0.4f, 1.2f, 0.15f), kSign, night ? 0.8f : 0);

    // A low wall round the yard with the gate left open.
    float inset = half - 1;
    float gap = 18;
    Color wall{0.58f, 0.58f, 0.62f, 1};
    Vec3 back = c - out * inset;
    shape(t, "Wall", MeshKind::Box, {back.x, 0.6f, back.z}, box(2 * inset, 1.2f, 0.3f), wall, 0, 0, true);
    for (float s : {-1.0f, 1.0f}) {
        Vec3 flank = c + side * (s * inset);
        shape(t, "Wall", MeshKind::Box, {flank.x, 0.6f, flank.z}, box(0.3f, 1.2f, 2 * inset), wall, 0, 0, true);
        // Length of the front wall on each side of the gate. For a 60 m block `inset` is 29, so
        // each piece is 20 m long and centred 19 m from the middle, running from the gate's edge
        // at 9 m to the side wall at 29 m.
        float piece = inset - gap * 0.5f;
        Vec3 frontWall = c + out * inset + side * (s * (gap * 0.5f + piece * 0.5f));
        shape(t, "Wall", MeshKind::Box, {frontWall.x, 0.6f, frontWall.z}, box(piece, 1.2f, 0.3f), wall, 0, 0, true);
    }
    // The office stands in a front corner behind the wall. With the same 60 m block it covers 17.5
    // to 26.5 m along the front, well clear of the gate opening.
    Vec3 office = c + out * (inset - 6) + side * (inset - 7);
    shape(t, "DepotOffice", MeshKind::Box, {office.x, 2, office.z}, box(9, 4, 6), kPastels[3], 0, 0, true);
    shape(t, "DepotOfficeRoof", MeshKind::Box, {office.x, 4.15f, office.z}, box(9.4f, 0.3f, 6.4f), scaled(kPastels[3], 0.6f));
}

void TownBuilder::buildStops(const RoadNetwork& net) {
    if (stops_.empty()) return;
    const TownLayout& l = net.layout();
    GameObject& stops = group("BusStops", transform());
    for (const KerbSpot& s : stops_) {
        int bx = 0, bz = 0;
        // A stop on the outer side of a ring road lies in no block, and the depot's block has no
        // raised pavement. In both cases the shelter stands at ground level instead of 0.15 m up.
        bool onPavement = net.blockAt(s.shelter, bx, bz) && !(bx == depot_.blockX && bz == depot_.blockZ);
        float base = onPavement ? kKerb : 0;
        GameObject& stop = group("BusStop", stops.transform());
        Transform& t = stop.transform();
        t.setLocalPosition({s.shelter.x, base, s.shelter.z});
        // `kerbNormal` points from the road to the pavement, so its opposite turns the shelter's
        // local +Z towards the road. That is why the back panel has a negative z and the sign pole
        // a positive one.
        t.setLocalEulerAngles({0, RoadNetwork::headingOf(-s.kerbNormal), 0});
        Color frame{0.30f, 0.34f, 0.40f, 1};
        Color glass{0.62f, 0.78f, 0.86f, 1};
        shape(t, "ShelterBack", MeshKind::Box, {0, 1.25f, -0.7f}, {3.6f, 2.3f, 0.08f}, glass);
        for (float x : {-1.8f, 1.8f}) shape(t, "ShelterSide", MeshKind::Box, {x, 1.25f, -0.1f}, {0.08f, 2.3f, 1.3f}, glass);
        shape(t, "ShelterRoof", MeshKind::Box, {0, 2.45f, -0.15f}, {4.0f, 0.14f, 1.8f}, frame);
        shape(t, "Bench", MeshKind::Box, {0, 0.5f, -0.4f}, {2.6f, 0.1f, 0.45f}, Color{0.55f, 0.38f, 0.25f, 1});
        shape(t, "SignPole", MeshKind::Cylinder, {2.5f, 1.4f, 0.5f}, {0.1f, 1.4f, 0.1f}, kPost);
        shape(t, "Sign", MeshKind::Box, {2.5f, 2.7f, 0.5f}, {0.7f, 0.55f, 0.06f}, kSign, night ? 0.8f : 0);

        // One box stands in for the shelter's panels, roof and bench. It reaches from the base to
        // 2.5 m, and the sign pole at x 2.5 stays outside it.
        GameObject& solid = gameObject().scene().createObject("ShelterCollider");
        solid.setActive(false);
        solid.transform().setParent(&t, false);
        solid.transform().setLocalPosition({0, 1.25f, -0.2f});
        solid.transform().setLocalScale({4.0f, 2.5f, 1.6f});
        solid.addComponent<engine::BoxCollider>();
        solid.setActive(true);

        // Bus-stop paint along the kerb where the bus pulls in.
        Vec3 kerbLine = s.stopPoint + s.kerbNormal * (l.roadWidth * 0.5f - net.laneOffset(net.outerLane()) - 0.35f);
        Vec3 along = s.forward;
        Vec3 scale = along.x != 0 ? planeScale(16, 0.3f) : planeScale(0.3f, 16);
        // Parented to the common group, not to this stop, because its position is in town
        // coordinates and the stop's group has been moved and turned. The strip's centre lies 0.35
        // m inside the kerb: with a half width of 7 m and an outer lane at 5.25 m, that is 1.4 m
        // from the stop point.
        shape(stops.transform(), "StopPaint", MeshKind::Plane, {kerbLine.x, kMarkY, kerbLine.z}, scale, kBusPaint);
    }
}

// `towardRoad` must be a unit vector along X or Z, since the arm and head only swap their sizes to
// follow it. The arm is 1.6 m long and centred 0.8 m out, so it starts at the post and carries the
// head near its tip.
void TownBuilder::lamp(Transform& parent, const Vec3& foot, const Vec3& towardRoad) {
    GameObject& lamp = group("Lamp", parent);
    Transform& t = lamp.transform();
    shape(t, "Post", MeshKind::Cylinder, {foot.x, foot.y + 3, foot.z}, {0.18f, 3, 0.18f}, kPost);
    Vec3 arm = foot + towardRoad * 0.8f;
    Vec3 armSize = towardRoad.x != 0 ? Vec3(1.6f, 0.12f, 0.12f) : Vec3(0.12f, 0.12f, 1.6f);
    shape(t, "Arm", MeshKind::Box, {arm.x, foot.y + 5.95f, arm.z}, armSize, kPost);
    Vec3 head = foot + towardRoad * 1.5f;
    Vec3 headSize = towardRoad.x != 0 ? Vec3(0.7f, 0.22f, 0.4f) : Vec3(0.4f, 0.22f, 0.7f);
    shape(t, "LampHead", MeshKind::Box, {head.x, foot.y + 5.8f, head.z}, headSize, night ? kLampNight : kLampDay,
          night ? 1.0f : 0);
    Lamp entry;
    // Stored in world space because `lateUpdate` compares it with the camera's world position,
    // while the shapes use local coordinates.
    entry.position = transform().transformPoint({head.x, foot.y + 5.5f, head.z});
    if (night) {
        // A soft pool under every lamp, for the many that carry no live light.
        shape(t, "LightPool", MeshKind::Cylinder, {head.x, kPoolY, head.z}, {9, 0.004f, 9}, kPool, 1);
        // The brighter core sits 4 mm above the wide pool so that it shows on top, and both stay
        // below the paint. The height ignores `foot.y` because the head hangs over the road; the
        // part of the pool that reaches under a pavement is hidden by the slab.
        shape(t, "LightPool", MeshKind::Cylinder, {head.x, kPoolY + 0.004f, head.z}, {5, 0.004f, 5}, kPoolCore, 1);
        GameObject& glow = gameObject().scene().createObject("LampLight");
        glow.setActive(false);
        glow.transform().setParent(&t, false);
        glow.transform().setLocalPosition({head.x, foot.y + 5.5f, head.z});
        auto& light = glow.addComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.color = {1.0f, 0.84f, 0.6f, 1};
        light.intensity = 1.6f;
        light.range = 17;
        // Starts switched off, and `lateUpdate` chooses which lights come on. Otherwise every lamp
        // in the town would be live until the first update.
        light.setEnabled(false);
        glow.setActive(true);
        entry.light = &light;
    }
    lamps_.push_back(entry);
}

void TownBuilder::buildLamps(const RoadNetwork& net) {
    const TownLayout& l = net.layout();
    float half = l.roadWidth * 0.5f;
    GameObject& lamps = group("Lamps", transform());
    for (const RoadLine& line : net.roads()) {
        Vec3 along = line.alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
        Vec3 right = RoadNetwork::rightOf(along);
        int segments = line.alongX ? l.blocksX : l.blocksZ;
        // Roads along X are numbered across Z, so their highest index is `blocksZ`, one more road
        // than there are blocks, and the other way round.
        int last = line.alongX ? l.blocksZ : l.blocksX;
        for (int s = 0; s < segments; ++s) {
            // Ring roads keep their lamps on the town side; inner roads alternate.
            float side = line.index == 0 ? (line.alongX ? -1.0f : 1.0f)
                         : line.index == last ? (line.alongX ? 1.0f : -1.0f)
                                              : ((line.index + s) % 2 ? 1.0f : -1.0f);
            Vec3 n = right * side;
            Vec3 mid = line.from + along * ((static_cast<float>(s) + 0.5f) * net.pitch());
            Vec3 foot = mid + n * (half + 0.6f);
            // A lamp too near a stop or the gate moves a quarter of a block along the road, 15 m
            // for a 60 m block. If that place is taken too, the segment goes without a lamp.
            if (keepClear(foot, 6)) foot += along * (l.blockSize * 0.25f);
            if (keepClear(foot, 6)) continue;
            int bx = 0, bz = 0;
            bool pavement = net.blockAt(foot, bx, bz) && !(bx == depot_.blockX && bz == depot_.blockZ);
            lamp(lamps.transform(), {foot.x, pavement ? kKerb : 0, foot.z}, -n);
        }
    }
    // Two more lighting the depot yard.
    Vec3 c = net.blockCentre(depot_.blockX, depot_.blockZ);
    Vec3 side{-depot_.outward.z, 0, depot_.outward.x};
    for (float s : {-1.0f, 1.0f}) {
        // These stand 3 m inside the block's side edges, within the yard wall, and face each other
        // across the yard. They are placed without a `keepClear` test.
        Vec3 foot = c + side * (s * (l.blockSize * 0.5f - 3)) + depot_.outward * 4.0f;
        lamp(lamps.transform(), foot, -side * s);
    }
}

// Runs every frame because the camera moves and live lights are limited to `litLamps`; the other
// lamps rely on their glowing heads and pools. By day it returns at once, as the lamps then have
// no light. Without a main camera, distances are measured from the town itself.
void TownBuilder::lateUpdate() {
    if (!night || lamps_.empty()) return;
    const engine::Camera* camera = engine::GraphicsWorld::of(gameObject().runtime()).mainCamera();
    Vec3 eye = camera ? camera->transform().position() : transform().position();
    litOrder_.resize(lamps_.size());
    for (std::size_t k = 0; k < lamps_.size(); ++k) litOrder_[k] = static_cast<int>(k);
    // Squared distance gives the same order without a square root, and height is left out so that
    // raising the camera does not change the choice.
    auto distance = [&](int k) {
        Vec3 d = lamps_[static_cast<size_t>(k)].position - eye;
        return d.x * d.x + d.z * d.z;
    };
    // The count is capped at the number of lamps, since `partial_sort` must not be given a middle
    // past the end. At 0 nothing is wanted and every light goes out.
    auto lit = static_cast<std::size_t>(std::min<int>(litLamps, static_cast<int>(lamps_.size())));
    // Only the nearest `lit` entries need sorting. Equal distances fall back to the lower index;
    // without that fixed order, lamps equally far away could swap places and flicker.
    std::partial_sort(litOrder_.begin(), litOrder_.begin() + static_cast<std::ptrdiff_t>(lit), litOrder_.end(),
                      [&](int a, int b) { return distance(a) < distance(b) || (distance(a) == distance(b) && a < b); });
    std::vector<bool> want(lamps_.size(), false);
    for (std::size_t k = 0; k < lit; ++k) want[static_cast<size_t>(litOrder_[k])] = true;
    // Touches only lights whose state has to change, and passes over a lamp whose light no longer
    // exists.
    for (std::size_t k = 0; k < lamps_.size(); ++k)
        if (engine::Light* light = lamps_[k].light.get(); light && light->enabled() != want[k]) light->setEnabled(want[k]);
}

} // namespace game
