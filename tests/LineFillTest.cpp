#include <gtest/gtest.h>

#include "GameFixture.h"

namespace {

using game_test::Blocks;
using game_test::BoardFixture;
using game_test::Type;
using tessel::CubeUnit;

using LineFillTest = BoardFixture;

// The colour IDs of the whole board, top row first; '.' for an empty cell.
std::vector<std::string> Colours(const tessel::Grid& grid) {
    std::vector<std::string> rows;
    for (int r = grid.numberRow - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < grid.numberCol; ++c) {
            const CubeUnit* b = grid.At(r, c);
            line += b ? static_cast<char>('0' + b->myData.ID) : '.';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(LineFillTest, OnlyLinesThePieceWouldCompleteTakeItsColour) {
    Layout({"........", "........", "........", "........", "........", "........",
            "1111.111",    // row 1: the piece fills its gap
            "222..222"});  // row 0: one gap the piece does not cover
    const Blocks single = Piece(Type::O0);
    const tessel::SpriteData pieceColour = colors->GetSpriteData(5);
    grid->CheckGridFillTest(single, 1, 4, pieceColour);
    const std::vector<std::string> shown = Colours(*grid);
    EXPECT_EQ(shown[6], "5555.555");
    EXPECT_EQ(shown[7], "222..222");
    EXPECT_EQ(grid->listFill.size(), 7u);
    EXPECT_EQ(grid->At(1, 0)->render->sprite, pieceColour.sprite);
}

TEST_F(LineFillTest, CrossingLinesRestoreTheirOwnColours) {
    // A Z0 with its main block on (5, 4) covers (5, 4), (4, 4), (4, 3) and (3, 3): it completes
    // row 5 and column 3, which cross at the board block on (5, 3).
    for (int c = 0; c < 8; ++c) {
        if (c != 4) {
            Place(5, c, 1);
        }
    }
    for (int r : {0, 1, 2, 6, 7}) {
        Place(r, 3, 2);
    }
    Place(4, 0, 6);  // rows 4 and 3 and column 4 stay open elsewhere
    const std::vector<std::string> before = Colours(*grid);
    const Blocks z = Piece(Type::Z0);
    grid->CheckGridFillTest(z, 5, 4, colors->GetSpriteData(0));
    std::vector<std::string> expected = before;
    for (std::string& row : expected) {
        if (row[3] != '.') {
            row[3] = '0';
        }
    }
    expected[2] = "0000.000";
    EXPECT_EQ(Colours(*grid), expected);
    EXPECT_EQ(grid->listFill.size(), 12u);  // the crossing block once
    grid->TurnOffAllFillLine();
    EXPECT_EQ(Colours(*grid), before);
    EXPECT_EQ(grid->At(5, 3)->render->sprite, colors->GetSpriteData(1).sprite);
    EXPECT_TRUE(grid->listFill.empty());
    grid->TurnOffAllFillLine();  // a second time changes nothing
    EXPECT_EQ(Colours(*grid), before);
}

TEST_F(LineFillTest, PlacementCompletingNothingRecordsNothing) {
    Layout({"XXX.....", "X......."});
    const std::vector<std::string> before = Colours(*grid);
    grid->CheckGridFillTest(Piece(Type::I1), 0, 3, colors->GetSpriteData(4));
    EXPECT_TRUE(grid->listFill.empty());
    grid->TurnOffAllFillLine();
    EXPECT_EQ(Colours(*grid), before);
}

TEST_F(LineFillTest, WouldBeCompleteTestsCountThePieceCells) {
    Layout({"XXXXX...", "XX.XXXXX"});
    const Blocks bar = Piece(Type::I1);
    EXPECT_TRUE(grid->isRowFullTest(1, bar, 1, 5));
    EXPECT_FALSE(grid->isRowFullTest(1, bar, 1, 4));
    EXPECT_FALSE(grid->isRowFullTest(0, bar, 1, 5));
    EXPECT_TRUE(grid->IsInListTest(1, 7, bar, 1, 5));
    EXPECT_FALSE(grid->IsInListTest(1, 4, bar, 1, 5));
}

TEST_F(LineFillTest, RowFillWithTable) {
    Layout({"XXXXXX..",    // row 3: two gaps
            "XXX.XXXX",    // row 2: only gap column 3
            "........",    // row 1: empty
            "XXXXXXXX"});  // row 0: full
    for (int c = 0; c < 8; ++c) {
        EXPECT_TRUE(grid->IsRowFillWith(0, c)) << c;
        EXPECT_FALSE(grid->IsRowFillWith(3, c)) << c;
        EXPECT_FALSE(grid->IsRowFillWith(1, c)) << c;
        EXPECT_EQ(grid->IsRowFillWith(2, c), c == 3) << c;
    }
}

TEST_F(LineFillTest, ColFillWithTable) {
    for (int r = 0; r < 8; ++r) {
        Place(r, 0);
        if (r != 5) {
            Place(r, 1);
        }
        if (r != 5 && r != 6) {
            Place(r, 2);
        }
    }
    for (int r = 0; r < 8; ++r) {
        EXPECT_TRUE(grid->IsColFillWith(r, 0)) << r;
        EXPECT_EQ(grid->IsColFillWith(r, 1), r == 5) << r;
        EXPECT_FALSE(grid->IsColFillWith(r, 2)) << r;
    }
}

}  // namespace
