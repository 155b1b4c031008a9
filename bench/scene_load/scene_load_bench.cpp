// Loading generated scene files of 10,000 and 20,000 objects against a plain JSON parse of the same
// text. Goals: the load (read, parse, build, resolve references) takes at most 1.3 times the parse,
// and twice the objects take at most 2.1 times as long (the load grows linearly with the file);
// `BM_LoadGrowth` reports both against their goals.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/scene_io/asset_library.h"
#include "engine/scene_io/core_components.h"
#include "engine/scene_io/scene_reader.h"

namespace {

using namespace engine;

class Mover : public Component {
public:
    float speed = 0;
    int lane = 0;
    Vec3 target{0, 0, 0};
    std::string label;
    Ref<GameObject> next;
    static void reflect(Reflector<Mover>& r) {
        r.field("speed", &Mover::speed)
            .field("lane", &Mover::lane)
            .field("target", &Mover::target)
            .field("label", &Mover::label)
            .field("next", &Mover::next);
    }
};

class Lamp : public Component {
public:
    Color tint;
    bool lit = false;
    std::vector<int> ids;
    Ref<Mover> leader;
    static void reflect(Reflector<Lamp>& r) {
        r.field("tint", &Lamp::tint).field("lit", &Lamp::lit).field("ids", &Lamp::ids).field("leader", &Lamp::leader);
    }
};

// Groups of ten: a parent with nine children; every object refers to the one before it.
std::string sceneText(int count) {
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json* group = nullptr;
    for (int i = 0; i < count; ++i) {
        nlohmann::json o;
        o["id"] = "o" + std::to_string(i);
        o["name"] = "Object" + std::to_string(i);
        o["transform"] = {{"position", {i * 0.5, 0, -i * 0.25}}, {"rotation", {0, i % 360, 0}}};
        std::string prev = "o" + std::to_string(i == 0 ? 0 : i - 1);
        o["components"] = {
            {{"type", "Mover"},
             {"fields", {{"speed", 1.5 + i}, {"lane", i % 4}, {"target", {1, 2, 3}}, {"label", "mover"}, {"next", {{"ref", prev}}}}}},
            {{"type", "Lamp"},
             {"fields", {{"tint", "#ffcc00"}, {"lit", i % 2 == 0}, {"ids", {i, i + 1, i + 2}}, {"leader", {{"ref", prev}}}}}}};
        if (i % 10 == 0) {
            o["children"] = nlohmann::json::array();
            objects.push_back(std::move(o));
            group = &objects.back()["children"];
        } else {
            group->push_back(std::move(o));
        }
    }
    return nlohmann::json{{"objects", objects}}.dump(1);
}

// One scene file per object count, written once into a temp assets folder.
struct Fixture {
    std::filesystem::path dir;
    std::map<int, std::string> texts;
    Fixture() {
        registerCoreComponents();
        ComponentRegistry::instance().add<Mover>("Mover");
        ComponentRegistry::instance().add<Lamp>("Lamp");
        dir = std::filesystem::temp_directory_path() / ("coachline-bench-scene-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "scenes");
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::string file(int count) { return "scenes/big" + std::to_string(count) + ".json"; }
    const std::string& text(int count) {
        auto it = texts.find(count);
        if (it != texts.end()) return it->second;
        std::string& t = texts[count] = sceneText(count);
        std::ofstream(dir / file(count), std::ios::binary) << t;
        return t;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ParseJson(benchmark::State& state) {
    const std::string& text = fixture().text(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseJson)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state) {
    Fixture& f = fixture();
    const int count = static_cast<int>(state.range(0));
    const std::string& text = f.text(count);
    Runtime rt;
    SceneReader reader(f.dir, rt.service<AssetLibrary>());
    for (auto _ : state) {
        auto scene = std::make_unique<Scene>(rt, "big", -1);
        std::vector<std::string> problems;
        bool ok = reader.readScene(*scene, Fixture::file(count), problems);
        if (!ok || scene->objects().size() != static_cast<size_t>(count)) {
            state.SkipWithError(problems.empty() ? "wrong object count" : problems.front().c_str());
            break;
        }
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadScene)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

constexpr double kGoalVsParse = 1.3; // building the objects costs under a third of parsing the text
constexpr double kGoalVsHalf = 2.1;  // linear in the file, with a little room for the caches

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each of fifteen iterations loads and parses 10,000 objects, then 20,000, so that every figure of the ratios
// sees the same load on a shared machine: `vs_parse` is the 20,000-object load over its parse,
// `vs_half_the_objects` the 20,000-object load over the 10,000-object load (medians), each against
// its `goal_`. Each timed load follows an untimed one of the same file, as a level loaded again
// does, so that neither size pays for growing the heap the other one left.
void BM_LoadGrowth(benchmark::State& state) {
    Fixture& f = fixture();
    Runtime rt;
    SceneReader reader(f.dir, rt.service<AssetLibrary>());
    auto ms = [](auto&& work) {
        auto began = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    };
    std::vector<double> parse[2], load[2];
    for (auto _ : state) {
        double spent = 0;
        for (int k = 0; k < 2; ++k) {
            const int count = 10000 * (k + 1);
            const std::string& text = f.text(count);
            std::vector<std::string> problems;
            for (bool timed : {false, true}) {
                auto scene = std::make_unique<Scene>(rt, "big", -1);
                double took = ms([&] { reader.readScene(*scene, Fixture::file(count), problems); });
                if (!problems.empty() || scene->objects().size() != static_cast<size_t>(count))
                    return state.SkipWithError(problems.empty() ? "wrong object count" : problems.front().c_str());
                if (timed) load[k].push_back(took);
            }
            parse[k].push_back(ms([&] { benchmark::DoNotOptimize(nlohmann::json::parse(text)); }));
            spent += parse[k].back() + load[k].back();
        }
        state.SetIterationTime(spent * 1e-3);
    }
    double vsParse = median(load[1]) / median(parse[1]);
    double vsHalf = median(load[1]) / median(load[0]);
    state.counters["load_ms_10k"] = median(load[0]);
    state.counters["load_ms_20k"] = median(load[1]);
    state.counters["vs_parse"] = vsParse;
    state.counters["goal_vs_parse"] = kGoalVsParse;
    state.counters["vs_half_the_objects"] = vsHalf;
    // the fastest of each, the figure least moved by whatever else the machine runs
    state.counters["best_vs_half"] = *std::min_element(load[1].begin(), load[1].end()) / *std::min_element(load[0].begin(), load[0].end());
    state.counters["goal_vs_half"] = kGoalVsHalf;
    state.counters["meets_goal"] = vsParse <= kGoalVsParse && vsHalf <= kGoalVsHalf;
}
BENCHMARK(BM_LoadGrowth)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
