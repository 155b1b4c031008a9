#include "tests/game/level/gameplay_fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/vehicle/path_follower.h"
#include "game/level/LevelController.h"
#include "game/world/DrivingRoute.h"

namespace game::testing {
namespace {

// What a level asks of the driver, read from the level's objects in the shipped scene.
struct LevelFigures {
    std::string name;
    float metres = 0; // along the route from the start to the level's end
    int turns = 0;
    int stops = 0;
    int belts = 0;
    int gates = 0;
    int traffic = 0;
    float bayWidth = 0; // the tightest bay the bus must enter (career)
    float bayLength = 0;
    float opponentSpeed = 0; // racing
    engine::Vec3 start{};
    std::string objective;
};

engine::Vec3 flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

// The town's roads run along the axes, so a route's taxicab length is the length of its lanes
// whether the route takes a corner sharp or on the autopilot's curve.
float taxicab(engine::Vec3 a, engine::Vec3 b) { return std::abs(b.x - a.x) + std::abs(b.z - a.z); }

// Metres along the route to the point of it nearest `at`.
float metresTo(const std::vector<engine::Vec3>& p, engine::Vec3 at) {
    float best = 1e9f, metres = 0, run = 0;
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        engine::Vec3 a = flat(p[k]), b = flat(p[k + 1]), ab = b - a;
        float t = std::clamp(glm::dot(flat(at) - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        float off = glm::length(flat(at) - (a + ab * t));
        if (off < best) best = off, metres = run + taxicab(a, b) * t;
        run += taxicab(a, b);
    }
    return metres;
}

// A turn is counted once the heading has swung this far from the last counted one: a square
// corner swings 90°, and the autopilot's curve through a left turn swings in steps of under 45°.
constexpr float kTurnSwing = 60.0f;

int turnsOf(const std::vector<engine::Vec3>& p) {
    int turns = 0;
    engine::Vec3 heading{};
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        engine::Vec3 d = flat(p[k + 1] - p[k]);
        if (glm::length(d) < 1e-3f) continue;
        d = glm::normalize(d);
        if (k == 0) heading = d;
        else if (glm::dot(heading, d) < std::cos(glm::radians(kTurnSwing))) ++turns, heading = d;
    }
    return turns;
}

LevelFigures figuresOf(engine::GameObject& level, const std::string& name) {
    LevelFigures f;
    f.name = name;
    f.bayWidth = f.bayLength = 1e9f;
    auto* controller = level.getComponent<LevelController>();
    if (controller) {
        if (!controller->objective.empty()) f.objective = controller->objective[0];
        if (controller->Startposition) f.start = controller->Startposition->position();
    }
    const std::vector<engine::Vec3>* route = nullptr;
    engine::Vec3 end{};
    for (engine::Transform* child : level.transform().children()) {
        engine::GameObject& o = child->gameObject();
        if (auto* r = o.getComponent<DrivingRoute>()) route = &r->points;
        const std::string& n = o.name();
        bool stop = n.rfind("BusStop", 0) == 0;
        if (stop) ++f.stops;
        if (stop || n == "FinishBay")
            if (auto* box = o.getComponent<engine::BoxCollider>()) {
                f.bayWidth = std::min(f.bayWidth, box->size().x);
                f.bayLength = std::min(f.bayLength, box->size().z);
            }
        // where the level ends: the finish bay, the line after the last stop, the race's line
        if (n == "FinishBay" || n == "StopFinish" || n == "RaceFinish") end = o.transform().position();
        if (o.compareTag("SeatBeltCheck")) ++f.belts;
        if (o.compareTag("gate")) ++f.gates;
        if (o.compareTag("traffic")) ++f.traffic;
        if (n == "Opponent")
            if (auto* follower = o.getComponent<engine::PathFollower>()) f.opponentSpeed = follower->speed;
    }
    if (route && route->size() >= 2) {
        f.metres = metresTo(*route, end);
        f.turns = turnsOf(*route);
    }
    return f;
}

struct Mode {
    const char* group;
    const char* heading; // of the mode's table in the design notes
    bool career;
};
const Mode kModes[] = {{"DayLevels", "Career by day", true},
                       {"NightLevels", "Career by night", true},
                       {"RacingLevels", "Racing", false}};

// The rows of one mode's table in tools/levels.md, each a map from column to cell.
using DesignRow = std::map<std::string, std::string>;

std::vector<DesignRow> designOf(const Mode& mode) {
    std::ifstream in(COACHLINE_SOURCE_DIR "/tools/levels.md");
    std::vector<DesignRow> rows;
    std::vector<std::string> header;
    bool inMode = false;
    auto cellsOf = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream s(line.substr(1));
        for (std::string cell; std::getline(s, cell, '|');) {
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            cells.push_back(cell);
        }
        return cells;
    };
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) {
            inMode = line.substr(3) == mode.heading;
            header.clear();
            continue;
        }
        if (!inMode || line.empty() || line[0] != '|') continue;
        std::vector<std::string> cells = cellsOf(line);
        if (header.empty()) header = cells;
        else if (cells[0].find_first_not_of("-: ") != std::string::npos) {
            DesignRow row;
            for (size_t k = 0; k < header.size() && k < cells.size(); ++k) row[header[k]] = cells[k];
            rows.push_back(row);
        }
    }
    return rows;
}

