/*
 * Checks how a game in play becomes one line of text and how that text becomes a game again.
 * SaveData writes the board, score and slots; OnAppPause puts that text in the settings with a
 * continue flag, and LoadDataSave uses up both to rebuild the scene. The fixture builds a small
 * play scene first, and the tests then lay blocks and pieces by hand or store a text directly.
 * Expected texts are spelled out in full, so a change to the format shows up here.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/board/SaveText.h"

namespace {

using game_test::Blocks;
using game_test::Type;
using tessel::CubeUnit;
using tessel::MainState;
using tessel::NextViewer;
using tessel::Settings;

// Six cells row by row from row 0, each a colour ID or 9 for an empty cell, then the score and one
// field per slot. The 7 is the sixth number, so it belongs to row 1, column 2. A piece is its name
// and its turns; the two plus signs side by side are the empty middle slot.
constexpr const char* kWorkedText = "3-9-9-9-0-7-+125+I1-1++LB0-0";

// The play scene on a board of 2 x 3, where a restored game can also end.
class SaveGameTest : public game_test::GameFixture {
  protected:
    // Unequal sides make a mix-up of rows and columns visible: a text read column by column would
    // put the blocks elsewhere.
    void SetUp() override { BuildPlay(2, 3); }

    // Kept apart from SetUp so that a test can rebuild the scene between cases.
    void BuildPlay(int rows, int cols) {
        game_test::SceneOptions options = game_test::SceneOptions::Play();
        options.rows = rows;
        options.cols = cols;
        Build(options);
    }

    void Deal(int i, Type type, int turns) { gamePlay->Offer(i, type, turns); }

    // Leaves the settings as a pause during a game would: the text and the flag both set.
    void StoreSave(const std::string& text) {
        Settings::SetContinueData(text);
        Settings::SetContinue(1);
    }

    // Counts the grid's entries that aren't null; an empty cell holds a null pointer.
    int BlocksOnBoard() const {
        int n = 0;
        for (const CubeUnit* b : grid->grid) {
            n += b != nullptr;
        }
        return n;
    }
};

TEST_F(SaveGameTest, WriterGivesTheWorkedExample) {
    // Place takes row, column and colour ID. Colour 0 is a real colour, which is why an empty cell
    // can't be written as 0.
    Place(0, 0, 3);
    Place(1, 1, 0);
    Place(1, 2, 7);
    SetScore(125);
    Deal(0, Type::I1, 1);
    Deal(2, Type::LB0, 0);
    EXPECT_EQ(gamePlay->SaveData(), kWorkedText);
}

TEST_F(SaveGameTest, GoingAwayWritesOnlyDuringAGame) {
    SetScore(7);
    const std::pair<MainState::State, bool> cases[] = {
        {MainState::State::Home, false},    {MainState::State::GameOver, false},
        {MainState::State::Waiting, false}, {MainState::State::Exit, false},
        {MainState::State::Ingame, true},   {MainState::State::Pause, true}};
    for (const auto& [state, writes] : cases) {
        // Both settings are reset for each case, since a state that writes would otherwise leave
        // its text and flag for the next one.
        Settings::SetContinueData("old");
        Settings::SetContinue(0);
        MainState::state = state;
        gamePlay->OnAppPause(false);  // coming back writes nothing
        EXPECT_EQ(Settings::GetContinueData(), "old");
        gamePlay->OnAppPause(true);
        EXPECT_EQ(Settings::GetContinue(), writes ? 1 : 0) << tessel::ToString(state);
        EXPECT_EQ(Settings::GetContinueData(), writes ? "9-9-9-9-9-9-+7+++" : "old")
            << tessel::ToString(state);
    }
}

// Text and flag go to the store in one write, text first: an app ended in between cannot keep
// the new text with the old flag.
TEST_F(SaveGameTest, GoingAwayStoresTextAndFlagInOneBatch) {
    MainState::state = MainState::State::Ingame;
    SetScore(7);
    // Drops the writes made while setting up, so that only those of the pause are compared.
    fx.store.batches.clear();
    gamePlay->OnAppPause(true);
    EXPECT_EQ(fx.store.batches,
              (std::vector<std::vector<std::string>>{{"continuedata", "continue"}}));
    EXPECT_EQ(fx.store.strings["continuedata"], "9-9-9-9-9-9-+7+++");
    EXPECT_EQ(fx.store.ints["continue"], 1);
}

TEST_F(SaveGameTest, SecondSaveReplacesTheFirst) {
    MainState::state = MainState::State::Ingame;
    gamePlay->OnAppPause(true);
    Place(0, 1, 4);
    SetScore(1);
    gamePlay->OnAppPause(true);
    EXPECT_EQ(Settings::GetContinueData(), "9-4-9-9-9-9-+1+++");
}

TEST_F(SaveGameTest, WorkedExampleRestoresAndWritesBackTheSameText) {
    StoreSave(kWorkedText);
    EXPECT_TRUE(gamePlay->LoadDataSave());
    // Loading uses up the save: the flag is back to 0 as soon as the game is restored.
    EXPECT_EQ(Settings::GetContinue(), 0);
    EXPECT_EQ(Settings::GetContinueData(), "");
    // Picture lists the top row first, so the first string is row 1 and the second is row 0.
    EXPECT_EQ(Picture(), (std::vector<std::string>{".XX", "X.."}));
    const std::pair<int, int> cells[] = {{0, 0}, {1, 1}, {1, 2}};
    const int ids[] = {3, 0, 7};
    for (int i = 0; i < 3; ++i) {
        const CubeUnit* b = grid->At(cells[i].first, cells[i].second);
        EXPECT_EQ(b->myData.ID, ids[i]);
        EXPECT_EQ(b->render->sprite, &palette[ids[i]]);
        EXPECT_EQ(b->row, cells[i].first);
        EXPECT_EQ(b->col, cells[i].second);
        // The column gives x and the row gives y, one unit per cell.
        EXPECT_EQ(b->node().WorldPosition(), engine::Vec3(static_cast<float>(cells[i].second),
                                                          static_cast<float>(cells[i].first), 0));
        EXPECT_EQ(b->node().localScale, engine::Vec3(1, 1, 1));
    }
    EXPECT_EQ(inGame->scoreInt, 125);
    EXPECT_EQ(slots[0]->myType, Type::I1);
    EXPECT_EQ(slots[0]->rotateTime, 1);
    EXPECT_EQ(slots[1]->state, NextViewer::State::Null);
    EXPECT_TRUE(slots[1]->listBlock.empty());
    EXPECT_EQ(slots[2]->myType, Type::LB0);
    EXPECT_EQ(slots[2]->rotateTime, 0);
    EXPECT_EQ(gamePlay->SaveData(), kWorkedText);
}

TEST_F(SaveGameTest, RestoredPieceKeepsItsTurnsAndDimsWhenItFitsNowhere) {
    // On a 2 x 3 board an unturned LB0 (three rows tall) fits nowhere; an I1 turned twice
    // lies along a row again.
    StoreSave("9-9-9-9-9-9-+0+I1-2+LB0-0+");
    ASSERT_TRUE(gamePlay->LoadDataSave());
    // The expected shape is made by turning a fresh I1 block by block, once for each of the two
    // saved turns.
    Blocks turned = Piece(Type::I1);
    for (int i = 0; i < 2; ++i) {
        for (CubeUnit* b : turned) {
            b->RotateUnit();
        }
    }
    ASSERT_EQ(slots[0]->listBlock.size(), turned.size());
    for (std::size_t i = 0; i < turned.size(); ++i) {
        EXPECT_EQ(slots[0]->listBlock[i]->indexRow, turned[i]->indexRow) << i;
        EXPECT_EQ(slots[0]->listBlock[i]->indexCol, turned[i]->indexCol) << i;
    }
    EXPECT_EQ(slots[0]->rotateTime, 2);
    EXPECT_EQ(slots[0]->state, NextViewer::State::Show);
    EXPECT_EQ(slots[1]->state, NextViewer::State::Hide);
    // The slot's state is right straight after loading, but its dimmed colour is checked only once
    // some frames have run.
    Frames(30);
    EXPECT_NEAR(slots[1]->listBlock[0]->render->color.a, 0.42f, 1e-5f);
    EXPECT_EQ(slots[2]->state, NextViewer::State::Null);
}

TEST_F(SaveGameTest, GameSavedBeforeItsFirstDealGetsAFreshTray) {
    StoreSave("9-9-9-9-9-9-+0+++");
    EXPECT_TRUE(gamePlay->LoadDataSave());
    // With all three slot fields empty there would be nothing to play, so the load itself deals to
    // every slot.
    for (const NextViewer* slot : slots) {
        EXPECT_NE(slot->state, NextViewer::State::Null);
        EXPECT_FALSE(slot->listBlock.empty());
    }
}

TEST_F(SaveGameTest, NoSavedTextMeansAFreshStart) {
    StoreSave("");
    EXPECT_FALSE(gamePlay->LoadDataSave());
    // The flag is cleared although the load fails, so the same save isn't tried again.
    EXPECT_EQ(Settings::GetContinue(), 0);
    EXPECT_EQ(BlocksOnBoard(), 0);
}

TEST_F(SaveGameTest, DamagedSaveIsDroppedWithoutBuildingAnything) {
    // The first text has only two slot fields after the score, and the second has five cells where
    // a 2 x 3 board needs six.
    const char* damaged[] = {
        "3-9-9-9-0-7-+125+I1-1+",               // a field short
        "3-9-9-9-0-+125+I1-1++LB0-0",           // a cell short
        "3-9-9-9-0-7-+12x+I1-1++LB0-0",         // score not a number
        "3-9-9-9-0-7-+2147483647+I1-1++LB0-0",  // a score the next drop would overflow
        "0-0-0-0-0-0-+50+++",                   // no free cell: nothing could ever be dealt
        "3-9-9-9-0-7-+125+I1-1++LB0-zero",      // turn count not a number
        "3--1-9-9-0-7-+125+I1-1++LB0-0",        // negative cell
    };
    for (const char* text : damaged) {
        // Component and colour counts are taken before the load. A loader that built blocks or
        // pieces first and removed them on finding the damage could leave the board empty and
        // still move these counts.
        const std::size_t components = fx.engine.activeScene()->components().size();
        const int colour = colors->count;
        StoreSave(text);
        EXPECT_FALSE(gamePlay->LoadDataSave()) << text;
        EXPECT_EQ(Settings::GetContinue(), 0) << text;
        EXPECT_EQ(Settings::GetContinueData(), "") << text;
        EXPECT_EQ(BlocksOnBoard(), 0) << text;
        EXPECT_EQ(inGame->scoreInt, 0) << text;
        EXPECT_EQ(fx.engine.activeScene()->components().size(), components)
            << text;                               // no block made
        EXPECT_EQ(colors->count, colour) << text;  // no piece built
        for (const NextViewer* slot : slots) {
            EXPECT_EQ(slot->state, NextViewer::State::Null) << text;
        }
    }
}

TEST_F(SaveGameTest, UnknownPieceNameRestoresASingleBlockAndKeepsTheGame) {
    StoreSave("3-9-9-9-0-7-+125+I1-1++LB9-0");
    ASSERT_TRUE(gamePlay->LoadDataSave());
    EXPECT_EQ(Picture(), (std::vector<std::string>{".XX", "X.."}));
    EXPECT_EQ(inGame->scoreInt, 125);
    EXPECT_EQ(slots[0]->myType, Type::I1);
    EXPECT_EQ(slots[2]->myType, Type::O0);
    ASSERT_EQ(slots[2]->listBlock.size(), 1u);
    EXPECT_EQ(slots[2]->state, NextViewer::State::Show);
    // The replacement is what gets saved from now on: LB9 is gone from the text, and O0 stands in
    // its slot with 0 turns.
    EXPECT_EQ(gamePlay->SaveData(), "3-9-9-9-0-7-+125+I1-1++O0-0");
}

TEST_F(SaveGameTest, RestoredGameInWhichNothingFitsEndsAtOnce) {
    // On 2 x 3 an unturned LB0 (three tall), an O2 (3 x 3) and an I3 (five long) fit
    // nowhere; an I1 turned twice lies along a row.
    struct Case {
        const char* text;
        bool over;
    };
    // In the second case one cell is taken, yet the pieces are too big even for the empty board.
    // The third has the same LB0 as the first, but its I1 still fits, and one such piece keeps the
    // game going.
    const Case cases[] = {
        {"9-9-9-9-9-9-+40+LB0-0++", true},
        {"9-0-9-9-9-9-+40+LB0-0+O2-0+I3-0", true},
        {"9-9-9-9-9-9-+40+LB0-0+I1-2+", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        BuildPlay(2, 3);
        // The state outlives the rebuilt scene, so the Waiting left by an ended case has to be set
        // back here.
        MainState::state = MainState::State::Ingame;
        Settings::SetContinueData(k.text);
        Settings::SetContinue(1);
        ASSERT_TRUE(gamePlay->LoadDataSave());
        EXPECT_EQ(MainState::state, k.over ? MainState::State::Waiting : MainState::State::Ingame);
        EXPECT_EQ(Settings::GetContinue(), 0);
        // A game that has ended is not saved again when the app goes away.
        gamePlay->OnAppPause(true);
        EXPECT_EQ(Settings::GetContinue(), k.over ? 0 : 1);
        // An ended game leaves no text behind, while the one still going is written again by the
        // pause.
        EXPECT_EQ(Settings::GetContinueData().empty(), k.over);
    }
}

}  // namespace
