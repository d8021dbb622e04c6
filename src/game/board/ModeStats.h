#pragma once

#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "game/board/PlayMode.h"

namespace tessel {

// What the player has done in one mode, over every game: kept in the store under
// "stat" + mode + field ("statdailybest"), beside the game's own keys.
struct ModeStats {
    int played = 0;         // games that reached their end
    int totalScore = 0;     // of those games, for the average
    int best = 0;           // best final score
    int mostLines = 0;      // most lines cleared by one move
    int longestStreak = 0;  // most moves in a row that each cleared a line

    double Average() const { return played > 0 ? static_cast<double>(totalScore) / played : 0; }

    static std::string Key(ModeKind kind, const char* field);
    // Absent or damaged values read as 0.
    static ModeStats Read(ModeKind kind);

    // The values a move adds (only those it raises).
    static std::vector<engine::KeyValue> AfterMove(ModeKind kind, const ModeStats& before,
                                                   int lines, int streak);
    // The values a finished game adds.
    static std::vector<engine::KeyValue> AfterGame(ModeKind kind, const ModeStats& before,
                                                   int score);
};

}  // namespace tessel