class LevelDesignTest : public GameplayTest {
protected:
    std::vector<LevelFigures> levelsOf(const Mode& mode) {
        std::vector<LevelFigures> out;
        for (int n = 1; n <= 11; ++n) {
            std::string path = std::string(mode.group) + "/Level" + std::to_string(n);
            out.push_back(figuresOf(object(path), path));
        }
        return out;
    }
    std::vector<LevelFigures> allLevels() {
        std::vector<LevelFigures> out;
        for (const Mode& mode : kModes)
            for (const LevelFigures& f : levelsOf(mode)) out.push_back(f);
        return out;
    }
};

// Through the eleven levels of each mode no measure of difficulty falls from one level to the
// next (a bay stays or tightens), and level 11 asks clearly more than level 1.
TEST_F(LevelDesignTest, DifficultyRisesThroughEveryMode) {
    open("1,1,1");
    struct Measure {
        const char* what;
        std::function<float(const LevelFigures&)> value;
        bool grows; // false: shrinks
        bool careerOnly;
        bool racingOnly;
    };
    const Measure measures[] = {
        {"route length (m)", [](const LevelFigures& f) { return f.metres; }, true, false, false},
        {"turns", [](const LevelFigures& f) { return float(f.turns); }, true, false, false},
        {"bus stops", [](const LevelFigures& f) { return float(f.stops); }, true, true, false},
        {"seat-belt checks", [](const LevelFigures& f) { return float(f.belts); }, true, false, false},
        {"gates", [](const LevelFigures& f) { return float(f.gates); }, true, false, false},
        {"traffic cars", [](const LevelFigures& f) { return float(f.traffic); }, true, false, false},
        {"bay width (m)", [](const LevelFigures& f) { return f.bayWidth; }, false, true, false},
        {"bay length (m)", [](const LevelFigures& f) { return f.bayLength; }, false, true, false},
        {"opponent speed (m/s)", [](const LevelFigures& f) { return f.opponentSpeed; }, true, false, true},
    };
    for (const Mode& mode : kModes) {
        std::vector<LevelFigures> levels = levelsOf(mode);
        for (const Measure& m : measures) {
            if ((m.careerOnly && !mode.career) || (m.racingOnly && mode.career)) continue;
            SCOPED_TRACE(std::string(mode.group) + ": " + m.what);
            for (size_t k = 1; k < levels.size(); ++k) {
                float before = m.value(levels[k - 1]), now = m.value(levels[k]);
                if (m.grows) EXPECT_GE(now, before) << levels[k].name << " asks less than the level before it";
                else EXPECT_LE(now, before) << levels[k].name << " is looser than the level before it";
            }
            float first = m.value(levels.front()), last = m.value(levels.back());
            if (m.grows) EXPECT_GT(last, first) << "level 11 asks no more than level 1";
            else EXPECT_LT(last, first) << "level 11 is no tighter than level 1";
        }
    }
}

// Every level has a turn to brake and steer for, and level 1 of each mode is a gentle start: a
// short drive with a turn or two and next to no traffic.
TEST_F(LevelDesignTest, EveryLevelTurnsAndTheFirstOfEachModeIsShortAndQuiet) {
    open("1,1,1");
    for (const LevelFigures& level : allLevels()) EXPECT_GE(level.turns, 1) << level.name << " never turns";
    for (const Mode& mode : kModes) {
        LevelFigures first = levelsOf(mode).front();
        SCOPED_TRACE(first.name);
        EXPECT_LE(first.turns, 2);
        EXPECT_LE(first.traffic, 1);
        EXPECT_LT(first.metres, 400.0f);
    }
}

