/*
 * Answers where a piece fits and which lines it would fill, makes the cells show a rules board,
 * and lights and unlights the line-fill preview. Fit and line questions mostly follow one path:
 * Seen picks the board, Hand or Landing turns the piece's blocks into offsets or cells, and the
 * rules' board gives the answer. Those helpers write into mutable scratch members, so even const
 * calls overwrite what an earlier call returned. The preview saves each block's colour in listFill
 * before repainting it, and TurnOffAllFillLine puts the colours back. Preload has to size the
 * cells before any of them is used.
 */
#include "game/board/Grid.h"

#include <algorithm>
#include <optional>

#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/PattemCreater.h"

namespace tessel {

void Grid::Preload() {
    // Negative sizes count as zero; cast directly to size_t they would become huge.
    const std::size_t cells = static_cast<std::size_t>(std::max(numberRow, 0)) *
                              static_cast<std::size_t>(std::max(numberCol, 0));
    // Only the pointers are dropped here; SetAllBlock is what hands the blocks back.
    grid.assign(cells, nullptr);
    listFill.clear();
    // Warm the scratch lists: a preview records at most every cell once.
    listFill.reserve(cells);
    listPoint_.reserve(cells * 2);
    placed_.reserve(cells);
    hand_.reserve(rules::kMaxPieceBlocks);
    landing_.reserve(rules::kMaxPieceBlocks);
}

// Where a piece may go is the rules' board's to say; the cells here are only what it shows.
const rules::Board& Grid::Seen() const {
    if (played != nullptr) {
        return *played;
    }
    // Mirrored afresh on each call, since the cells may have changed since the last question.
    Mirror(seen_);
    return seen_;
}

// The span views hand_, so it holds only until the next call. Order is kept, because the first
// block is the main one.
std::span<const rules::Offset> Grid::Hand(const std::vector<CubeUnit*>& listUnit) const {
    hand_.clear();
    for (const CubeUnit* unit : listUnit) {
        hand_.push_back({unit->indexRow, unit->indexCol});
    }
    return hand_;
}

// Shifts the piece so that its first block lands on (row, col). With that block at index (1,0) and
// another at (1,1), a drop on (4,3) covers (4,3) and (4,4). Cells off the board are not filtered
// out, and the span holds only until the next call.
std::span<const rules::Cell> Grid::Landing(const std::vector<CubeUnit*>& listUnit, int row,
                                           int col) const {
    landing_.clear();
    if (listUnit.empty()) {
        return landing_;
    }
    const int ar = listUnit[0]->indexRow;
    const int ac = listUnit[0]->indexCol;
    for (const CubeUnit* unit : listUnit) {
        landing_.push_back({row + unit->indexRow - ar, col + unit->indexCol - ac});
    }
    return landing_;
}

bool Grid::InvalidPoint(const std::vector<CubeUnit*>& listUnit, int row, int col) const {
    return !Seen().Fits(Hand(listUnit), {row, col});
}

bool Grid::InvalidPlacePattem(const std::vector<CubeUnit*>& listUnit) const {
    return !Seen().FitsAnywhere(Hand(listUnit));
}

bool Grid::ValidPlaceMoreThanOne(const std::vector<CubeUnit*>& listUnit) const {
    return Seen().FitsMoreThanOnce(Hand(listUnit));
}

// x is the column and y the row: a fit at row 2, column 5 gives (5, 2).
engine::Vec2 Grid::PosValidPattem(const std::vector<CubeUnit*>& listUnit) const {
    const Cell place = GetPlacePattem(listUnit);
    return {static_cast<float>(place.C), static_cast<float>(place.R)};
}

// Without a fit this gives (0,0), which is also a real cell; InvalidPlacePattem tells the two
// apart.
Cell Grid::GetPlacePattem(const std::vector<CubeUnit*>& listUnit) const {
    const std::optional<rules::Cell> place = Seen().FirstFit(Hand(listUnit));
    return place ? Cell(place->row, place->col) : Cell(0, 0);
}

void Grid::SetAllBlock() {
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            // A reference into grid, so setting it to null below empties the cell itself.
            if (CubeUnit*& cell = At(r, c)) {
                pattemCreater->SetCube(cell);
                cell = nullptr;
            }
        }
    }
}

void Grid::Show(const rules::Board& board) {
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            ShowCell(r, c, board.At({r, c}));
        }
    }
}

