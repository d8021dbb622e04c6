#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/rules/Cell.h"
#include "game/rules/Piece.h"

namespace tessel::rules {

// One block taken off the board by a clear.
struct ClearedBlock {
    Cell cell;
    int colour = kEmpty;
    // It lay on the board before this drop; false for a block of the piece just dropped.
    bool wasThere = false;
    bool operator==(const ClearedBlock&) const = default;
};

// One cleared column or row, as two halves that burst outwards from the dropped piece.
struct ClearedLine {
    enum class Kind { Column, Row };
    Kind kind = Kind::Column;
    int index = 0;  // the column's or the row's number
    // The row (in a column) or the column (in a row) of the first dropped block on the line;
    // the dropped piece's main block's when none is.
    int from = 0;
    // From `from` upwards (a column) or rightwards (a row), nearest first.
    std::vector<ClearedBlock> up;
    // From just below (left of) `from` downwards (leftwards), nearest first.
    std::vector<ClearedBlock> down;
    bool operator==(const ClearedLine&) const = default;
};

// Every line a drop cleared: full columns left to right, then full rows bottom to top.
struct Clearing {
    std::vector<ClearedLine> lines;
    int cells = 0;  // blocks taken off
    int count() const { return static_cast<int>(lines.size()); }
    bool operator==(const Clearing&) const = default;
};

// The board as a value: rows x cols cells, each a palette colour or kEmpty.
class Board {
  public:
    explicit Board(int rows = kBoardRows, int cols = kBoardCols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool Inside(Cell cell) const {
        return cell.row >= 0 && cell.col >= 0 && cell.row < rows_ && cell.col < cols_;
    }
    // The colour on the cell, kEmpty for an empty cell or one outside the board.
    int At(Cell cell) const { return Inside(cell) ? cells_[Index(cell)] : kEmpty; }
    bool IsEmpty(Cell cell) const { return At(cell) == kEmpty; }
    // Outside the board nothing changes.
    void Set(Cell cell, int colour);
    void Clear();
    int Filled() const;
    // Row by row from the bottom, each row from the left.
    std::span<const std::int8_t> cells() const { return cells_; }

    // Placement: every block inside the board and on an empty cell.
    bool Fits(const Piece& piece, Cell main) const { return Fits(piece.blocks(), main); }
    // The scans visit main cells row by row from the bottom, each row from the left.
    bool FitsAnywhere(const Piece& piece) const { return FitsAnywhere(piece.blocks()); }
    bool FitsMoreThanOnce(const Piece& piece) const { return FitsMoreThanOnce(piece.blocks()); }
    std::optional<Cell> FirstFit(const Piece& piece) const { return FirstFit(piece.blocks()); }
    // The same for any blocks, the first of them the main block: what a piece in the hand is.
    bool Fits(std::span<const Offset> blocks, Cell main) const;
    bool FitsAnywhere(std::span<const Offset> blocks) const;
    bool FitsMoreThanOnce(std::span<const Offset> blocks) const;
    std::optional<Cell> FirstFit(std::span<const Offset> blocks) const;

    // The column or row would be complete with the extra cells filled too (they need not
    // be empty or inside the board): what a drop there would clear.
    bool ColumnFullWith(int col, std::span<const Cell> extra) const;
    bool RowFullWith(int row, std::span<const Cell> extra) const;

    // Puts the piece's blocks in its colour with the main block on `main` (which Fits must
    // have allowed); gives their cells in the piece's block order.
    std::vector<Cell> Place(const Piece& piece, Cell main);
    // The same into `placed`, whose storage is kept.
    void Place(const Piece& piece, Cell main, std::vector<Cell>& placed);
    // Empties every complete column and then every complete row (a row counts the cells of
    // the columns just cleared as filled), given the cells of the piece just placed.
    Clearing ClearFullLines(std::span<const Cell> placed);

    bool operator==(const Board&) const = default;

  private:
    std::size_t Index(Cell cell) const {
        return static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(cell.col);
    }
    bool ColumnFull(int col) const;
    bool RowFull(int row, const std::vector<int>& clearedCols) const;
    void TakeHalf(std::vector<ClearedBlock>& half, Cell first, Cell step,
                  std::span<const Cell> placed, int& taken);

    int rows_ = 0;
    int cols_ = 0;
    std::vector<std::int8_t> cells_;
};

}  // namespace tessel::rules
