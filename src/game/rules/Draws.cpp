#include "game/rules/Draws.h"

namespace tessel::rules {

// Uniform in [0, n) by rejection, so every value is equally likely on every system.
std::uint64_t Draws::Below(std::uint64_t n) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    std::uint64_t x = gen_();
    while (x >= limit) {
        x = gen_();
    }
    return x % n;
}

int Draws::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
}

}  // namespace tessel::rules
