#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/Game.h"
#include "game/rules/Mode.h"

namespace tessel::rules {

inline constexpr int kRunVersion = 1;

// A daily or challenge game as its seed and its moves: enough for any machine to play it again.
// As JSON: {"version": 1, "mode": "daily", "day": 20261223, "seed": ..., "moves": [[slot, row,
// col], ...], "score": ...}, or "level" instead of "day" for a challenge.
struct Run {
    int version = kRunVersion;
    ModeKind mode = ModeKind::Daily;
    int day = 0;    // yyyymmdd, a daily game
    int level = 0;  // from 1, a challenge
    std::uint32_t seed = 0;
    std::vector<Move> moves;
    int score = 0;  // the score the game claims
    bool operator==(const Run&) const = default;
};

// One line of JSON.
std::string FormatRun(const Run& run);

// The run read from JSON text, or why not: `move` is the index of the first move that is not
// [slot, row, col] in integers, -1 when the rest is wrong. Any bytes give an answer.
struct RunRead {
    std::optional<Run> run;
    std::string reason;
    int move = -1;
};
RunRead ReadRun(std::string_view text) noexcept;

}  // namespace tessel::rules
