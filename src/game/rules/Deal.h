#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "game/rules/Board.h"
#include "game/rules/Cell.h"
#include "game/rules/Piece.h"

namespace tessel::rules {

// The difficulty tier the score has reached; the thresholds are strict.
enum class Level : std::int32_t { Easy, Medium, Hard, Expert };
inline constexpr int kMediumScore = 350;
inline constexpr int kHardScore = 650;
inline constexpr int kExpertScore = 1000;

struct Weight {
    PieceType type;
    int weight;
};
using WeightTable = std::array<Weight, kPieceTypeCount>;

// T0, LB0 and Z0 come before T1: the draw walks the rows in this order.
inline constexpr WeightTable kEasyWeights{{{PieceType::O0, 7},
                                           {PieceType::O1, 10},
                                           {PieceType::O2, 3},
                                           {PieceType::I0, 11},
                                           {PieceType::I1, 10},
                                           {PieceType::I2, 10},
                                           {PieceType::I3, 4},
                                           {PieceType::L0, 10},
                                           {PieceType::L1, 4},
                                           {PieceType::T0, 3},
                                           {PieceType::LB0, 3},
                                           {PieceType::Z0, 0},
                                           {PieceType::T1, 0},
                                           {PieceType::U0, 0},
                                           {PieceType::Plus, 0},
                                           {PieceType::W, 0}}};
inline constexpr WeightTable kMediumWeights{{{PieceType::O0, 6},
                                             {PieceType::O1, 9},
                                             {PieceType::O2, 4},
                                             {PieceType::I0, 9},
                                             {PieceType::I1, 10},
                                             {PieceType::I2, 10},
                                             {PieceType::I3, 6},
                                             {PieceType::L0, 10},
                                             {PieceType::L1, 5},
                                             {PieceType::T0, 4},
                                             {PieceType::LB0, 4},
                                             {PieceType::Z0, 4},
                                             {PieceType::T1, 0},
                                             {PieceType::U0, 0},
                                             {PieceType::Plus, 0},
                                             {PieceType::W, 0}}};
inline constexpr WeightTable kHardWeights{{{PieceType::O0, 7},
                                           {PieceType::O1, 9},
                                           {PieceType::O2, 3},
                                           {PieceType::I0, 9},
                                           {PieceType::I1, 10},
                                           {PieceType::I2, 10},
                                           {PieceType::I3, 5},
                                           {PieceType::L0, 10},
                                           {PieceType::L1, 4},
                                           {PieceType::T0, 5},
                                           {PieceType::LB0, 4},
                                           {PieceType::Z0, 6},
                                           {PieceType::T1, 0},
                                           {PieceType::U0, 2},
                                           {PieceType::Plus, 2},
                                           {PieceType::W, 0}}};
inline constexpr WeightTable kExpertWeights{{{PieceType::O0, 7},
                                             {PieceType::O1, 11},
                                             {PieceType::O2, 2},
                                             {PieceType::I0, 11},
                                             {PieceType::I1, 11},
                                             {PieceType::I2, 10},
                                             {PieceType::I3, 4},
                                             {PieceType::L0, 10},
                                             {PieceType::L1, 3},
                                             {PieceType::T0, 6},
                                             {PieceType::LB0, 6},
                                             {PieceType::Z0, 6},
                                             {PieceType::T1, 3},
                                             {PieceType::U0, 3},
                                             {PieceType::Plus, 2},
                                             {PieceType::W, 2}}};

Level LevelOf(int score);
const WeightTable& WeightsOf(Level level);
int TotalWeight(std::span<const Weight> table);
// The walk of the weighted draw for one drawn value r in [0, total): "sum >= r" gives row 0
// one value more than its weight and the last row one fewer.
PieceType TypeAtWeight(std::span<const Weight> table, int r);

// Any source with Range(a, b) giving an integer in [a, b): the portable Draws of a seeded
// game, or the engine's own source in a normal one.
template <class Random>
PieceType DrawType(std::span<const Weight> table, Random& random) {
    return TypeAtWeight(table, random.Range(0, TotalWeight(table)));
}
template <class Random>
PieceType DrawType(int score, Random& random) {
    return DrawType(WeightsOf(LevelOf(score)), random);
}

// A dealt piece gets 0, 1 or 2 random quarter turns (never three); the long bar none.
inline constexpr int kDealTurns = 3;
template <class Random>
int DrawTurns(PieceType type, Random& random) {
    return type == PieceType::I3 ? 0 : random.Range(0, kDealTurns);
}

// Enough that a board with a single free cell still gets its single block (about one attempt
// in four or five holds an O0), few enough that a board nothing fits on cannot hang the game.
inline constexpr int kMaxDealAttempts = 100;
// A deal of three 3x3 squares is dealt again.
inline constexpr int kMaxSquaresInDeal = 2;
inline constexpr int kDealSize = 3;

using DealtPieces = std::array<Piece, kDealSize>;

int CountSquares(const DealtPieces& pieces);
bool NothingFits(const Board& board, const DealtPieces& pieces);
// A deal the player gets: something fits and it is not three 3x3 squares.
bool Acceptable(const Board& board, const DealtPieces& pieces);

// A deal: attempt after attempt until one is acceptable, or the last attempt is kept (and
// the game is over when nothing of it fits).
struct Deal {
    DealtPieces pieces;
    int attempts = 0;
    bool nothingFits = false;
};

// One attempt draws three types and then their turns. Every piece built takes the next
// colour of the palette's rotation, rejected attempts' pieces included: piece i of attempt a
// (from 0) has colour (firstColour + 3a + i) mod palette.
template <class Random>
DealtPieces DrawAttempt(int score, Random& random, int firstColour, int palette) {
    std::array<PieceType, kDealSize> types{};
    for (PieceType& type : types) {
        type = DrawType(score, random);
    }
    DealtPieces pieces;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int n = palette > 0 ? palette : 1;
        const int colour = ((firstColour + static_cast<int>(i)) % n + n) % n;
        pieces[i] = Piece(types[i], DrawTurns(types[i], random), colour);
    }
    return pieces;
}

template <class Random>
Deal DealTray(const Board& board, int score, Random& random, int firstColour,
              int palette = kPaletteSize) {
    Deal deal;
    for (int attempt = 0; attempt < kMaxDealAttempts; ++attempt) {
        deal.pieces = DrawAttempt(score, random, firstColour + attempt * kDealSize, palette);
        deal.attempts = attempt + 1;
        deal.nothingFits = NothingFits(board, deal.pieces);
        if (!deal.nothingFits && CountSquares(deal.pieces) <= kMaxSquaresInDeal) {
            break;
        }
    }
    return deal;
}

}  // namespace tessel::rules