void Grid::ShowCell(int r, int c, int colour) {
    CubeUnit*& cell = At(r, c);
    if (colour == rules::kEmpty) {
        if (cell != nullptr) {
            pattemCreater->SetCube(cell);
            cell = nullptr;
        }
        return;
    }
    if (cell == nullptr) {
        cell = pattemCreater->CreateABlock({static_cast<float>(c), static_cast<float>(r)}, 1.0f);
        // RecordFill and TurnOffAllFillLine find a block by its row and col, so these must match
        // its cell.
        cell->row = r;
        cell->col = c;
    } else if (cell->myData.ID == colour) {
        return;  // a lit or grayed block keeps how it looks
    }
    cell->SetSprite(colorCtr->GetSpriteData(colour));
}

// Line-fill preview.

void Grid::CheckGridFillTest(const std::vector<CubeUnit*>& listUnit, int mainRow, int mainCol,
                             SpriteData data) {
    // Board and landing are fetched once for both loops; repainting touches neither, so lines lit
    // early don't alter later answers. An earlier preview is not undone here.
    const rules::Board& board = Seen();
    const std::span<const rules::Cell> landing = Landing(listUnit, mainRow, mainCol);
    for (int col = 0; col < numberCol; ++col) {
        if (board.ColumnFullWith(col, landing)) {
            ChangeSpriteFillCol(col, data);
        }
    }
    for (int row = 0; row < numberRow; ++row) {
        if (board.RowFullWith(row, landing)) {
            ChangeSpriteFillRow(row, data);
        }
    }
}

bool Grid::isColFullTest(int col, const std::vector<CubeUnit*>& listUnit, int mainRow,
                         int mainCol) const {
    return Seen().ColumnFullWith(col, Landing(listUnit, mainRow, mainCol));
}

bool Grid::isRowFullTest(int row, const std::vector<CubeUnit*>& listUnit, int mainRow,
                         int mainCol) const {
    return Seen().RowFullWith(row, Landing(listUnit, mainRow, mainCol));
}

// Needs a non-empty list, as the first block is the anchor. Same shift as Landing, but without the
// scratch.
bool Grid::IsInListTest(int r, int c, const std::vector<CubeUnit*>& listUnit, int mainRow,
                        int mainCol) {
    const int ar = listUnit[0]->indexRow;
    const int ac = listUnit[0]->indexCol;
    return std::any_of(listUnit.begin(), listUnit.end(), [&](const CubeUnit* unit) {
        return mainRow + unit->indexRow - ar == r && mainCol + unit->indexCol - ac == c;
    });
}

void Grid::ChangeSpriteFillCol(int col, SpriteData data) {
    for (int r = 0; r < numberRow; ++r) {
        if (CubeUnit* b = At(r, col)) {
            ChangeSpriteFill(*b, data);
        }
    }
}

void Grid::ChangeSpriteFillRow(int row, SpriteData data) {
    for (int c = 0; c < numberCol; ++c) {
        if (CubeUnit* b = At(row, c)) {
            ChangeSpriteFill(*b, data);
        }
    }
}

void Grid::ChangeSpriteFill(CubeUnit& b, SpriteData data) {
    RecordFill(b);
    b.SetSprite(data);
}

// A block on a previewed row and column keeps the colour it had before either.
void Grid::RecordFill(CubeUnit& b) {
    // If column 5 and row 2 both fill, the column pass saves the colour of block (2,5) and
    // repaints it; the row pass then finds it recorded and doesn't save the preview colour over
    // it.
    const bool recorded = std::any_of(listFill.begin(), listFill.end(), [&](const fillData& f) {
        return f.cubeRow == b.row && f.cubeCol == b.col;
    });
    if (!recorded) {
        listFill.push_back({b.row, b.col, b.myData});
    }
}

void Grid::TurnOffAllFillLine() {
    if (listFill.empty()) {
        return;
    }
    for (const fillData& f : listFill) {
        // Each recorded cell must still hold its block, so end the preview before emptying cells.
        At(f.cubeRow, f.cubeCol)->SetSprite(f.data);
    }
    ClearListFill();
}

// Forgets the saved colours without restoring them; blocks still lit stay as they are.
void Grid::ClearListFill() {
    listFill.clear();
}

// The row (column) through the cell is full but for that cell.
bool Grid::IsRowFillWith(int r, int c) const {
    // Lent to the rules as a one-cell landing; the span points at this local, which outlives the
    // call.
    const rules::Cell self{r, c};
    return Seen().RowFullWith(r, {&self, 1});
}

bool Grid::IsColFillWith(int r, int c) const {
    const rules::Cell self{r, c};
    return Seen().ColumnFullWith(c, {&self, 1});
}

}  // namespace tessel