// A level starts 30 m past a junction, so two starts on different roads lie over 40 m apart;
// closer, the two start on the same stretch of road and the player sees the same street.
constexpr float kStartsApart = 40.0f;

// No two of the 33 levels start on the same street or give the same objective, in one mode or
// across modes: a player who switches mode starts somewhere new.
TEST_F(LevelDesignTest, EveryLevelHasItsOwnStartAndObjective) {
    open("1,1,1");
    std::vector<LevelFigures> levels = allLevels();
    for (size_t a = 0; a < levels.size(); ++a) {
        EXPECT_FALSE(levels[a].objective.empty()) << levels[a].name << " has no objective";
        for (size_t b = a + 1; b < levels.size(); ++b) {
            EXPECT_GT(glm::length(flat(levels[a].start - levels[b].start)), kStartsApart)
                << levels[a].name << " and " << levels[b].name << " start on the same street";
            EXPECT_NE(levels[a].objective, levels[b].objective) << levels[a].name << " and " << levels[b].name;
        }
    }
}

// The grid of tools/levels.md: junction (i, j) at x, z = (i - 2.5) * 80 m, the bus starting 30 m
// past the first junction of its route, in the lane 3 m right of the centre line.
constexpr float kPitch = 80.0f, kStartIn = 30.0f, kLane = 3.0f;
// The table gives metres to the nearest ten.
constexpr float kMetresRounding = 10.0f;

engine::Vec3 designStart(const std::string& route) {
    std::stringstream s(route);
    int i0, j0, i1, j1;
    char comma;
    s >> i0 >> comma >> j0 >> i1 >> comma >> j1;
    engine::Vec3 first{(i0 - 2.5f) * kPitch, 0, (j0 - 2.5f) * kPitch}, second{(i1 - 2.5f) * kPitch, 0, (j1 - 2.5f) * kPitch};
    engine::Vec3 ahead = glm::normalize(second - first), right{ahead.z, 0, -ahead.x};
    return first + ahead * kStartIn + right * kLane;
}

// The shipped scene is the one the generator writes from the design table: a row edited and not
// laid out again (or the scene edited by hand) shows here.
TEST_F(LevelDesignTest, TheSceneIsLaidOutFromTheDesignTable) {
    open("1,1,1");
    for (const Mode& mode : kModes) {
        std::vector<DesignRow> rows = designOf(mode);
        std::vector<LevelFigures> levels = levelsOf(mode);
        ASSERT_EQ(rows.size(), levels.size()) << mode.heading << " rows in tools/levels.md";
        for (size_t k = 0; k < rows.size(); ++k) {
            DesignRow& row = rows[k];
            const LevelFigures& f = levels[k];
            SCOPED_TRACE(f.name + " (row " + row["level"] + ")");
            EXPECT_EQ(row["level"], std::to_string(k + 1));
            EXPECT_EQ(f.objective, row["objective"]);
            EXPECT_LT(glm::length(flat(f.start) - designStart(row["route"])), 0.5f) << "route " << row["route"];
            EXPECT_EQ(f.turns, std::stoi(row["turns"]));
            EXPECT_NEAR(f.metres, std::stof(row["metres"]), kMetresRounding);
            EXPECT_EQ(f.belts, std::stoi(row["belts"]));
            EXPECT_EQ(f.gates, std::stoi(row["gates"]));
            EXPECT_EQ(f.traffic, std::stoi(row["traffic"]));
            if (mode.career) {
                const std::string& end = row["end"];
                int stops = end.rfind("finish", 0) == 0 ? 0 : int(std::count(end.begin(), end.end(), ',')) + 1;
                EXPECT_EQ(f.stops, stops) << "end " << end;
                std::string bay = row["bay"];
                EXPECT_FLOAT_EQ(f.bayWidth, std::stof(bay.substr(0, bay.find('x'))));
                EXPECT_FLOAT_EQ(f.bayLength, std::stof(bay.substr(bay.find('x') + 1)));
            } else {
                EXPECT_FLOAT_EQ(f.opponentSpeed, std::stof(row["opponent"]));
            }
        }
    }
}

} // namespace
} // namespace game::testing
