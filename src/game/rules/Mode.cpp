/*
 * Converts modes to and from their stored words, checks calendar dates, and derives seeds. A day
 * or level number is tagged and mixed into a 31-bit seed, which DealSeed later mixes with a deal's
 * number. No function keeps state, so a replay gets the same seeds.
 */
#include "game/rules/Mode.h"

namespace tessel::rules {

namespace {

// SplitMix64's finaliser: every input bit moves every output bit.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Kept below 2^31 so a seed is stored as a plain positive integer.
std::uint32_t StorableSeed(std::uint64_t x) {
    return static_cast<std::uint32_t>(Mix(x) & 0x7FFFFFFFull);
}

// The tags occupy bits 40 and up, the day or level the low 32, so the OR loses nothing and equal
// numbers still enter Mix as different inputs.
constexpr std::uint64_t kDailyTag = 0xDA11ull << 40;
constexpr std::uint64_t kChallengeTag = 0xC4A11Eull << 40;

}  // namespace

const char* ToString(ModeKind kind) {
    switch (kind) {
        case ModeKind::Normal:
            return "normal";
        case ModeKind::Daily:
            return "daily";
        case ModeKind::Challenge:
            return "challenge";
    }
    return "normal";
}

bool ModeKindFromString(std::string_view text, ModeKind& kind) {
    for (ModeKind k : {ModeKind::Normal, ModeKind::Daily, ModeKind::Challenge}) {
        if (text == ToString(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

bool IsDate(int yyyymmdd) {
    const int y = yyyymmdd / 10000, m = yyyymmdd / 100 % 100, d = yyyymmdd % 100;
    // The month is checked before it indexes kDays. 20240229 splits into 2024, 2 and 29; the leap
    // year allows 28 + 1 days, so it passes.
    if (y < 1970 || y > 9999 || m < 1 || m > 12 || d < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

std::uint32_t DailySeed(int yyyymmdd) {
    return StorableSeed(kDailyTag | static_cast<std::uint32_t>(yyyymmdd));
}

std::uint32_t ChallengeSeed(int level) {
    return StorableSeed(kChallengeTag | static_cast<std::uint32_t>(level));
}

std::uint64_t DealSeed(std::uint32_t seed, int dealIndex) {
    return Mix((static_cast<std::uint64_t>(seed) << 32) | static_cast<std::uint32_t>(dealIndex));
}

}  // namespace tessel::rules
