#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The random source of one run, a service of its runtime: every runtime starts from the same
// seed, so a run (or a test) draws the same numbers whatever ran before it; `--seed` and tests
// choose another.
class RandomSource {
public:
    void seed(uint64_t seed) { generator_.seed(seed); }
    // A whole number from [low, high): low can be drawn, high never (low when the range is empty).
    int range(int low, int high);
    // A real number from [low, high].
    float range(float low, float high);

private:
    static constexpr uint64_t kStartSeed = 0x5eed; // any fixed value: runs repeat unless reseeded
    std::mt19937_64 generator_{kStartSeed};
};

// What game code draws from: the current runtime's source.
class Random {
public:
    static RandomSource& source();
    static void seed(uint64_t seed) { source().seed(seed); }
    static int range(int low, int high) { return source().range(low, high); }
    static float range(float low, float high) { return source().range(low, high); }
};

} // namespace engine
