/*
 * Keeps the fixed name and shape tables, both indexed by a type's number, and builds pieces from
 * them. The constructor copies a type's offsets into the piece's own array and turns that copy, so
 * the tables stay as built. Names are looked up by a plain search through the same table that Name
 * reads.
 */
#include "game/rules/Piece.h"

#include <vector>

namespace tessel::rules {

namespace {

// The order must match PieceType and kShapes. Saved games store these strings, so a piece saved
// under a name since changed would read back as O0.
constexpr std::array<const char*, kPieceTypeCount> kNames{"O0", "O1", "O2",   "I0", "I1", "I2",
                                                          "I3", "L0", "L1",   "T0", "T1", "LB0",
                                                          "Z0", "U0", "Plus", "W"};

// Offsets as {row, col}, main block first.
constexpr Offset kO0[] = {{0, 0}};
constexpr Offset kO1[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
constexpr Offset kO2[] = {{0, 0},  {0, 1},  {0, -1}, {1, 0},  {1, 1},
                          {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}};
constexpr Offset kI0[] = {{0, 0}, {0, 1}};
constexpr Offset kI1[] = {{0, -1}, {0, 0}, {0, 1}};
constexpr Offset kI2[] = {{0, -1}, {0, 0}, {0, 1}, {0, 2}};
constexpr Offset kI3[] = {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}};
// The main block need not lie on the origin that turns go around. CellOf and FromMain subtract
// block 0, so here the others sit at {1, 0} and {1, -1} from it.
constexpr Offset kL0[] = {{0, 1}, {1, 1}, {1, 0}};
constexpr Offset kL1[] = {{0, -1}, {1, 0}, {1, 1}, {1, -1}, {-1, -1}};
constexpr Offset kT0[] = {{1, 0}, {0, 0}, {-1, 0}, {0, -1}};
constexpr Offset kT1[] = {{0, -1}, {0, 0}, {0, 1}, {1, 1}, {-1, 1}};
constexpr Offset kLB0[] = {{1, 0}, {0, 0}, {-1, 0}, {-1, 1}};
constexpr Offset kZ0[] = {{1, 0}, {0, 0}, {0, -1}, {-1, -1}};
constexpr Offset kU0[] = {{1, 0}, {0, 0}, {-1, 0}, {-1, 1}, {1, 1}};
constexpr Offset kPlus[] = {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}};
constexpr Offset kW[] = {{1, 0}, {0, 0}, {0, -1}, {1, 1}, {-1, -1}};

constexpr std::array<std::span<const Offset>, kPieceTypeCount> kShapes{
    kO0, kO1, kO2, kI0, kI1, kI2, kI3, kL0, kL1, kT0, kT1, kLB0, kZ0, kU0, kPlus, kW};

// Four quarter turns give the same piece back.
constexpr int kTurnsPerRound = 4;

}  // namespace

const char* Name(PieceType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= kPieceTypeCount) {
        return "";
    }
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<PieceType> FindType(std::string_view name) {
    for (int i = 0; i < kPieceTypeCount; ++i) {
        if (name == kNames[static_cast<std::size_t>(i)]) {
            return static_cast<PieceType>(i);
        }
    }
    return std::nullopt;
}

PieceType TypeFromName(std::string_view name) {
    return FindType(name).value_or(PieceType::O0);
}

std::span<const Offset> Shape(PieceType type) {
    const int value = static_cast<int>(type);
    if (value < 0 || value >= kPieceTypeCount) {
        return {};
    }
    return kShapes[static_cast<std::size_t>(value)];
}

Piece::Piece(PieceType type, int turns, int colour) : type_(type), turns_(0), colour_(colour) {
    const std::span<const Offset> shape = Shape(type);
    // A type outside the sixteen is the single block, as its name reads back.
    const std::span<const Offset> blocks = shape.empty() ? Shape(PieceType::O0) : shape;
    if (shape.empty()) {
        type_ = PieceType::O0;
    }
    count_ = static_cast<int>(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The array holds kMaxPieceBlocks entries, exactly enough for kO2; a larger shape needs
        // that constant raised first.
        blocks_[i] = blocks[i];
    }
    const int quarterTurns = turns > 0 ? turns % kTurnsPerRound : 0;
    for (int i = 0; i < quarterTurns; ++i) {
        Turn();
    }
    // Turn has counted only the remainder, so the full count is put back. With turns = 6 the
    // blocks turn twice and turns_ goes from 2 to 6; a negative count becomes 0.
    turns_ = turns > 0 ? turns : 0;
}

// The block {0, 1} of kI0 goes to {-1, 0}, from right of the origin to below it. The count is not
// wrapped: after four turns the blocks match the start, but the piece compares unequal to an
// unturned one.
void Piece::Turn() {
    for (int i = 0; i < count_; ++i) {
        blocks_[static_cast<std::size_t>(i)] = Turned(blocks_[static_cast<std::size_t>(i)]);
    }
    ++turns_;
}

}  // namespace tessel::rules
