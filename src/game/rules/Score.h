#pragma once

#include <cstdint>

namespace tessel::rules {

// The score stops here: well inside an int, so a drop can never wrap it round negative, and a
// saved game above it is damaged.
inline constexpr int kMaxScore = 2'000'000'000;

// Line bonus of one drop: 0, 10, 30, 60, 100, 150, 250, 500, then 1000 for eight or more
// lines; a negative count clears nothing and scores nothing.
int LineScore(int lines);

// The points of one drop: the line bonus and one per block placed.
int DropPoints(int lines, int blocksPlaced);

// The score after gaining `points`, stopping at kMaxScore.
int AddPoints(int score, std::int64_t points);

}  // namespace tessel::rules
