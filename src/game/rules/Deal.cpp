/*
 * The score picks a level, the level a weight table, and a walk over running sums turns a drawn
 * number into a piece type; the board tests then decide whether three dealt pieces will do.
 */
#include "game/rules/Deal.h"

#include <algorithm>

namespace tessel::rules {

Level LevelOf(int score) {
    if (score > kExpertScore) {
        return Level::Expert;
    }
    if (score > kHardScore) {
        return Level::Hard;
    }
    if (score > kMediumScore) {
        return Level::Medium;
    }
    return Level::Easy;
}

const WeightTable& WeightsOf(Level level) {
    switch (level) {
        case Level::Expert:
            return kExpertWeights;
        case Level::Hard:
            return kHardWeights;
        case Level::Medium:
            return kMediumWeights;
        case Level::Easy:
            break;
    }
    return kEasyWeights;
}

int TotalWeight(std::span<const Weight> table) {
    int total = 0;
    for (const Weight& row : table) {
        total += row.weight;
    }
    return total;
}

// A weight of 0 leaves the sum as it was, so past row 0 it can never win. In the easy table (7,
// 10, ...) r = 7 still gives O0 and r = 8 gives O1.
PieceType TypeAtWeight(std::span<const Weight> table, int r) {
    int sum = 0;
    for (const Weight& row : table) {
        sum += row.weight;
        if (sum >= r) {
            return row.type;
        }
    }
    // Reached only when r is above the table's total or the table is empty.
    return table.empty() ? PieceType::O0 : table.front().type;
}

int CountSquares(const DealtPieces& pieces) {
    return static_cast<int>(std::count_if(
        pieces.begin(), pieces.end(), [](const Piece& p) { return p.type() == PieceType::O2; }));
}

// Each piece is tried alone on the board as it stands.
bool NothingFits(const Board& board, const DealtPieces& pieces) {
    return std::none_of(pieces.begin(), pieces.end(),
                        [&](const Piece& p) { return board.FitsAnywhere(p); });
}

bool Acceptable(const Board& board, const DealtPieces& pieces) {
    return !NothingFits(board, pieces) && CountSquares(pieces) <= kMaxSquaresInDeal;
}

}  // namespace tessel::rules
