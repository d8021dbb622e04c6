/*
 * Reads a mode's running statistics and works out which of them a move or a finished game changes.
 * Nothing is written here: AfterMove and AfterGame compare against the snapshot passed in and
 * return key-value pairs for the caller to store.
 */
#include "game/board/ModeStats.h"

#include <algorithm>
#include <climits>

#include "game/board/Settings.h"

namespace tessel {

namespace {

// A hand-edited or damaged store may hold anything; a count is never below zero.
int Count(ModeKind kind, const char* field) {
    return std::max(0, Settings::ReadInt(ModeStats::Key(kind, field)));
}

// Sums stop at the largest int rather than wrapping round.
int AddCapped(int a, int b) {
    // Comparing with INT_MAX - b keeps the test itself from overflowing; this needs b to be at
    // least 0, as the fixed 1 and the clamped score are.
    return a > INT_MAX - b ? INT_MAX : a + b;
}

}  // namespace

std::string ModeStats::Key(ModeKind kind, const char* field) {
    return std::string("stat") + ToString(kind) + field;
}

ModeStats ModeStats::Read(ModeKind kind) {
    ModeStats s;
    s.played = Count(kind, "played");
    s.totalScore = Count(kind, "total");
    s.best = Count(kind, "best");
    s.mostLines = Count(kind, "lines");
    s.longestStreak = Count(kind, "streak");
    return s;
}

std::vector<engine::KeyValue> ModeStats::AfterMove(ModeKind kind, const ModeStats& before,
                                                   int lines, int streak) {
    std::vector<engine::KeyValue> values;
    if (lines > before.mostLines) {
        // Raise keeps a higher stored value, should the snapshot be older than the store.
        values.push_back({Key(kind, "lines"), lines, engine::Write::Raise});
    }
    if (streak > before.longestStreak) {
        values.push_back({Key(kind, "streak"), streak, engine::Write::Raise});
    }
    return values;
}

std::vector<engine::KeyValue> ModeStats::AfterGame(ModeKind kind, const ModeStats& before,
                                                   int score) {
    score = std::max(0, score);
    // Both totals come from the snapshot: with 4 games and 900 points before, a score of 100 gives
    // 5 and 1000.
    std::vector<engine::KeyValue> values{{Key(kind, "played"), AddCapped(before.played, 1)},
                                         {Key(kind, "total"), AddCapped(before.totalScore, score)}};
    if (score > before.best) {
        values.push_back({Key(kind, "best"), score, engine::Write::Raise});
    }
    return values;
}

}  // namespace tessel
