#pragma once

#include <string>
#include <string_view>

#include "game/rules/Run.h"

namespace tessel::rules {

// The run played again from its seed. Valid: every move could be played and the score the
// run claims is the score they make. Invalid: `move` is the index of the first move that
// cannot be played, -1 when the header is wrong (version, mode, day or level, seed), the
// number of moves when every move played but the claimed score differs.
struct ReplayResult {
    bool valid = false;
    int score = 0;  // the replayed score
    int moves = 0;  // moves played
    int lines = 0;  // lines cleared in all
    bool over = false;
    int move = -1;
    std::string reason;
};

ReplayResult Replay(const Run& run) noexcept;
// Reads and replays; any bytes give an answer, never an exception.
ReplayResult ReplayText(std::string_view text) noexcept;

// One line of JSON: {"valid": true, "score", "moves", "lines", "over"} or {"valid": false,
// "move", "reason"}.
std::string FormatReplayResult(const ReplayResult& result);

}  // namespace tessel::rules
