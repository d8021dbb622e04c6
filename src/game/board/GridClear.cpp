/*
 * Clears full lines after a drop, bursts the removed blocks over time and shows the line score.
 * Two routes meet in PlayClearing: CheckGrid works out the clearing from blocks already on the
 * grid, while ShowDrop takes a finished move result and creates its blocks first. Cells are
 * emptied at once, but the bursts run later in tasks that carry the block pointers in pooled
 * queues. PlayClearing has to come before ShowLineScore, which centres its text on the points
 * gathered in listPoint_.
 */
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/board/CubeUnit.h"
#include "game/board/GameDefine.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/fx/ScoreCtr.h"

namespace tessel {

namespace {

// The quick random clear bursts one block after another at this pace.
constexpr double kWaitRandomBurst = 0.03;
constexpr float kRandomShare = 0.7f;

}  // namespace

// The new units must already stand in the grid, because the rules board is filled from the grid
// and not from this list. isCollect is only ever raised to true, so the caller sets its starting
// value.
int Grid::CheckGrid(const std::vector<CubeUnit*>& newCubeUnit, float timeWait, bool& isCollect) {
    placed_.clear();
    for (const CubeUnit* unit : newCubeUnit) {
        placed_.push_back({unit->row, unit->col});
    }
    Mirror(board_);
    const rules::Clearing clearing = board_.ClearFullLines(placed_);
    PlayClearing(clearing, newCubeUnit, timeWait);
    lastLineCount = clearing.count();
    const int lineScore = GameDefine::GetScore(lastLineCount);
    if (ShowLineScore(lastLineCount, lineScore)) {
        isCollect = true;
    }
    return lineScore;
}

bool Grid::ShowDrop(const rules::MoveResult& result, const std::vector<CubeUnit*>& hand,
                    float scale, SpriteData data, float dropTime, std::vector<CubeUnit*>& placed) {
    placed.clear();
    // Hand blocks and result cells are paired by index; extras on the longer side are ignored.
    const std::size_t count = std::min(hand.size(), result.placed.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int r = result.placed[i].row;
        const int c = result.placed[i].col;
        const engine::Vec3 startPos = hand[i]->node().WorldPosition();
        CubeUnit* boardBlock = pattemCreater->CreateABlock(startPos.xy(), scale);
        At(r, c) = boardBlock;
        boardBlock->row = r;
        boardBlock->col = c;
        boardBlock->SetSprite(data);
        placed.push_back(boardBlock);
        // The board block is created where the hand block is and then falls to its cell, with the
        // column as x and the row as y.
        boardBlock->DropDown(
            startPos, engine::Vec3{static_cast<float>(c), static_cast<float>(r), 0}, dropTime);
    }
    PlayClearing(result.clearing, placed, dropTime);
    lastLineCount = result.lines;
    return ShowLineScore(result.lines, result.lineScore);
}

bool Grid::ShowLineScore(int lines, int lineScore) {
    // Without a score the preview list stays as it is and no text appears.
    if (lineScore <= 0) {
        return false;
    }
    // The previewed blocks are going away; their old colours are not brought back.
    ClearListFill();
    scoreCtr->ShowText(CenterOfList(listPoint_), lineScore, lines);
    return true;
}

rules::Board Grid::Value() const {
    rules::Board board;
    Mirror(board);
    return board;
}

void Grid::ReadShown(rules::Board& board) const {
    Mirror(board);
    for (const fillData& f : listFill) {
        // Only occupied cells take the colour from listFill, so a preview entry never adds a block
        // to an empty cell.
        if (board.Inside({f.cubeRow, f.cubeCol}) && !board.IsEmpty({f.cubeRow, f.cubeCol})) {
            board.Set({f.cubeRow, f.cubeCol}, std::max(f.data.ID, 0));
        }
    }
}

void Grid::Mirror(rules::Board& board) const {
    if (board.rows() != std::max(numberRow, 0) || board.cols() != std::max(numberCol, 0)) {
        board = rules::Board(std::max(numberRow, 0), std::max(numberCol, 0));
    }
    board.Clear();
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            if (const CubeUnit* b = At(r, c)) {
                board.Set({r, c}, std::max(b->myData.ID, 0));
            }
        }
    }
}

// Every cleared line bursts in two halves outwards from the dropped piece, in the order the
// clear took them; the pop-up stands at the middle of the new blocks on the lines.
void Grid::PlayClearing(const rules::Clearing& clearing, const std::vector<CubeUnit*>& newCubeUnit,
                        float timeWait) {
    listPoint_.clear();
    for (const rules::ClearedLine& line : clearing.lines) {
        const bool column = line.kind == rules::ClearedLine::Kind::Column;
        for (const CubeUnit* unit : newCubeUnit) {
            // A unit on both a cleared row and a cleared column is added twice, which pulls the
            // pop-up towards it.
            if ((column ? unit->col : unit->row) == line.index) {
                listPoint_.push_back(unit->GetCorrectPos());
            }
        }
        BurstHalf(line.up, timeWait);
        BurstHalf(line.down, timeWait);
    }
}

void Grid::BurstHalf(const std::vector<rules::ClearedBlock>& half, float timeWait) {
    std::vector<unitWait> queue = TakeQueue();
    for (const rules::ClearedBlock& block : half) {
        CubeUnit*& cell = At(block.cell.row, block.cell.col);
        // cell is a reference into the grid, so the pointer must be queued before the cell is set
        // to null.
        queue.push_back({cell, block.wasThere});
        cell = nullptr;
    }
    StartTask(DeleteList(std::move(queue), timeWait));
}

// The piece's own blocks burst together; each older block waits one step more.
engine::Task Grid::DeleteList(std::vector<unitWait> newCubeUnitWait, float timeWait) {
    co_await engine::Wait(static_cast<double>(waitDelete) + timeWait);
    for (const unitWait& wait : newCubeUnitWait) {
        // With wasThere false, true, true, the bursts come 0, 1 and 2 steps of waitPerUnit after
        // the first wait.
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
    // Clearing keeps the capacity, so a reused queue seldom has to allocate.
    queue.clear();
    queuePool_.push_back(std::move(queue));
}

// Needs at least one point, since the sum is divided by the count. The parameter hides the member
// listFill.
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
    // Rounded down: 5 blocks give 3.5, so 3 burst, and a single block gives 0.
    const int k =
        static_cast<int>(std::floor(kRandomShare * static_cast<float>(candidates.size())));
    std::vector<CubeUnit*> listDelete;
    listDelete.reserve(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
        const int pick = engine().random.Range(0, static_cast<int>(candidates.size()));
        CubeUnit* b = candidates[static_cast<std::size_t>(pick)];
        listDelete.push_back(b);
        // Relies on row and col matching the cell that holds the block.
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
