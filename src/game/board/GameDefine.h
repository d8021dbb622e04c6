#pragma once

#include "game/rules/Score.h"

namespace tessel {

// Game-wide constants and the line-score table.
struct GameDefine {
    static constexpr int selectingLayer = 5;
    static constexpr int freeLayer = 0;
    static constexpr float pattemDarkAlpha = 0.42f;
    static constexpr float pattemLightAlpha = 1.0f;
    // The score stops here: well inside an int, so a drop can never wrap it round negative,
    // and a saved game above it is damaged.
    static constexpr int maxScore = rules::kMaxScore;

    // Line bonus of one placement: 0, 10, 30, 60, 100, 150, 250, 500, then 1000;
    // a count below zero scores nothing.
    static int GetScore(int numberLine);
};

}  // namespace tessel
