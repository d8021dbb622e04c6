#include "engine/Random.h"

namespace engine {

int Random::Range(int a, int b) {
    if (b <= a)
        return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float Random::Range(float a, float b) {
    if (b <= a)
        return a;
    // Closed interval: draw on [0, 1] inclusive in steps of 2^-24.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    return a + (b - a) * (static_cast<float>(d(gen_)) / static_cast<float>(1u << 24));
}

}  // namespace engine
