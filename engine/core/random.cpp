#include "engine/core/random.h"

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 g{0x5eed};
    return g;
}

void Random::seed(uint64_t seed) { generator().seed(seed); }

int Random::range(int low, int high) {
    if (high <= low) return low;
    return std::uniform_int_distribution<int>(low, high - 1)(generator());
}

float Random::range(float low, float high) {
    if (high <= low) return low;
    return std::uniform_real_distribution<float>(low, std::nextafter(high, high + 1.0f))(generator());
}

} // namespace engine
