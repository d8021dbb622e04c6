/*
 * Checks the board's cells and its answers about where a piece fits against small layouts worked
 * out by hand. Tests fill cells with Place or Layout, make a piece with Piece, then ask the grid
 * or hand it a whole rules board through Show. Questions of fit and full lines follow the played
 * game, while grid->grid and At give the blocks on show, so the two can differ until AdoptShown.
 * Cells are given row first, world positions and Vec2 column first.
 */
#include "game/board/Grid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"

namespace {

using game_test::Blocks;
using game_test::BoardFixture;
using game_test::Type;
using tessel::Cell;
using tessel::CubeUnit;

using GridTest = BoardFixture;

TEST_F(GridTest, PreloadBuildsAnEmptyBoardFromTheRegistry) {
    EXPECT_EQ(grid->grid.size(), 64u);
    EXPECT_TRUE(std::all_of(grid->grid.begin(), grid->grid.end(), [](auto* b) { return !b; }));
    EXPECT_EQ(grid->pattemCreater, creater);
    EXPECT_EQ(grid->colorCtr, colors);
    EXPECT_TRUE(grid->listFill.empty());
}

// An answer names the cell of the piece's main block, which need not be its lowest or leftmost
// block. T0 gives (2,1) because no main cell in rows 0 and 1, nor (2,0), takes it.
TEST_F(GridTest, EmptyBoardFirstPlaceIsLowestThenLeftmost) {
    struct Case {
        Type type;
        Cell place;
    };
    // The square's main block is its centre, so row 0 and column 0 cannot hold it.
    const Case cases[] = {{Type::O0, {0, 0}}, {Type::O2, {1, 1}}, {Type::I1, {0, 0}},
                          {Type::I3, {0, 0}}, {Type::T0, {2, 1}}, {Type::L0, {0, 1}}};
    for (const Case& k : cases) {
        const Blocks piece = Piece(k.type);
        EXPECT_FALSE(grid->InvalidPlacePattem(piece)) << tessel::TypePattem::Name(k.type);
        EXPECT_TRUE(grid->ValidPlaceMoreThanOne(piece));
        EXPECT_EQ(grid->GetPlacePattem(piece), k.place) << tessel::TypePattem::Name(k.type);
        // The same place in the other order: Cell(2, 1) reads as Vec2(1, 2), x being the column.
        EXPECT_EQ(grid->PosValidPattem(piece),
                  engine::Vec2(static_cast<float>(k.place.C), static_cast<float>(k.place.R)));
    }
}

TEST_F(GridTest, BlockJustOutsideTheBoardMakesThePlacementIllegal) {
    const Blocks bar = Piece(Type::I1);  // columns -1, 0, +1 around its main block... main left
    const Blocks square = Piece(Type::O2);
    struct Case {
        const Blocks* piece;
        int row, col;
        bool invalid;
    };
    // The bar covers its main cell and the two to its right, so main column 5 takes columns 5 to 7
    // and still fits. The square reaches one cell out on all sides, which leaves 1 to 6 for its
    // main row and column.
    const Case cases[] = {
        {&bar, 0, 5, false},    {&bar, 0, 6, true},  // would reach column 8
        {&bar, 7, 0, false},    {&bar, 8, 0, true},  // row numberRow
        {&bar, -1, 0, true},    {&bar, 0, -1, true},
        {&square, 1, 1, false}, {&square, 0, 1, true},  // row -1
        {&square, 1, 0, true},                          // column -1
        {&square, 7, 3, true},                          // row 8
        {&square, 6, 6, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(grid->InvalidPoint(*k.piece, k.row, k.col), k.invalid)
            << "main on " << k.row << "," << k.col;
    }
}

// With column 4 taken, a bar from column 2 covers 2 to 4 and hits it. From 1 it ends at 3 and from
// 5 it starts just past it, so both neighbours stay legal.
TEST_F(GridTest, OccupiedCellRefusesThePiece) {
    Place(3, 4);
    const Blocks bar = Piece(Type::I1);
    EXPECT_TRUE(grid->InvalidPoint(bar, 3, 2));
    EXPECT_TRUE(grid->InvalidPoint(bar, 3, 4));
    EXPECT_FALSE(grid->InvalidPoint(bar, 3, 5));
    EXPECT_FALSE(grid->InvalidPoint(bar, 3, 1));
}

TEST_F(GridTest, OnlyOnePlaceLeft) {
    // Everything full but a 1x3 gap on row 5, columns 2 to 4.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (!(r == 5 && c >= 2 && c <= 4)) {
                Place(r, c);
            }
        }
    }
    const Blocks bar = Piece(Type::I1);
    EXPECT_FALSE(grid->InvalidPlacePattem(bar));
    EXPECT_FALSE(grid->ValidPlaceMoreThanOne(bar));
    EXPECT_EQ(grid->PosValidPattem(bar), engine::Vec2(2, 5));
    EXPECT_EQ(grid->GetPlacePattem(bar), Cell(5, 2));
    // The two-cell piece fits the same gap twice, at columns 2 and 3, which shows that the count
    // depends on the piece and not on the number of gaps.
    EXPECT_TRUE(grid->ValidPlaceMoreThanOne(Piece(Type::I0)));
}

