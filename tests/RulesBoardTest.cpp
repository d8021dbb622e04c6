// The board, the pieces and the line score as plain values, with no scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/Piece.h"
#include "game/rules/Score.h"

namespace {

using tessel::rules::Board;
using tessel::rules::Cell;
using tessel::rules::ClearedBlock;
using tessel::rules::ClearedLine;
using tessel::rules::Clearing;
using tessel::rules::kEmpty;
using tessel::rules::Offset;
using tessel::rules::Piece;
using tessel::rules::PieceType;

// A board drawn top row first: '.' empty, a digit a block of that colour.
Board Drawn(const std::vector<std::string>& rows) {
    Board board(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(rows.size() - 1 - i);
        for (std::size_t c = 0; c < rows[i].size(); ++c) {
            if (rows[i][c] != '.') {
                board.Set({r, static_cast<int>(c)}, rows[i][c] - '0');
            }
        }
    }
    return board;
}

std::vector<std::string> Drawing(const Board& board) {
    std::vector<std::string> rows;
    for (int r = board.rows() - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < board.cols(); ++c) {
            const int v = board.At({r, c});
            row += v == kEmpty ? '.' : static_cast<char>('0' + v);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<Offset> Blocks(const Piece& p) {
    return {p.blocks().begin(), p.blocks().end()};
}

TEST(RulesPieceTest, ShapesAreTheCatalogueMainBlockFirst) {
    struct Case {
        PieceType type;
        std::vector<Offset> blocks;
    };
    const Case cases[] = {
        {PieceType::O0, {{0, 0}}},
        {PieceType::O1, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {PieceType::O2,
         {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}}},
        {PieceType::I0, {{0, 0}, {0, 1}}},
        {PieceType::I1, {{0, -1}, {0, 0}, {0, 1}}},
        {PieceType::I2, {{0, -1}, {0, 0}, {0, 1}, {0, 2}}},
        {PieceType::I3, {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}}},
        {PieceType::L0, {{0, 1}, {1, 1}, {1, 0}}},
        {PieceType::L1, {{0, -1}, {1, 0}, {1, 1}, {1, -1}, {-1, -1}}},
        {PieceType::T0, {{1, 0}, {0, 0}, {-1, 0}, {0, -1}}},
        {PieceType::T1, {{0, -1}, {0, 0}, {0, 1}, {1, 1}, {-1, 1}}},
        {PieceType::LB0, {{1, 0}, {0, 0}, {-1, 0}, {-1, 1}}},
        {PieceType::Z0, {{1, 0}, {0, 0}, {0, -1}, {-1, -1}}},
        {PieceType::U0, {{1, 0}, {0, 0}, {-1, 0}, {-1, 1}, {1, 1}}},
        {PieceType::Plus, {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}}},
        {PieceType::W, {{1, 0}, {0, 0}, {0, -1}, {1, 1}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Blocks(Piece(c.type)), c.blocks) << tessel::rules::Name(c.type);
        EXPECT_EQ(tessel::rules::FindType(tessel::rules::Name(c.type)), c.type);
    }
    EXPECT_EQ(tessel::rules::TypeFromName("lb0"), PieceType::O0);
    EXPECT_EQ(tessel::rules::TypeFromName(""), PieceType::O0);
    EXPECT_EQ(tessel::rules::TypeFromName("LB0"), PieceType::LB0);
}

TEST(RulesPieceTest, TurnsAreClockwiseQuarterTurnsCounted) {
    // L0: XX / .M -> one clockwise turn puts the main block bottom-left of the bend.
    const Piece once(PieceType::L0, 1);
    EXPECT_EQ(Blocks(once), (std::vector<Offset>{{-1, 0}, {-1, 1}, {0, 1}}));
    EXPECT_EQ(once.turns(), 1);
    // Four turns and five give the shape of none and of one, and keep their count.
    EXPECT_EQ(Blocks(Piece(PieceType::L0, 4)), Blocks(Piece(PieceType::L0)));
    EXPECT_EQ(Blocks(Piece(PieceType::L0, 5)), Blocks(once));
    EXPECT_EQ(Piece(PieceType::L0, 5).turns(), 5);
    Piece turned(PieceType::L0);
    turned.Turn();
    EXPECT_EQ(turned, once);
    // Measured from the main block, as the tray reports it.
    EXPECT_EQ(Piece(PieceType::I1).FromMain(2), (Offset{0, 2}));
}

TEST(RulesBoardTest, PlacementFitsInsideOnEmptyCellsOnly) {
    const Board board = Drawn({
        "........",
        "........",
        "........",
        "........",
        "........",
        "...0....",
        "........",
        "........",
    });
    struct Case {
        PieceType type;
        Cell main;
        bool fits;
    };
    const Case cases[] = {
        {PieceType::O0, {0, 0}, true},
        {PieceType::O0, {2, 3}, false},
        {PieceType::O0, {8, 0}, false},
        {PieceType::O0, {0, -1}, false},
        {PieceType::O2, {0, 0}, false},
        {PieceType::O2, {1, 1}, true},
        {PieceType::O2, {2, 3}, false},
        {PieceType::O2, {6, 6}, true},
        {PieceType::O2, {7, 6}, false},
        // The long bar's main block is its left end.
        {PieceType::I3, {0, 3}, true},
        {PieceType::I3, {0, 4}, false},
        {PieceType::I3, {2, 0}, false},
        {PieceType::I3, {1, 3}, true},
        // L0 bends up and left from its main block.
        {PieceType::L0, {0, 7}, true},
        {PieceType::L0, {0, 0}, false},
        {PieceType::L0, {1, 3}, false},
        {PieceType::L0, {1, 2}, true},
        {PieceType::L0, {7, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(board.Fits(Piece(c.type), c.main), c.fits)
            << tessel::rules::Name(c.type) << " on " << c.main.row << "," << c.main.col;
    }
    // The scan runs rows from the bottom, each row from the left.
    EXPECT_EQ(Board().FirstFit(Piece(PieceType::O2)), (Cell{1, 1}));
    EXPECT_EQ(Board().FirstFit(Piece(PieceType::O0)), (Cell{0, 0}));
    EXPECT_EQ(board.FirstFit(Piece(PieceType::I3)), (Cell{0, 0}));
}

TEST(RulesBoardTest, FitsOnceOrNowhere) {
    const Board one = Drawn({
        "000",
        "0.0",
        "000",
    });
    EXPECT_TRUE(one.FitsAnywhere(Piece(PieceType::O0)));
    EXPECT_FALSE(one.FitsMoreThanOnce(Piece(PieceType::O0)));
    EXPECT_EQ(one.FirstFit(Piece(PieceType::O0)), (Cell{1, 1}));
    EXPECT_FALSE(one.FitsAnywhere(Piece(PieceType::I0)));
    EXPECT_FALSE(one.FirstFit(Piece(PieceType::I0)).has_value());
    const Board two = Drawn({
        "0.0",
        "000",
        "0.0",
    });
    EXPECT_TRUE(two.FitsMoreThanOnce(Piece(PieceType::O0)));
}

// A piece in the hand is only its blocks, measured as the tray built them; their first
// block is the main one wherever it lies in the piece.
TEST(RulesBoardTest, LooseBlocksFitAsTheirPieceDoes) {
    const Board board = Drawn({
        "......",
        "..0...",
        "......",
        "0.....",
    });
    for (const PieceType type : {PieceType::O2, PieceType::I3, PieceType::L0, PieceType::T0}) {
        const Piece piece(type, 1);
        const std::vector<Offset> loose = Blocks(piece);
        for (int r = -1; r <= board.rows(); ++r) {
            for (int c = -1; c <= board.cols(); ++c) {
                EXPECT_EQ(board.Fits(loose, {r, c}), board.Fits(piece, {r, c}))
                    << tessel::rules::Name(type) << " on " << r << "," << c;
            }
        }
        EXPECT_EQ(board.FirstFit(loose), board.FirstFit(piece)) << tessel::rules::Name(type);
        EXPECT_EQ(board.FitsMoreThanOnce(loose), board.FitsMoreThanOnce(piece));
    }
    // Shifted blocks are the same piece: only the distances from the main block count.
    const std::vector<Offset> pair{{5, 5}, {5, 6}};
    EXPECT_TRUE(board.Fits(pair, {0, 1}));
    EXPECT_FALSE(board.Fits(pair, {2, 1}));  // its second block lands on the 0 at (2,2)
    EXPECT_FALSE(board.Fits(pair, {0, 5}));  // off the right edge
    EXPECT_EQ(board.FirstFit(pair), (Cell{0, 1}));
    // No blocks is no piece: it goes nowhere.
    EXPECT_FALSE(board.FitsAnywhere(std::vector<Offset>{}));
}

TEST(RulesBoardTest, LinesFullWithExtraCells) {
    const Board board = Drawn({
        "0..",
        "0.0",
        ".00",
    });
    const std::vector<Cell> none;
    const std::vector<Cell> bottomLeft{{0, 0}};
    const std::vector<Cell> middle{{1, 1}, {2, 1}};
    EXPECT_FALSE(board.ColumnFullWith(0, none));
    EXPECT_TRUE(board.ColumnFullWith(0, bottomLeft));
    EXPECT_TRUE(board.RowFullWith(0, bottomLeft));
    EXPECT_FALSE(board.RowFullWith(1, bottomLeft));
    EXPECT_TRUE(board.RowFullWith(1, middle));
    EXPECT_TRUE(board.ColumnFullWith(1, middle));
    EXPECT_FALSE(board.ColumnFullWith(2, middle));  // the top right stays empty
    EXPECT_FALSE(board.RowFullWith(2, middle));
    // Extra cells off the board count for nothing.
    EXPECT_FALSE(board.RowFullWith(2, std::vector<Cell>{{2, 3}, {2, -1}}));
}

struct ClearCase {
    const char* why;
    std::vector<std::string> before;
    PieceType type;
    int turns;
    Cell main;
    std::vector<std::string> after;
    int lines;
};

class RulesClearTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(RulesClearTest, FullLinesAreClearedAndNothingElse) {
    const ClearCase& c = GetParam();
    Board board = Drawn(c.before);
    const Piece piece(c.type, c.turns, 5);
    ASSERT_TRUE(board.Fits(piece, c.main)) << c.why;
    const std::vector<Cell> placed = board.Place(piece, c.main);
    const Clearing clearing = board.ClearFullLines(placed);
    EXPECT_EQ(Drawing(board), c.after) << c.why;
    EXPECT_EQ(clearing.count(), c.lines) << c.why;
    int blocks = 0;
    for (const ClearedLine& line : clearing.lines) {
        blocks += static_cast<int>(line.up.size() + line.down.size());
    }
    EXPECT_EQ(clearing.cells, blocks) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, RulesClearTest,
    ::testing::Values(
        ClearCase{"nothing completes",
                  {"....", "....", "11.."},
                  PieceType::O0,
                  0,
                  {0, 3},
                  {"....", "....", "11.5"},
                  0},
        ClearCase{"one row",
                  {"....", "2...", "1..1"},
                  PieceType::I0,
                  0,
                  {0, 1},
                  {"....", "2...", "...."},
                  1},
        ClearCase{"one column",
                  {"...", "1..", "1.."},
                  PieceType::O0,
                  0,
                  {2, 0},
                  {"...", "...", "..."},
                  1},
        // The crossing cell is taken by the column; the row still counts as full.
        ClearCase{"a row and a column",
                  {".11", "1..", "1.."},
                  PieceType::O0,
                  0,
                  {2, 0},
                  {"...", "...", "..."},
                  2},
        ClearCase{"two rows by a square",
                  {"....", "11..", "11.."},
                  PieceType::O1,
                  0,
                  {0, 2},
                  {"....", "....", "...."},
                  2},
        // Every column goes first; each row then counts as full, though its blocks are gone.
        ClearCase{"a full board",
                  {"1.1", "...", "1.1"},
                  PieceType::Plus,
                  0,
                  {1, 1},
                  {"...", "...", "..."},
                  6},
        ClearCase{"a column beside blocks that stay",
                  {"1..", "...", "1.3"},
                  PieceType::O0,
                  0,
                  {1, 0},
                  {"...", "...", "..3"},
                  1}));

// Each line bursts outwards from the dropped piece: up (right) from the first dropped block on
// it, then down (left) from just below (left of) it; older blocks are marked as such.
TEST(RulesBoardTest, ClearOrderRunsOutwardsFromThePiece) {
    Board board = Drawn({"........", "12...113"});
    const Piece bar(PieceType::I1, 0, 4);  // main block at its left end
    const std::vector<Cell> placed = board.Place(bar, {0, 2});
    const Clearing clearing = board.ClearFullLines(placed);
    ASSERT_EQ(clearing.count(), 1);
    const ClearedLine& row = clearing.lines[0];
    EXPECT_EQ(row.kind, ClearedLine::Kind::Row);
    EXPECT_EQ(row.from, 2);
    // Dropped blocks on columns 2 to 4 burst first; the rest one step later each.
    const std::vector<ClearedBlock> up{{{0, 2}, 4, false}, {{0, 3}, 4, false}, {{0, 4}, 4, false},
                                       {{0, 5}, 1, true},  {{0, 6}, 1, true},  {{0, 7}, 3, true}};
    EXPECT_EQ(row.up, up);
    const std::vector<ClearedBlock> down{{{0, 1}, 2, true}, {{0, 0}, 1, true}};
    EXPECT_EQ(row.down, down);
}

TEST(RulesBoardTest, ClearOrderOfColumnsThenRowsWithHalves) {
    // A column whose dropped blocks are not the lowest: the chain runs up from the first one
    // of the piece's order and down from the cell below it.
    Board board = Drawn({
        "1...",
        "....",
        "....",
        "....",
        "3...",
    });
    const Piece bar(PieceType::I1, 1, 6);  // vertical: rows main, main-1, main+1
    ASSERT_EQ(Blocks(bar), (std::vector<Offset>{{1, 0}, {0, 0}, {-1, 0}}));
    const std::vector<Cell> placed = board.Place(bar, {3, 0});
    ASSERT_EQ(placed, (std::vector<Cell>{{3, 0}, {2, 0}, {1, 0}}));
    const Clearing clearing = board.ClearFullLines(placed);
    ASSERT_EQ(clearing.count(), 1);
    const ClearedLine& col = clearing.lines[0];
    EXPECT_EQ(col.kind, ClearedLine::Kind::Column);
    EXPECT_EQ(col.from, 3);
    EXPECT_EQ(col.up, (std::vector<ClearedBlock>{{{3, 0}, 6, false}, {{4, 0}, 1, true}}));
    EXPECT_EQ(col.down, (std::vector<ClearedBlock>{
                            {{2, 0}, 6, false}, {{1, 0}, 6, false}, {{0, 0}, 3, true}}));
}

TEST(RulesBoardTest, ColumnsAreClearedBeforeRowsAndNoBlockTwice) {
    Board board = Drawn({
        "....",
        "....",
        ".222",
    });
    const Piece piece(PieceType::I1, 1, 7);  // upright, main block on top
    const std::vector<Cell> placed = board.Place(piece, {2, 0});
    const Clearing clearing = board.ClearFullLines(placed);
    ASSERT_EQ(clearing.count(), 2);
    EXPECT_EQ(clearing.lines[0].kind, ClearedLine::Kind::Column);
    EXPECT_EQ(clearing.lines[0].index, 0);
    EXPECT_EQ(clearing.lines[1].kind, ClearedLine::Kind::Row);
    EXPECT_EQ(clearing.lines[1].index, 0);
    // The row's own half runs from the dropped block on it, (0, 0), already gone.
    EXPECT_EQ(clearing.lines[1].from, 0);
    EXPECT_EQ(clearing.lines[1].up.size(), 3u);
    EXPECT_TRUE(clearing.lines[1].down.empty());
    EXPECT_EQ(clearing.cells, 3 + 3);
    EXPECT_EQ(board.Filled(), 0);
}

TEST(RulesScoreTest, LineBonusAndBlockPoints) {
    const std::pair<int, int> table[] = {{0, 0},    {1, 10},   {2, 30},    {3, 60},
                                         {4, 100},  {5, 150},  {6, 250},   {7, 500},
                                         {8, 1000}, {9, 1000}, {16, 1000}, {-1, 0}};
    for (const auto& [lines, bonus] : table) {
        EXPECT_EQ(tessel::rules::LineScore(lines), bonus) << lines << " lines";
    }
    // A drop that completes nothing scores its blocks: 5 for a Plus.
    EXPECT_EQ(tessel::rules::DropPoints(0, 5), 5);
    // One row by a 3-block piece: 10 + 3.
    EXPECT_EQ(tessel::rules::DropPoints(1, 3), 13);
    // A row and a column together: 30 and the blocks.
    EXPECT_EQ(tessel::rules::DropPoints(2, 4), 34);
    EXPECT_EQ(tessel::rules::AddPoints(tessel::rules::kMaxScore - 3, 13), tessel::rules::kMaxScore);
    EXPECT_EQ(tessel::rules::AddPoints(120, 13), 133);
}

}  // namespace
