#pragma once

#include <string>

#include "game/board/PlayMode.h"

namespace tessel {

// Where the saved game of one mode lives in the store. The normal game keeps "continuedata"
// and "continue"; the daily and the challenge game sit beside it under keys of their own, so
// changing mode never overwrites another mode's game.
struct SaveKeys {
    std::string text;    // the saved text
    std::string flag;    // 1 while the text waits to be restored
    std::string colors;  // the tray pieces' palette IDs
    std::string seed, level, date, deal, streak;
    std::string run;  // the moves of a daily or challenge game, as its run

    static SaveKeys For(ModeKind kind);
};

// The mode of the game on screen, so the next start comes back to it.
inline constexpr const char* kPlayModeKey = "playmode";

}  // namespace tessel
