#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "game/board/CubeUnit.h"
#include "game/board/GameDefine.h"
#include "game/board/Grid.h"
#include "game/fx/ScoreCtr.h"

namespace tessel {

namespace {

// The quick random clear bursts one block after another at this pace.
constexpr double kWaitRandomBurst = 0.03;
constexpr float kRandomShare = 0.7f;

}  // namespace

int Grid::CheckGrid(const std::vector<CubeUnit*>& newCubeUnit, float timeWait, bool& isCollect) {
    listPoint_.clear();
    listColDeleted_.clear();
    int numberLine = 0;
    for (int col = 0; col < numberCol; ++col) {
        if (!isColFull(col, newCubeUnit)) {
            continue;
        }
        for (const CubeUnit* unit : newCubeUnit) {
            if (unit->col == col) {
                listPoint_.push_back(unit->GetCorrectPos());
            }
        }
        deleteCol(col, newCubeUnit, timeWait);
        listColDeleted_.push_back(col);
        ++numberLine;
    }
    for (int row = 0; row < numberRow; ++row) {
        if (!isRowFull(row, newCubeUnit, listColDeleted_)) {
            continue;
        }
        for (const CubeUnit* unit : newCubeUnit) {
            if (unit->row == row) {
                listPoint_.push_back(unit->GetCorrectPos());
            }
        }
        deleteRow(row, newCubeUnit, timeWait);
        ++numberLine;
    }
    lastLineCount = numberLine;
    const int lineScore = GameDefine::GetScore(numberLine);
    if (lineScore > 0) {
        isCollect = true;
        // The previewed blocks are going away; their old colours are not brought back.
        ClearListFill();
        scoreCtr->ShowText(CenterOfList(listPoint_), lineScore, numberLine);
    }
    return lineScore;
}

bool Grid::isColFull(int col, const std::vector<CubeUnit*>& newCubeUnit) const {
    for (int r = 0; r < numberRow; ++r) {
        if (At(r, col) == nullptr && !IsInList(r, col, newCubeUnit)) {
            return false;
        }
    }
    return true;
}

// A cell of a column already cleared by this drop still counts as filled.
bool Grid::isRowFull(int row, const std::vector<CubeUnit*>& newCubeUnit,
                     const std::vector<int>& listColDeleted) const {
    for (int c = 0; c < numberCol; ++c) {
        if (At(row, c) != nullptr || IsInList(row, c, newCubeUnit)) {
            continue;
        }
        if (listColDeleted.empty() || !IsInListInt(c, listColDeleted)) {
            return false;
        }
    }
    return true;
}

void Grid::deleteCol(int col, const std::vector<CubeUnit*>& newCubeUnit, float timeWait) {
    const int start = GetOneInCol(col, newCubeUnit)->row;
    DeleteOneCol(col, start, newCubeUnit, true, timeWait);
    DeleteOneCol(col, start, newCubeUnit, false, timeWait);
}

void Grid::deleteRow(int row, const std::vector<CubeUnit*>& newCubeUnit, float timeWait) {
    const int start = GetOneInRow(row, newCubeUnit)->col;
    DeleteOneRow(row, start, newCubeUnit, true, timeWait);
    DeleteOneRow(row, start, newCubeUnit, false, timeWait);
}

// Half a column from the piece outwards: upwards from thisRow, or downwards from below it.
void Grid::DeleteOneCol(int col, int thisRow, const std::vector<CubeUnit*>& newCubeUnit, bool isUp,
                        float timeWait) {
    std::vector<unitWait> queue = TakeQueue();
    const int step = isUp ? 1 : -1;
    for (int r = isUp ? thisRow : thisRow - 1; r >= 0 && r < numberRow; r += step) {
        if (CubeUnit*& cell = At(r, col)) {
            queue.push_back({cell, !IsInList(r, col, newCubeUnit)});
            cell = nullptr;
        }
    }
    StartTask(DeleteList(std::move(queue), timeWait));
}

// Half a row from the piece outwards: rightwards from thisCol, or leftwards from beside it.
void Grid::DeleteOneRow(int row, int thisCol, const std::vector<CubeUnit*>& newCubeUnit, bool isUp,
                        float timeWait) {
    std::vector<unitWait> queue = TakeQueue();
    const int step = isUp ? 1 : -1;
    for (int c = isUp ? thisCol : thisCol - 1; c >= 0 && c < numberCol; c += step) {
        if (CubeUnit*& cell = At(row, c)) {
            queue.push_back({cell, !IsInList(row, c, newCubeUnit)});
            cell = nullptr;
        }
    }
    StartTask(DeleteList(std::move(queue), timeWait));
}

// The piece's own blocks burst together; each older block waits one step more.
engine::Task Grid::DeleteList(std::vector<unitWait> newCubeUnitWait, float timeWait) {
    co_await engine::Wait(static_cast<double>(waitDelete) + timeWait);
    for (const unitWait& wait : newCubeUnitWait) {
        if (wait.isWait) {
            co_await engine::Wait(waitPerUnit);
        }
        wait.unit->Effect();
    }
    GiveBackQueue(std::move(newCubeUnitWait));
}

std::vector<Grid::unitWait> Grid::TakeQueue() {
    if (queuePool_.empty()) {
        std::vector<unitWait> queue;
        queue.reserve(static_cast<std::size_t>(std::max(numberRow, numberCol)));
        return queue;
    }
    std::vector<unitWait> queue = std::move(queuePool_.back());
    queuePool_.pop_back();
    return queue;
}

void Grid::GiveBackQueue(std::vector<unitWait> queue) {
    queue.clear();
    queuePool_.push_back(std::move(queue));
}

CubeUnit* Grid::GetOneInRow(int r, const std::vector<CubeUnit*>& newCubeUnit) {
    for (CubeUnit* unit : newCubeUnit) {
        if (unit->row == r) {
            return unit;
        }
    }
    return newCubeUnit.front();
}

CubeUnit* Grid::GetOneInCol(int c, const std::vector<CubeUnit*>& newCubeUnit) {
    for (CubeUnit* unit : newCubeUnit) {
        if (unit->col == c) {
            return unit;
        }
    }
    return newCubeUnit.front();
}

bool Grid::IsInList(int r, int c, const std::vector<CubeUnit*>& newCubeUnit) {
    for (const CubeUnit* unit : newCubeUnit) {
        if (unit->row == r && unit->col == c) {
            return true;
        }
    }
    return false;
}

bool Grid::IsInListInt(int value, const std::vector<int>& listInt) {
    for (int v : listInt) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

engine::Vec2 Grid::CenterOfList(const std::vector<engine::Vec2>& listFill) {
    engine::Vec2 sum;
    for (const engine::Vec2& p : listFill) {
        sum = sum + p;
    }
    return sum / static_cast<float>(listFill.size());
}

void Grid::DeleteSomeBlock() {
    std::vector<CubeUnit*> candidates;
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            if (CubeUnit* b = At(r, c)) {
                candidates.push_back(b);
            }
        }
    }
    const int k =
        static_cast<int>(std::floor(kRandomShare * static_cast<float>(candidates.size())));
    std::vector<CubeUnit*> listDelete;
    listDelete.reserve(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
        const int pick = engine().random.Range(0, static_cast<int>(candidates.size()));
        CubeUnit* b = candidates[static_cast<std::size_t>(pick)];
        listDelete.push_back(b);
        At(b->row, b->col) = nullptr;
        candidates.erase(candidates.begin() + pick);
    }
    StartTask(DeleteListEffect(std::move(listDelete)));
}

engine::Task Grid::DeleteListEffect(std::vector<CubeUnit*> listDelete) {
    for (CubeUnit* b : listDelete) {
        b->Effect();
        co_await engine::Wait(kWaitRandomBurst);
    }
}

}  // namespace tessel
