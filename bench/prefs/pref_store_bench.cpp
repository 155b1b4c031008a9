// Cost of the store's calls on a real file: every write is a committed WAL transaction.
#include "engine/prefs/pref_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Declare it before the store in each benchmark: locals are destroyed in reverse order, so the
// store goes first and its folder is removed after it.
class StoreFile {
public:
    StoreFile() {
        std::string pattern = (fs::temp_directory_path() / "coachline-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    ~StoreFile() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path file() const { return folder_ / "prefs.db"; }

private:
    fs::path folder_;
};

void BM_SetInt(benchmark::State& state) {
    StoreFile file;
    auto store = engine::PrefStore::open(file.file());
    int i = 0;
    // The value grows with each pass, so a write always changes what the one before it stored.
    for (auto _ : state) store->setInt("Coins", ++i);
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
    StoreFile file;
    auto store = engine::PrefStore::open(file.file());
    for (int i = 0; i < 100; ++i) store->setInt("unlocklevel" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("unlocklevel42"));
}
BENCHMARK(BM_GetInt);

void BM_Open(benchmark::State& state) {
    StoreFile file;
    {
        // The inner scope ends this store before timing starts, so the loop opens an existing file
        // that already holds 100 keys.
        auto store = engine::PrefStore::open(file.file());
        for (int i = 0; i < 100; ++i) store->setInt("unlocklevel" + std::to_string(i), i);
    }
    // The returned store is a temporary, so each timed pass covers destroying it as well as
    // opening it.
    for (auto _ : state) benchmark::DoNotOptimize(engine::PrefStore::open(file.file()));
}
BENCHMARK(BM_Open);

} // namespace

BENCHMARK_MAIN();
