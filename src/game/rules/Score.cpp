#include "game/rules/Score.h"

#include <algorithm>
#include <array>

namespace tessel::rules {

namespace {

// Clearing many lines at once pays far more than clearing them one by one.
constexpr std::array<int, 8> kLineScore{0, 10, 30, 60, 100, 150, 250, 500};
constexpr int kManyLinesScore = 1000;

}  // namespace

int LineScore(int lines) {
    if (lines < 0) {
        return 0;
    }
    if (lines >= static_cast<int>(kLineScore.size())) {
        return kManyLinesScore;
    }
    return kLineScore[static_cast<std::size_t>(lines)];
}

int DropPoints(int lines, int blocksPlaced) {
    return AddPoints(LineScore(lines), std::max(blocksPlaced, 0));
}

int AddPoints(int score, std::int64_t points) {
    const std::int64_t sum = std::int64_t{score} + std::max<std::int64_t>(points, 0);
    return static_cast<int>(std::min<std::int64_t>(sum, kMaxScore));
}

}  // namespace tessel::rules
