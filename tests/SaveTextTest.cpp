/*
 * Pins down the text form of a saved game from both sides: FormatSaveText must write it exactly,
 * and ParseSaveText must read it back to an equal SavedGame or return nothing at all. One worked
 * game of 2 x 3 cells and its text are shared by the tests. The refusal cases are mostly that text
 * with a single fault in it, so each refusal points at one rule. The reader is told the board size
 * by its caller, because the text carries only a run of cells.
 */
#include "game/board/SaveText.h"

#include <gtest/gtest.h>

#include "game/board/GameDefine.h"

namespace {

using tessel::FormatSaveText;
using tessel::ParseSaveText;
using tessel::SavedGame;
using tessel::SavedPiece;
using Type = tessel::TypePattem::Type;

// Two rows, three columns: ID 3 on (0, 0); ID 0 on (1, 1) and ID 7 on (1, 2); score 125;
// an I1 turned once, an empty slot, an unturned LB0.
SavedGame WorkedExample() {
    SavedGame game;
    // Cells run row by row, so (r, c) is at index r * 3 + c: (1, 2) is index 5, which holds 7.
    game.cells = {3, 9, 9, 9, 0, 7};
    game.score = 125;
    game.tray = {SavedPiece{Type::I1, 1}, std::nullopt, SavedPiece{Type::LB0, 0}};
    return game;
}

// Four plus signs part five fields: cells, score and three slots. Every cell is followed by a
// dash, even the last, and an empty slot is an empty field, hence the "++".
constexpr const char* kWorkedText = "3-9-9-9-0-7-+125+I1-1++LB0-0";

TEST(SaveTextTest, WorkedExampleWritesTheStoredText) {
    const std::string text = FormatSaveText(WorkedExample());
    EXPECT_EQ(text, kWorkedText);
    EXPECT_EQ(text.size(), 28u);
}

TEST(SaveTextTest, WorkedExampleReadsBack) {
    const std::optional<SavedGame> game = ParseSaveText(kWorkedText, 2, 3);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(*game, WorkedExample());
    EXPECT_EQ(FormatSaveText(*game), kWorkedText);
}

TEST(SaveTextTest, EmptyTrayAndLargeNumbersRoundTrip) {
    SavedGame game;
    game.cells.assign(64, 9);
    game.cells[63] = 8;
    // The ceiling itself must survive the round trip; line by line the text below spells it as
    // 2000000000.
    game.score = tessel::GameDefine::maxScore;
    game.tray = {std::nullopt, SavedPiece{Type::Plus, 2}, std::nullopt};
    const std::string text = FormatSaveText(game);
    std::string cells;
    // Only 63 entries are built here, since the last cell is the 8 that opens the expected tail.
    for (int i = 0; i < 63; ++i) {
        cells += "9-";
    }
    EXPECT_EQ(text, cells + "8-+2000000000++Plus-2+");
    EXPECT_EQ(ParseSaveText(text, 8, 8), game);
}

struct DamagedCase {
    const char* why;
    std::string text;
};

TEST(SaveTextTest, DamagedTextsAreRefusedWhole) {
    // Every text is read as 2 x 3, so a cell list must have exactly six entries. The two "no free
    // cell" texts are well formed and are refused for their content: all their cells are below 9.
    const DamagedCase cases[] = {
        {"empty", ""},
        {"four fields", "3-9-9-9-0-7-+125+I1-1+"},
        {"six fields", "3-9-9-9-0-7-+125+I1-1++LB0-0+"},
        {"one cell short", "3-9-9-9-0-+125+I1-1++LB0-0"},
        {"one cell too many", "3-9-9-9-0-7-9-+125+I1-1++LB0-0"},
        {"last cell without its dash", "3-9-9-9-0-7+125+I1-1++LB0-0"},
        {"empty cell entry", "3--9-9-0-7-+125+I1-1++LB0-0"},
        {"cell not a number", "3-x-9-9-0-7-+125+I1-1++LB0-0"},
        {"cell with a sign", "3-+9-9-9-0-7-+125+I1-1++LB0-0"},
        {"cell overflowing", "3-99999999999-9-9-0-7-+125+I1-1++LB0-0"},
        {"score missing", "3-9-9-9-0-7-++I1-1++LB0-0"},
        {"score not a number", "3-9-9-9-0-7-+12a+I1-1++LB0-0"},
        {"negative score", "3-9-9-9-0-7-+-125+I1-1++LB0-0"},
        {"score with spaces", "3-9-9-9-0-7-+ 125+I1-1++LB0-0"},
        {"score overflowing", "3-9-9-9-0-7-+2147483648+I1-1++LB0-0"},
        {"score at the int limit", "3-9-9-9-0-7-+2147483647+I1-1++LB0-0"},
        {"score above the ceiling", "3-9-9-9-0-7-+2000000001+I1-1++LB0-0"},
        {"no free cell", "3-1-0-5-0-7-+125+I1-1++LB0-0"},
        {"no free cell, empty tray", "0-0-0-0-0-0-+50+++"},
        {"type without count", "3-9-9-9-0-7-+125+I1++LB0-0"},
        {"unknown type without count", "3-9-9-9-0-7-+125+L2++LB0-0"},
        {"field without a dash", "3-9-9-9-0-7-+125+x++LB0-0"},
        {"type with empty count", "3-9-9-9-0-7-+125+I1-++LB0-0"},
        {"count not a number", "3-9-9-9-0-7-+125+I1-one++LB0-0"},
        {"negative count", "3-9-9-9-0-7-+125+I1--1++LB0-0"},
        {"two counts", "3-9-9-9-0-7-+125+I1-1-2++LB0-0"},
    };
    for (const DamagedCase& k : cases) {
        EXPECT_FALSE(ParseSaveText(k.text, 2, 3).has_value()) << k.why << ": " << k.text;
    }
}

// A name that is no type's is a single block; the slot keeps its turn count.
TEST(SaveTextTest, UnknownTypeNamesReadAsTheSingleBlock) {
    // The turn count must still be a number here; the same unknown name without one is refused
    // above.
    struct Case {
        const char* why;
        const char* field;
        int turns;
    };
    const Case cases[] = {
        {"no such type", "L2-1", 1},      {"lower case", "lb0-0", 0},
        {"one letter off", "LB9-2", 2},   {"empty name", "-1", 1},
        {"name with spaces", " I1-0", 0},
    };
    for (const Case& k : cases) {
        // Only the first slot's field is swapped, so the rest must still equal the worked example.
        const std::string text = std::string("3-9-9-9-0-7-+125+") + k.field + "++LB0-0";
        const std::optional<SavedGame> game = ParseSaveText(text, 2, 3);
        ASSERT_TRUE(game.has_value()) << k.why << ": " << text;
        SavedGame expected = WorkedExample();
        expected.tray[0] = SavedPiece{Type::O0, k.turns};
        EXPECT_EQ(*game, expected) << k.why;
    }
}

TEST(SaveTextTest, ScoreUpToTheCeilingAndOneFreeCellAreRead) {
    // Both limits are met exactly: the score equals the ceiling, and index 3 is the one free cell.
    const auto game = ParseSaveText("3-1-0-9-0-7-+2000000000+I1-1++LB0-0", 2, 3);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->score, 2000000000);
    EXPECT_EQ(game->cells[3], 9);
}

