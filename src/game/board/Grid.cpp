#include "game/board/Grid.h"

#include <algorithm>

#include "game/board/CubeUnit.h"
#include "game/board/PattemCreater.h"

namespace tessel {

void Grid::Preload() {
    const std::size_t cells = static_cast<std::size_t>(std::max(numberRow, 0)) *
                              static_cast<std::size_t>(std::max(numberCol, 0));
    grid.assign(cells, nullptr);
    listFill.clear();
    // Warm the scratch lists: a preview records at most every cell once.
    listFill.reserve(cells);
    listPoint_.reserve(cells * 2);
    placed_.reserve(cells);
}

bool Grid::InvalidPoint(const std::vector<CubeUnit*>& listUnit, int row, int col) const {
    const int ar = listUnit[0]->indexRow;
    const int ac = listUnit[0]->indexCol;
    for (const CubeUnit* unit : listUnit) {
        const int r = row + unit->indexRow - ar;
        const int c = col + unit->indexCol - ac;
        if (!InBoard(r, c) || At(r, c) != nullptr) {
            return true;
        }
    }
    return false;
}

bool Grid::InvalidPlacePattem(const std::vector<CubeUnit*>& listUnit) const {
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            if (!InvalidPoint(listUnit, r, c)) {
                return false;
            }
        }
    }
    return true;
}

bool Grid::ValidPlaceMoreThanOne(const std::vector<CubeUnit*>& listUnit) const {
    int count = 0;
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            if (!InvalidPoint(listUnit, r, c) && ++count >= 2) {
                return true;
            }
        }
    }
    return false;
}

engine::Vec2 Grid::PosValidPattem(const std::vector<CubeUnit*>& listUnit) const {
    const Cell place = GetPlacePattem(listUnit);
    return {static_cast<float>(place.C), static_cast<float>(place.R)};
}

Cell Grid::GetPlacePattem(const std::vector<CubeUnit*>& listUnit) const {
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            if (!InvalidPoint(listUnit, r, c)) {
                return Cell(r, c);
            }
        }
    }
    return Cell(0, 0);
}

void Grid::SetAllBlock() {
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            if (CubeUnit*& cell = At(r, c)) {
                pattemCreater->SetCube(cell);
                cell = nullptr;
            }
        }
    }
}

// Line-fill preview.

void Grid::CheckGridFillTest(const std::vector<CubeUnit*>& listUnit, int mainRow, int mainCol,
                             SpriteData data) {
    for (int col = 0; col < numberCol; ++col) {
        if (isColFullTest(col, listUnit, mainRow, mainCol)) {
            ChangeSpriteFillCol(col, data);
        }
    }
    for (int row = 0; row < numberRow; ++row) {
        if (isRowFullTest(row, listUnit, mainRow, mainCol)) {
            ChangeSpriteFillRow(row, data);
        }
    }
}

bool Grid::isColFullTest(int col, const std::vector<CubeUnit*>& listUnit, int mainRow,
                         int mainCol) const {
    for (int r = 0; r < numberRow; ++r) {
        if (At(r, col) == nullptr && !IsInListTest(r, col, listUnit, mainRow, mainCol)) {
            return false;
        }
    }
    return true;
}

bool Grid::isRowFullTest(int row, const std::vector<CubeUnit*>& listUnit, int mainRow,
                         int mainCol) const {
    for (int c = 0; c < numberCol; ++c) {
        if (At(row, c) == nullptr && !IsInListTest(row, c, listUnit, mainRow, mainCol)) {
            return false;
        }
    }
    return true;
}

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
        At(f.cubeRow, f.cubeCol)->SetSprite(f.data);
    }
    ClearListFill();
}

void Grid::ClearListFill() {
    listFill.clear();
}

bool Grid::IsRowFillWith(int r, int c) const {
    for (int col = 0; col < numberCol; ++col) {
        if (col != c && At(r, col) == nullptr) {
            return false;
        }
    }
    return true;
}

bool Grid::IsColFillWith(int r, int c) const {
    for (int row = 0; row < numberRow; ++row) {
        if (row != r && At(row, c) == nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace tessel
