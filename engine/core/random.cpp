/*
 * Draws random numbers from the current runtime's generator, treating empty ranges as their low
 * end.
 */
#include "engine/core/random.h"

#include "engine/core/runtime.h"

namespace engine {

RandomSource& Random::source() { return Runtime::current().service<RandomSource>(); }

int RandomSource::range(int low, int high) {
    if (high <= low) return low;
    // The distribution includes both ends, so range(0, 3) asks for 0 to 2.
    return std::uniform_int_distribution<int>(low, high - 1)(generator_);
}

float RandomSource::range(float low, float high) {
    if (high <= low) return low;
    return std::uniform_real_distribution<float>(low, std::nextafter(high, high + 1.0f))(generator_);
}

} // namespace engine