TEST(SaveTextTest, TextOfAnotherBoardSizeIsRefused) {
    // The text has 6 cells, while 3 x 3 asks for 9 and 1 x 3 for 3.
    EXPECT_FALSE(ParseSaveText(kWorkedText, 3, 3).has_value());
    EXPECT_FALSE(ParseSaveText(kWorkedText, 1, 3).has_value());
    EXPECT_TRUE(ParseSaveText(kWorkedText, 3, 2).has_value());  // same cell count
}

TEST(SaveTextTest, AnyCellValueAboveEightIsAnEmptyCell) {
    // The values 10 and 42 are kept as read, not turned into 9, so code that looks for free cells
    // must compare with "above 8".
    const auto game = ParseSaveText("3-10-9-42-0-7-+125+I1-1++LB0-0", 2, 3);
    ASSERT_TRUE(game.has_value());
    EXPECT_EQ(game->cells, (std::vector<int>{3, 10, 9, 42, 0, 7}));
}

TEST(SaveTextTest, ColoursOutsideThePaletteAreRefused) {
    // The fourth argument is a number of colours: 8 allows IDs 0 to 7. The 9s pass as free cells
    // and are not held to that limit.
    EXPECT_TRUE(ParseSaveText(kWorkedText, 2, 3, 8).has_value());
    EXPECT_FALSE(ParseSaveText(kWorkedText, 2, 3, 7).has_value());  // ID 7 has no colour
    EXPECT_TRUE(ParseSaveText("8-9-9-9-9-9-+0+++", 2, 3).has_value());
}

}  // namespace
