#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

// Which game is running: the open-ended one, the deal of the day, or a numbered challenge.
enum class ModeKind { Normal = 0, Daily = 1, Challenge = 2 };

const char* ToString(ModeKind kind);
// "normal", "daily", "challenge"; false for any other word.
bool ModeKindFromString(std::string_view text, ModeKind& kind);

struct PlayMode {
    ModeKind kind = ModeKind::Normal;
    // Seeds every deal of a daily or challenge game; 0 in a normal game.
    std::uint32_t seed = 0;
    // The challenge's number, from 1; 0 otherwise.
    int level = 0;
    // The score that completes the challenge; 0 otherwise.
    int target = 0;
    // The daily deal's day as yyyymmdd; 0 otherwise (and for a daily saved before days were
    // kept).
    int date = 0;

    bool Seeded() const { return kind != ModeKind::Normal; }
    bool operator==(const PlayMode&) const = default;
};

// Where the best of a mode is kept: "best" for normal play, the day's deal under its seed
// ("dailybest" + seed), a challenge under its number ("levelbest" + level).
std::string BestKey(const PlayMode& mode);

// The day as a number yyyymmdd, from the local calendar.
int LocalDate();
// True for a real calendar day written yyyymmdd (years 1970 to 9999).
bool IsDate(int yyyymmdd);

// The same day gives the same seed on every device; a day and a level never share one.
std::uint32_t DailySeed(int yyyymmdd);
std::uint32_t ChallengeSeed(int level);
// Each deal of a seeded game has a seed of its own, so a game restored from its save deals on
// exactly as it would have: the deal's number is all it needs to know.
std::uint64_t DealSeed(std::uint32_t seed, int dealIndex);

// Stars for a challenge score: none below the target, then one per share of the target
// reached (shares ascending, the first normally 1).
int StarsFor(int score, int target, const std::array<float, 3>& shares);

}  // namespace tessel
