#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/rules/Cell.h"

namespace tessel::rules {

// The sixteen piece types, in the order their numbers and names are stored.
enum class PieceType : std::int32_t {
    O0,
    O1,
    O2,
    I0,
    I1,
    I2,
    I3,
    L0,
    L1,
    T0,
    T1,
    LB0,
    Z0,
    U0,
    Plus,
    W
};
inline constexpr int kPieceTypeCount = 16;
// The largest piece, the 3x3 square.
inline constexpr int kMaxPieceBlocks = 9;

// "O0" ... "W"; "" for a value outside the sixteen.
const char* Name(PieceType type);
// The type of exactly that name (case-sensitive), or nothing.
std::optional<PieceType> FindType(std::string_view name);
// As FindType, but a name that is no type's reads as the single block.
PieceType TypeFromName(std::string_view name);

// A block's place inside its piece, in cells: rows upwards, columns rightwards.
struct Offset {
    int row = 0;
    int col = 0;
    bool operator==(const Offset&) const = default;
};

// One clockwise quarter turn about the piece's origin.
constexpr Offset Turned(Offset o) {
    return {-o.col, o.row};
}

// A type's blocks as built, main block first; empty for a value outside the sixteen.
std::span<const Offset> Shape(PieceType type);

// A piece as the tray holds it: its type, the quarter turns it was given (as counted and
// stored, possibly four or more), its colour and its blocks in that orientation.
class Piece {
  public:
    Piece() : Piece(PieceType::O0) {}
    explicit Piece(PieceType type, int turns = 0, int colour = 0);

    PieceType type() const { return type_; }
    int turns() const { return turns_; }
    int colour() const { return colour_; }
    std::span<const Offset> blocks() const {
        return {blocks_.data(), static_cast<std::size_t>(count_)};
    }
    std::size_t size() const { return static_cast<std::size_t>(count_); }

    // Where block i lands when the main block (block 0) is put on `main`.
    Cell CellOf(std::size_t i, Cell main) const {
        const Offset& b = blocks_[i];
        return {main.row + b.row - blocks_[0].row, main.col + b.col - blocks_[0].col};
    }
    // Block i measured from the main block, as the tray reports it.
    Offset FromMain(std::size_t i) const {
        return {blocks_[i].row - blocks_[0].row, blocks_[i].col - blocks_[0].col};
    }

    // One more quarter turn, counted.
    void Turn();
    void SetColour(int colour) { colour_ = colour; }

    bool operator==(const Piece&) const = default;

  private:
    PieceType type_ = PieceType::O0;
    int turns_ = 0;
    int colour_ = 0;
    int count_ = 0;
    std::array<Offset, kMaxPieceBlocks> blocks_{};
};

}  // namespace tessel::rules
