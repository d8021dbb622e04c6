#include "engine/Random.h"

namespace engine {

namespace {
constexpr std::uint32_t kRealSteps = 1u << 24;
}

// Uniform in [0, n) by rejection: the generator's output is fixed by the standard, and so is
// this arithmetic.
std::uint64_t Random::Below(std::uint64_t n) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x = gen_();
    while (x >= limit)
        x = gen_();
    return x % n;
}

int Random::Range(int a, int b) {
    if (b <= a)
        return a;
    if (portable_) {
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
        return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
    }
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float Random::Range(float a, float b) {
    if (b <= a)
        return a;
    // Closed interval: draw on [0, 1] inclusive in steps of 2^-24.
    std::uint32_t step = 0;
    if (portable_) {
        step = static_cast<std::uint32_t>(Below(kRealSteps + 1ull));
    } else {
        std::uniform_int_distribution<std::uint32_t> d(0, kRealSteps);
        step = d(gen_);
    }
    return a + (b - a) * (static_cast<float>(step) / static_cast<float>(kRealSteps));
}

}  // namespace engine
