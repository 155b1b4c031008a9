#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one source of randomness; tests and `--seed` make it repeatable.
class Random {
public:
    static void seed(uint64_t seed);
    // A whole number from [low, high): low can be drawn, high never (low when the range is empty).
    static int range(int low, int high);
    // A real number from [low, high].
    static float range(float low, float high);
    static float value() { return range(0.0f, 1.0f); }
    static std::mt19937_64& generator();
};

} // namespace engine
