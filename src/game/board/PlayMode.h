#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/rules/Mode.h"

namespace tessel {

using rules::ChallengeSeed;
using rules::DailySeed;
using rules::DealSeed;
using rules::IsDate;
using rules::ModeKind;
using rules::ModeKindFromString;
using rules::ToString;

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
// Stars for a challenge score: none below the target, then one per share of the target
// reached (shares ascending, the first normally 1).
int StarsFor(int score, int target, const std::array<float, 3>& shares);

}  // namespace tessel
