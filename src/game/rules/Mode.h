#pragma once

#include <cstdint>
#include <string_view>

namespace tessel::rules {

// Which game is running: the open-ended one, the deal of the day, or a numbered challenge.
enum class ModeKind { Normal = 0, Daily = 1, Challenge = 2 };

const char* ToString(ModeKind kind);
// "normal", "daily", "challenge"; false for any other word.
bool ModeKindFromString(std::string_view text, ModeKind& kind);

// True for a real calendar day written yyyymmdd (years 1970 to 9999).
bool IsDate(int yyyymmdd);

// The same day gives the same seed on every device; a day and a level never share one.
std::uint32_t DailySeed(int yyyymmdd);
std::uint32_t ChallengeSeed(int level);
// Each deal of a seeded game has a seed of its own, so a game restored from its save deals on
// exactly as it would have: the deal's number is all it needs to know.
std::uint64_t DealSeed(std::uint32_t seed, int dealIndex);

}  // namespace tessel::rules