// Both place searches answer (0,0) when nothing fits, which is also a real answer on an empty
// board. InvalidPlacePattem is what tells the two apart.
TEST_F(GridTest, FitsNowhereLooksLikeTheCorner) {
    // The full rows between and the full cells beside each hole leave no two empty cells touching,
    // so only the single block still fits.
    Layout({"XXXXXXXX", "X.X.X.X.", "XXXXXXXX", ".X.X.X.X", "XXXXXXXX", "X.X.X.X.", "XXXXXXXX",
            ".X.X.X.X"});
    const Blocks pair = Piece(Type::I0);
    EXPECT_TRUE(grid->InvalidPlacePattem(pair));
    EXPECT_FALSE(grid->ValidPlaceMoreThanOne(pair));
    EXPECT_EQ(grid->PosValidPattem(pair), engine::Vec2(0, 0));
    EXPECT_EQ(grid->GetPlacePattem(pair), Cell(0, 0));
    EXPECT_FALSE(grid->InvalidPlacePattem(Piece(Type::O0)));
}

TEST_F(GridTest, SetAllBlockReturnsEveryBlockToThePool) {
    // Layout lists the top row first: these four strings are rows 3 down to 0, so the last X of
    // the first string is At(3, 7).
    Layout({"X......X", "........", "..XX....", "X......."});
    // Counted once the five blocks are on the board, so the rise below is SetAllBlock's alone.
    const std::size_t pooled = creater->listCube.size();
    // Taken now because the cell is null afterwards; the pooled block can still be read through
    // this pointer.
    CubeUnit* corner = grid->At(3, 7);
    grid->SetAllBlock();
    EXPECT_EQ(creater->listCube.size(), pooled + 5);
    EXPECT_TRUE(std::all_of(grid->grid.begin(), grid->grid.end(), [](auto* b) { return !b; }));
    EXPECT_EQ(corner->node().WorldPosition(), engine::Vec3(0, -100, 0));
    EXPECT_EQ(corner->row, 3);  // blocks keep their last cell
    EXPECT_EQ(corner->col, 7);
}

// The cells follow the rules' board: blocks appear, recolour and go back to the pool, and a
// block that stays keeps its place on the screen.
TEST_F(GridTest, CellsShowTheRulesBoard) {
    tessel::rules::Board board(grid->numberRow, grid->numberCol);
    board.Set({0, 0}, 2);
    board.Set({0, 1}, 2);
    board.Set({7, 7}, 5);
    grid->Show(board);
    EXPECT_EQ(grid->Value(), board);
    ASSERT_NE(grid->At(7, 7), nullptr);
    EXPECT_EQ(grid->At(7, 7)->row, 7);
    EXPECT_EQ(grid->At(7, 7)->col, 7);
    EXPECT_EQ(grid->At(7, 7)->node().WorldPosition(), engine::Vec3(7, 7, 0));
    EXPECT_EQ(grid->At(0, 0)->myData.ID, 2);

    // Comparing pointers shows that the very same block stayed, which an equal colour alone would
    // not.
    CubeUnit* kept = grid->At(0, 0);
    const std::size_t pooled = creater->listCube.size();
    board.Set({0, 1}, tessel::rules::kEmpty);
    board.Set({7, 7}, 3);
    grid->Show(board);
    EXPECT_EQ(grid->Value(), board);
    EXPECT_EQ(grid->At(0, 0), kept);
    EXPECT_EQ(grid->At(0, 1), nullptr);
    EXPECT_EQ(grid->At(7, 7)->myData.ID, 3);
    EXPECT_EQ(creater->listCube.size(), pooled + 1);  // the emptied cell's block went back

    grid->Show(tessel::rules::Board(grid->numberRow, grid->numberCol));
    EXPECT_TRUE(std::all_of(grid->grid.begin(), grid->grid.end(), [](auto* b) { return !b; }));
}

// Where a piece fits and which lines it would fill are the played game's to say: a block taken
// off the cells by hand still holds its cell until the game takes the cells over.
TEST_F(GridTest, FitsAndFullLinesAreAskedOfTheGame) {
    for (int c = 0; c < grid->numberCol; ++c) {
        Place(0, c);
    }
    const Blocks single = Piece(Type::O0);
    // A reference to the grid's own slot, so setting it to null empties the cell itself. The block
    // is handed to the pool first, while the slot still points to it.
    CubeUnit*& cell = grid->At(0, 3);
    creater->SetCube(cell);
    cell = nullptr;
    EXPECT_TRUE(grid->InvalidPoint(single, 0, 3));
    // The second argument is a column counted as filled. The game still holds all of row 0 here;
    // once column 3 is open, only filling column 3 completes the row.
    EXPECT_TRUE(grid->IsRowFillWith(0, 5));
    EXPECT_EQ(grid->GetPlacePattem(single), Cell(1, 0));

    gamePlay->AdoptShown();
    EXPECT_EQ(gamePlay->OutsideChanges(), 1);
    EXPECT_FALSE(grid->InvalidPoint(single, 0, 3));
    EXPECT_FALSE(grid->IsRowFillWith(0, 5));
    EXPECT_TRUE(grid->IsRowFillWith(0, 3));
    EXPECT_EQ(grid->GetPlacePattem(single), Cell(0, 3));
}

class SmallBoardTest : public BoardFixture {
  protected:
    // Runs in place of the base SetUp, so the board is built once, with no rows.
    void SetUp() override { Build({.rows = 0, .cols = 5}); }
};

TEST_F(SmallBoardTest, BoardWithoutRowsFitsNothing) {
    const Blocks single = Piece(Type::O0);
    EXPECT_TRUE(grid->InvalidPlacePattem(single));
    EXPECT_FALSE(grid->ValidPlaceMoreThanOne(single));
    // A column without cells has no empty one, so it counts as full even though no piece can be
    // placed.
    EXPECT_TRUE(grid->IsColFillWith(0, 2));
}

}  // namespace
