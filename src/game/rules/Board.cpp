/*
 * Keeps the grid as one flat array of colours and answers where blocks fit, what a drop would
 * complete and what it clears. A drop runs in a fixed order: Fits approves the main cell, Place
 * writes the blocks and lists their cells, and ClearFullLines takes that list to remove full lines
 * and split each around the dropped blocks. Reads outside the grid give kEmpty and writes there
 * are ignored, so Fits needs its own bounds test.
 */
#include "game/rules/Board.h"

#include <algorithm>

namespace tessel::rules {

namespace {

bool IsPlaced(Cell cell, std::span<const Cell> placed) {
    return std::find(placed.begin(), placed.end(), cell) != placed.end();
}

}  // namespace

// Negative sizes become 0, which leaves a board with no cells where Inside is false for every
// cell.
Board::Board(int rows, int cols)
    : rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), kEmpty) {}

void Board::Set(Cell cell, int colour) {
    if (Inside(cell)) {
        // Any negative colour is stored as kEmpty, so comparing with that one value is enough
        // everywhere else.
        cells_[Index(cell)] = static_cast<std::int8_t>(colour < 0 ? kEmpty : colour);
    }
}

void Board::Clear() {
    std::fill(cells_.begin(), cells_.end(), static_cast<std::int8_t>(kEmpty));
}

int Board::Filled() const {
    return static_cast<int>(
        std::count_if(cells_.begin(), cells_.end(), [](std::int8_t v) { return v != kEmpty; }));
}

bool Board::Fits(std::span<const Offset> blocks, Cell main) const {
    if (blocks.empty()) {
        return false;
    }
    // Offsets count from the first block, wherever it lies in the shape: blocks {1,1} and {1,2}
    // with main {0,0} test cells {0,0} and {0,1}.
    const Offset origin = blocks.front();
    for (const Offset& b : blocks) {
        const Cell cell{main.row + b.row - origin.row, main.col + b.col - origin.col};
        if (!Inside(cell) || cells_[Index(cell)] != kEmpty) {
            return false;
        }
    }
    return true;
}

bool Board::FitsAnywhere(std::span<const Offset> blocks) const {
    return FirstFit(blocks).has_value();
}

bool Board::FitsMoreThanOnce(std::span<const Offset> blocks) const {
    int count = 0;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            // The count rises only when Fits succeeds, and the scan stops at the second fit.
            if (Fits(blocks, {r, c}) && ++count >= 2) {
                return true;
            }
        }
    }
    return false;
}

std::optional<Cell> Board::FirstFit(std::span<const Offset> blocks) const {
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            if (Fits(blocks, {r, c})) {
                return Cell{r, c};
            }
        }
    }
    return std::nullopt;
}

bool Board::ColumnFullWith(int col, std::span<const Cell> extra) const {
    for (int r = 0; r < rows_; ++r) {
        if (IsEmpty({r, col}) && !IsPlaced({r, col}, extra)) {
            return false;
        }
    }
    return true;
}

bool Board::RowFullWith(int row, std::span<const Cell> extra) const {
    for (int c = 0; c < cols_; ++c) {
        if (IsEmpty({row, c}) && !IsPlaced({row, c}, extra)) {
            return false;
        }
    }
    return true;
}

std::vector<Cell> Board::Place(const Piece& piece, Cell main) {
    std::vector<Cell> placed;
    Place(piece, main, placed);
    return placed;
}

void Board::Place(const Piece& piece, Cell main, std::vector<Cell>& placed) {
    placed.clear();
    placed.reserve(piece.size());
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Cell cell = piece.CellOf(i, main);
        Set(cell, piece.colour());
        // The order matters later: ClearFullLines takes the front cell as the main block.
        placed.push_back(cell);
    }
}

bool Board::ColumnFull(int col) const {
    for (int r = 0; r < rows_; ++r) {
        if (IsEmpty({r, col})) {
            return false;
        }
    }
    return true;
}

// A cell of a column already cleared by this drop still counts as filled.
bool Board::RowFull(int row, const std::vector<int>& clearedCols) const {
    for (int c = 0; c < cols_; ++c) {
        // With column 3 just cleared, a row whose other seven cells are filled still counts as
        // complete.
        if (IsEmpty({row, c}) &&
            std::find(clearedCols.begin(), clearedCols.end(), c) == clearedCols.end()) {
            return false;
        }
    }
    return true;
}

// Walks from `first` by `step` to the edge, taking every block off in that order.
void Board::TakeHalf(std::vector<ClearedBlock>& half, Cell first, Cell step,
                     std::span<const Cell> placed, int& taken) {
    for (Cell cell = first; Inside(cell); cell = {cell.row + step.row, cell.col + step.col}) {
        const int colour = At(cell);
        if (colour == kEmpty) {
            continue;
        }
        half.push_back({cell, colour, !IsPlaced(cell, placed)});
        // Emptying the cell at once keeps a crossing block from being taken twice: a full column
        // and a full row on an 8x8 board give 8 + 7 = 15 cells.
        cells_[Index(cell)] = kEmpty;
        ++taken;
    }
}

Clearing Board::ClearFullLines(std::span<const Cell> placed) {
    Clearing clearing;
    // Without placed cells nothing is cleared, even if a line is full, since the fallbacks below
    // read placed.front().
    if (placed.empty()) {
        return clearing;
    }
    // The line's first dropped block, or the piece's main block when none lies on it.
    const auto fromOnColumn = [&](int col) {
        for (const Cell& cell : placed) {
            if (cell.col == col) {
                return cell.row;
            }
        }
        return placed.front().row;
    };
    const auto fromOnRow = [&](int row) {
        for (const Cell& cell : placed) {
            if (cell.row == row) {
                return cell.col;
            }
        }
        return placed.front().col;
    };
    std::vector<int> clearedCols;
    for (int col = 0; col < cols_; ++col) {
        if (!ColumnFull(col)) {
            continue;
        }
        ClearedLine line{ClearedLine::Kind::Column, col, fromOnColumn(col), {}, {}};
        // The halves share no cell: from row 4 of 8, up takes rows 4 to 7 and down takes 3 to 0.
        // From row 0, down starts outside and stays empty.
        TakeHalf(line.up, {line.from, col}, {1, 0}, placed, clearing.cells);
        TakeHalf(line.down, {line.from - 1, col}, {-1, 0}, placed, clearing.cells);
        clearing.lines.push_back(std::move(line));
        clearedCols.push_back(col);
    }
    for (int row = 0; row < rows_; ++row) {
        if (!RowFull(row, clearedCols)) {
            continue;
        }
        // When every column was cleared, each row still adds a line, with both halves empty and no
        // cells counted.
        ClearedLine line{ClearedLine::Kind::Row, row, fromOnRow(row), {}, {}};
        TakeHalf(line.up, {row, line.from}, {0, 1}, placed, clearing.cells);
        TakeHalf(line.down, {row, line.from - 1}, {0, -1}, placed, clearing.cells);
        clearing.lines.push_back(std::move(line));
    }
    return clearing;
}

}  // namespace tessel::rules
