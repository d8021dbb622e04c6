/*
 * Drops pieces on a prepared board, runs the line clear, and checks four results: the cells left,
 * the score, the frame at which each block bursts, and the blocks returned to the pool. A cleared
 * cell empties at once, while its block goes on bursting and reaches creater->listCube only after
 * later frames, so tests read the board right after the clear and the pool after running frames.
 * Clear also raises the score, whereas grid->CheckGrid only returns the points for the lines. The
 * last tests use CheckGrid directly to compare the board with rules::Board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "GameFixture.h"
#include "game/rules/Score.h"

namespace {

using game_test::Blocks;
using game_test::BoardFixture;
using game_test::Type;
using tessel::CubeUnit;
namespace rules = tessel::rules;

class LineClearTest : public BoardFixture {
  protected:
    // Frame number at which each block started to burst (its shrink begins at once).
    std::map<const CubeUnit*, int> RunAndRecordBursts(const Blocks& watched, int frames) {
        // A block that never shrinks within the given frames has no entry, so callers assert the
        // map's size before using at().
        std::map<const CubeUnit*, int> burstAt;
        for (int f = 1; f <= frames; ++f) {
            Frames(1);
            for (const CubeUnit* b : watched) {
                // The shrink lasts beyond one frame, so only the first frame seen below full scale
                // is kept.
                if (!burstAt.contains(b) && b->node().localScale.x < 1) {
                    burstAt[b] = f;
                }
            }
        }
        return burstAt;
    }
    bool isCollect = false;
};

TEST_F(LineClearTest, NothingCompletedScoresTheBlocksOnly) {
    Layout({"XXXX....", "X.X.X.X."});
    const std::vector<std::string> before = Picture();
    const Blocks placed = Drop(Piece(Type::Plus), 4, 3);
    const std::vector<std::string> withPiece = Picture();
    Clear(placed, 0.05f, isCollect);
    EXPECT_FALSE(isCollect);
    EXPECT_EQ(Picture(), withPiece);
    EXPECT_EQ(inGame->scoreInt, 5);
    EXPECT_EQ(scoreCtr->listText.size(), 2u);
    Frames(30);
    EXPECT_EQ(scoreCtr->listText.size(), 2u);  // no pop-up taken
}

TEST_F(LineClearTest, OneRowByAThreeBlockPiece) {
    // Layout's last string is row 0, so these are rows 1 and 0, which Picture() gives back at
    // indices 6 and 7.
    Layout({"XX...XXX", "X......."});
    // Held before the clear, because the pop-up is expected to be the one at the back of the list
    // and a taken one leaves the list.
    const tessel::ScoreCtr::ScoreData popUp = scoreCtr->listText.back();
    const Blocks placed = Drop(Piece(Type::I1), 1, 2);
    Clear(placed, 0.05f, isCollect);
    EXPECT_TRUE(isCollect);
    // 3 for the placed blocks plus 10 for one line; the pop-up below shows only the 10.
    EXPECT_EQ(inGame->scoreInt, 13);
    EXPECT_EQ(Picture()[6], "........");
    EXPECT_EQ(Picture()[7], "X.......");
    // delay is in seconds at 60 frames each; the 2 extra frames make up for the cast rounding
    // down.
    Frames(static_cast<int>(scoreCtr->delay * 60) + 2);
    EXPECT_EQ(popUp.scoreTxt->text(), "10");
    EXPECT_EQ(popUp.scoreObj->WorldPosition(), engine::Vec3(3, 1, 0));
}

TEST_F(LineClearTest, RowAndColumnTogetherClearTheCrossingOnce) {
    // An L0 on main (0, 7) covers (0, 7), (1, 7) and (1, 6): it completes column 7 and row 1.
    std::vector<std::string> picture(8, ".......X");
    picture[6] = "XXXXXX..";
    picture[7] = ".......";
    Layout(picture);
    // Counted before the piece exists. The layout holds 12 blocks, 6 in column 7 and 6 in row 1,
    // and the piece's 3 make the 15 expected back.
    const std::size_t pooled = creater->listCube.size();
    const Blocks placed = Drop(Piece(Type::L0), 0, 7);
    Clear(placed, 0, isCollect);
    EXPECT_EQ(inGame->scoreInt, 30 + 3);
    for (const std::string& row : Picture()) {
        EXPECT_EQ(row.find('X'), std::string::npos) << row;
    }
    Frames(120);
    // 8 blocks of the column and 7 more of the row, each back in the pool exactly once.
    EXPECT_EQ(creater->listCube.size(), pooled + 15);
    const std::set<CubeUnit*> unique(creater->listCube.begin(), creater->listCube.end());
    EXPECT_EQ(unique.size(), creater->listCube.size());
}

TEST_F(LineClearTest, PopUpAnchorAveragesTheNewCellsOfEveryLine) {
    // Pairs are (column, row). In the second list the crossing cell (7, 1) appears once for each
    // line, which pulls the mean towards it: 27 / 4 = 6.75 and 3 / 4 = 0.75.
    EXPECT_EQ(tessel::Grid::CenterOfList({{2, 1}, {3, 1}, {4, 1}}), engine::Vec2(3, 1));
    EXPECT_EQ(tessel::Grid::CenterOfList({{7, 0}, {7, 1}, {7, 1}, {6, 1}}),
              engine::Vec2(6.75f, 0.75f));
}

TEST_F(LineClearTest, RowBurstsRunOutwardsFromThePiece) {
    // Half-frame margins keep every wait off a frame boundary: 10.5 frames, then 6.5 a step.
    grid->waitDelete = 9.5f / 60;
    grid->waitPerUnit = 6.5f / 60;
    const float drop = 1.0f / 60;
    Layout({"XX...XXX"});
    // Old blocks of columns 0, 1, 5, 6 and 7 at indices 0 to 4. The pointers must be taken before
    // the clear, which empties the cells.
    Blocks row0;
    for (int c : {0, 1, 5, 6, 7}) {
        row0.push_back(grid->At(0, c));
    }
    const Blocks placed = Drop(Piece(Type::I1), 0, 2);
    Clear(placed, drop, isCollect);
    Blocks watched = placed;
    watched.insert(watched.end(), row0.begin(), row0.end());
    const std::map<const CubeUnit*, int> burstAt = RunAndRecordBursts(watched, 60);
    ASSERT_EQ(burstAt.size(), 8u);
    const int first = burstAt.at(placed[0]);
    // The clear's own frame is frame 1; the first frame 10.5 frame steps later is frame 12.
    EXPECT_EQ(first, 1 + 11);
    // Steps of waitPerUnit after the first burst, by column.
    const std::map<const CubeUnit*, int> steps = {{placed[0], 0}, {placed[1], 0}, {placed[2], 0},
                                                  {row0[2], 1},   {row0[1], 1},   {row0[3], 2},
                                                  {row0[0], 2},   {row0[4], 3}};
    for (const auto& [block, step] : steps) {
        // Each 6.5-frame wait ends on the 7th frame and the next starts from there, so the
        // rounding adds up: two steps take 14 frames, not 13.
        EXPECT_EQ(burstAt.at(block) - first, 7 * step) << "column " << block->col;
    }
}

TEST_F(LineClearTest, ColumnChainStartsAtThePieceFirstBlockInIt) {
    grid->waitDelete = 4.5f / 60;
    grid->waitPerUnit = 6.5f / 60;
    // A T0 with its main (top) block on (5, 1) covers (5, 1), (4, 1), (3, 1) and (4, 0).
    for (int r : {0, 1, 2, 6, 7}) {
        Place(r, 1);
    }
    Blocks column;
    for (int r = 0; r < 8; ++r) {
        // Rows 3, 4 and 5 are still null here; they are filled in once the piece is down, and
        // before the clear removes them from the grid.
        column.push_back(grid->At(r, 1));
    }
    const Blocks placed = Drop(Piece(Type::T0), 5, 1);
    for (int r : {3, 4, 5}) {
        column[r] = grid->At(r, 1);
    }
    Clear(placed, 0, isCollect);
    EXPECT_EQ(grid->At(4, 0), placed[3]);  // not on the cleared column
    const std::map<const CubeUnit*, int> burstAt = RunAndRecordBursts(column, 60);
    ASSERT_EQ(burstAt.size(), 8u);
    const int first = burstAt.at(column[5]);
    // Up from row 5: 5, 6, 7; down from row 4: 4, 3 (new), then 2, 1, 0.
    const int steps[8] = {3, 2, 1, 0, 0, 0, 1, 2};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(burstAt.at(column[r]) - first, 7 * steps[r]) << "row " << r;
    }
}

TEST_F(LineClearTest, NewPlacementMayClearWhileOlderChainsBurst) {
    Layout({"XXXXXXX.", "XXXXXXX."});
    const Blocks first = Drop(Piece(Type::O0), 0, 7);
    Clear(first, 0, isCollect);
    // Few enough frames that no block of the first row is back in the pool yet, as the count of 16
    // below requires.
    Frames(3);
    const Blocks second = Drop(Piece(Type::O0), 1, 7);
    bool secondCollect = false;
    Clear(second, 0, secondCollect);
    EXPECT_TRUE(secondCollect);
    // Twice 1 block plus 10 for a line: two single clears, not one double clear worth 30.
    EXPECT_EQ(inGame->scoreInt, 22);
    const std::size_t pooled = creater->listCube.size();
    Frames(120);
    EXPECT_EQ(creater->listCube.size(), pooled + 16);
    EXPECT_EQ(Picture(), std::vector<std::string>(8, "........"));
}

TEST_F(LineClearTest, DeleteSomeBlockTakesSevenTenths) {
    Layout({"XXXXXXXX", "XX......"});  // 10 blocks
    const std::size_t pooled = creater->listCube.size();
    grid->DeleteSomeBlock();
    int left = 0;
    for (const CubeUnit* b : grid->grid) {
        left += b != nullptr;
    }
    // Seven tenths of 10 is 7, which leaves 3. The cells empty at once, and the 7 blocks reach the
    // pool only after the frames below.
    EXPECT_EQ(left, 3);
    EXPECT_EQ(inGame->scoreInt, 0);
    Frames(60);
    EXPECT_EQ(creater->listCube.size(), pooled + 7);
}

// The board mirrors the rules: what a drop leaves, and what it scores, is what the rules' own
// board gives for the same cells.
TEST_F(LineClearTest, TheBoardClearsAsTheRulesClear) {
    // row and col place the piece's main block; lines is the number of rows and columns it should
    // complete. In the second case row 0 still lacks column 6 and row 1 lacks column 7, so nothing
    // clears.
    struct Case {
        std::vector<std::string> picture;
        Type type;
        int row, col;
        int lines;
    };
    const Case cases[] = {
        {{"XX...XXX", "X......."}, Type::I1, 1, 2, 1},
        {{"XXXXXXX.", "XXXXXX.."}, Type::O0, 0, 7, 0},
        {{".......X", ".......X", ".......X", ".......X", ".......X", ".......X", "XXXXXX..",
          "......."},
         Type::L0,
         0,
         7,
         2},
        {{"333333..", "444444.."}, Type::O1, 0, 6, 2},
        {{"XXXX....", "X.X.X.X."}, Type::Plus, 4, 3, 0},
    };
    for (const Case& k : cases) {
        // The cases share one fixture, so score and board must be reset or one case would leak
        // into the next.
        tessel::MainState::ResetToStart();
        ClearBoard();
        Layout(k.picture);
        const Blocks piece = Piece(k.type);
        // Taken before the drop, so that the piece enters this board only through Set below.
        rules::Board expected = grid->Value();
        std::vector<rules::Cell> cells;
        for (const auto& [r, c] : CoveredCells(piece, k.row, k.col)) {
            cells.push_back({r, c});
        }
        const Blocks placed = Drop(piece, k.row, k.col);
        for (const CubeUnit* b : placed) {
            expected.Set({b->row, b->col}, b->myData.ID);
        }
        std::vector<rules::Cell> order;
        for (const CubeUnit* b : placed) {
            order.push_back({b->row, b->col});
        }
        // Clears expected in place, which makes it the board the grid must match after CheckGrid.
        const rules::Clearing clearing = expected.ClearFullLines(order);
        bool collect = false;
        const int points = grid->CheckGrid(placed, 0, collect);
        EXPECT_EQ(clearing.count(), k.lines) << k.picture[0];
        EXPECT_EQ(grid->lastLineCount, k.lines);
        EXPECT_EQ(points, rules::LineScore(k.lines));
        EXPECT_EQ(collect, k.lines > 0);
        EXPECT_EQ(grid->Value(), expected) << k.picture[0];
        Frames(120);  // every burst over before the next case
    }
}

// The board clears and tells what the lines are worth; the score is the game's to raise.
TEST_F(LineClearTest, TheBoardLeavesTheScoreToTheGame) {
    Layout({"XX...XXX"});
    const Blocks placed = Drop(Piece(Type::I1), 0, 2);
    EXPECT_EQ(grid->CheckGrid(placed, 0, isCollect), 10);
    EXPECT_EQ(inGame->scoreInt, 0);
    // Lets the bursts finish, to show that no later step of the clear adds the points either.
    Frames(60);
    EXPECT_EQ(inGame->scoreInt, 0);
}

}  // namespace
