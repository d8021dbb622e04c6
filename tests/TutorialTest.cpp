// The tutorial: its finger on the fixed clock, its steps on the board, and its points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "GameDriver.h"
#include "GameFixture.h"
#include "engine/Node.h"
#include "game/flow/Tutorial.h"

namespace {

using tessel::Tutorial;

class TutorialFingerTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    Tutorial* tutorial = nullptr;
    engine::Node* finger = nullptr;
    const engine::Vec3 slot{3, -4, 0};
    const engine::Vec3 target{3, 3, 0};

    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            tutorial = &s.CreateNode("Tutorial").AddComponent<Tutorial>();
            finger = &s.CreateNode("Finger");
            tutorial->finger = finger;
            tutorial->durationMoveShort = 0.2f;
            tutorial->durationScale = 0.1f;
            tutorial->durationMoveUp = 0.5f;
            tutorial->durationMoveDown = 0.3f;
        });
        fe.engine.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fe.engine.RunFrame();
    }
};

TEST_F(TutorialFingerTest, WithoutAMoveStartAndStopDoNothing) {
    finger->SetActive(false);
    tutorial->StartFinger();
    EXPECT_FALSE(finger->activeSelf());
    finger->SetActive(true);
    tutorial->StopFinger();
    EXPECT_TRUE(finger->activeSelf());
}

TEST_F(TutorialFingerTest, MovesFromRestToSlotPressesThenDragsToTarget) {
    tutorial->StartMoveFinger(slot, target);
    tutorial->StartFinger();
    EXPECT_TRUE(finger->activeSelf());
    const engine::Vec3 rest = slot + engine::Vec3(0.5f, -0.5f, 0);
    // The first step runs at once, a frame's way from rest toward the slot.
    const engine::Vec3 first = finger->WorldPosition();
    EXPECT_LT((first - rest).Length(), (slot - rest).Length());
    EXPECT_GT((first - rest).Length(), 0);

    Frames(20);  // short move (0.2 s) done, press waiting or under way
    EXPECT_EQ(finger->WorldPosition(), slot);
    Frames(20);  // press done and its 0.1 s wait over: the drag is under way
    EXPECT_FLOAT_EQ(finger->WorldPosition().x, 3);
    EXPECT_GT(finger->WorldPosition().y, slot.y);
    EXPECT_LT(finger->WorldPosition().y, target.y);
    Frames(30);
    EXPECT_EQ(finger->WorldPosition(), target);
}

TEST_F(TutorialFingerTest, StopHidesAndStartResumesWhereItStopped) {
    tutorial->StartMoveFinger(slot, target);
    tutorial->StartFinger();
    Frames(45);  // in the drag
    const engine::Vec3 before = finger->WorldPosition();
    ASSERT_GT(before.y, slot.y);
    ASSERT_LT(before.y, target.y);

    tutorial->StopFinger();
    EXPECT_FALSE(finger->activeSelf());
    Frames(60);
    EXPECT_EQ(finger->WorldPosition(), before);  // stood still while stopped

    tutorial->StartFinger();
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_GT(finger->WorldPosition().y, before.y);  // one step further, not back at rest
    EXPECT_LT(finger->WorldPosition().y - before.y, 0.5f);
}

TEST_F(TutorialFingerTest, LoopsBackToRestAndStartsAgain) {
    tutorial->StartMoveFinger(slot, target);
    tutorial->StartFinger();
    // 0.2 + 0.1 + 0.1 + 0.1 + 0.5 + 0.1 + 0.1 + 0.3 = 1.5 s, plus one frame per phase.
    Frames(96);
    const engine::Vec3 rest = slot + engine::Vec3(0.5f, -0.5f, 0);
    EXPECT_EQ(finger->WorldPosition(), rest);
    Frames(30);  // after the 0.3 s rest the short move has begun again
    EXPECT_NE(finger->WorldPosition(), rest);
}

// The tutorial played on the board and tray with a scripted finger.
class TutorialPlayTest : public game_test::TrayFixture {
  protected:
    void StartTutorial() {
        tessel::MainState::typePlay = tessel::MainState::TypePlay::Tutorial;
        tutorial->finger = &fx.engine.activeScene()->CreateNode("Finger");
        tutorial->Preload();
        tutorial->Show();
    }
    // Each block's cell offset from the main block.
    static std::vector<std::pair<int, int>> Shape(const game_test::Blocks& piece) {
        std::vector<std::pair<int, int>> shape;
        for (const tessel::CubeUnit* b : piece) {
            shape.emplace_back(b->indexRow - piece[0]->indexRow, b->indexCol - piece[0]->indexCol);
        }
        return shape;
    }
};

TEST_F(TutorialPlayTest, UprightPieceOfStepTwoCountsItsTurnAndComesBackUpright) {
    StartTutorial();
    ASSERT_EQ(slots[1]->rotateTime, 0);
    DragDrop(1, 3, 2);  // step 1: the bar lying in row 3
    Frames(100);        // 1.4 s later step 2 offers the bar standing
    ASSERT_EQ(slots[1]->myType, game_test::Type::I1);
    const std::vector<std::pair<int, int>> upright = Shape(slots[1]->listBlock);
    ASSERT_EQ(upright, (std::vector<std::pair<int, int>>{{0, 0}, {-1, 0}, {-2, 0}}));
    EXPECT_EQ(slots[1]->rotateTime, 1);
    const std::string saved = gamePlay->SaveData();
    EXPECT_NE(saved.find("+I1-1+"), std::string::npos) << saved;

    DragDrop(1, 5, 2);  // step 2: the standing bar in column 2
    Frames(100);        // step 3: a square, never turned
    ASSERT_EQ(slots[1]->myType, game_test::Type::O1);
    EXPECT_EQ(slots[1]->rotateTime, 0);

    // The game saved in step 2 comes back with the bar standing.
    Build(game_test::SceneOptions::Play());
    tessel::Settings::SetContinueData(saved);
    tessel::Settings::SetContinue(1);
    ASSERT_TRUE(gamePlay->LoadDataSave());
    EXPECT_EQ(slots[1]->myType, game_test::Type::I1);
    EXPECT_EQ(slots[1]->rotateTime, 1);
    EXPECT_EQ(Shape(slots[1]->listBlock), upright);
    EXPECT_EQ(gamePlay->SaveData(), saved);
}

}  // namespace

namespace {

using testing_support::BoardView;
using testing_support::ButtonOf;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::TapButton;

// The crown and the store keep the player's best through every step of the tutorial, and the
// game after it starts from 0 however the last square is dropped.
TEST(TutorialScenario, ItsPointsNeverBecomeTheFirstGamesScoreOrBest) {
    struct Case {
        int storedBest;
        int waitBeforeLast;  // frames between the square showing and its pick-up
        int holdLast;        // frames it is held over its place
        bool awayInStepTwo;  // the app sent to the background and back during step 2
    };
    for (const Case c :
         {Case{0, 0, 14, false}, Case{0, 240, 200, false}, Case{40, 0, 14, true},
          Case{40, 120, 400, false}, Case{500, 0, 20, false}, Case{500, 300, 60, true}}) {
        SCOPED_TRACE("best " + std::to_string(c.storedBest) + " wait " +
                     std::to_string(c.waitBeforeLast) + " hold " + std::to_string(c.holdLast));
        GameDriver g;
        engine::KeyValueStore& store = g.session().store();
        if (c.storedBest > 0)
            store.SetInt("best", c.storedBest);
        const std::string shown = std::to_string(c.storedBest);
        const auto expectBestKept = [&](const json& s, const char* when) {
            EXPECT_EQ(s["best"], c.storedBest) << when;
            EXPECT_EQ(s["bestShown"], shown) << when;
            EXPECT_EQ(store.GetInt("best"), c.storedBest) << when;
        };
        json s = g.Boot();
        ASSERT_EQ(s["typePlay"], "Tutorial");
        expectBestKept(s, "step 1");
        g.Drop(1, {3, 2});
        g.Step(100);
        expectBestKept(g.State(), "step 2");
        if (c.awayInStepTwo) {
            EXPECT_EQ(g.Do("background"), "ok");
            EXPECT_EQ(g.Do("foreground"), "ok");
            expectBestKept(g.State(), "back from the background");
        }
        g.Drop(1, {5, 2});
        g.Step(90);
        s = g.State();
        ASSERT_EQ(s["tray"][1]["type"], "O1");
        expectBestKept(s, "step 3");
        g.Step(c.waitBeforeLast);
        g.Drop(1, {3, 3}, c.holdLast);
        s = g.State();
        ASSERT_EQ(BoardView(s["board"]).Filled(), 0) << "the square was taken";
        for (int f = 0; f < 12; ++f) {
            g.Step(15);
            s = g.State();
            EXPECT_EQ(s["score"], 0) << "frame " << f * 15;
            EXPECT_EQ(s["scoreShown"], "0") << "frame " << f * 15;
            expectBestKept(s, "the first real game");
        }
        for (const auto& slot : s["tray"])
            EXPECT_EQ(slot["state"], "Show") << "the first real game's deal";
        EXPECT_EQ(s["mode"]["deal"], 1);
        EXPECT_EQ(s["mode"]["streak"], 0);
        EXPECT_EQ(s["stats"]["normal"]["mostLines"], 0) << "the tutorial is no game of the stats";

        // The first move of the real game scores from 0.
        const BoardView board(s["board"]);
        const json blocks = s["tray"][0]["blocks"];
        g.Drop(0, *board.FirstFit(blocks));
        g.Step(120);
        s = g.State();
        EXPECT_EQ(s["score"], static_cast<int>(blocks.size()));
        EXPECT_EQ(s["best"], std::max<int>(c.storedBest, static_cast<int>(blocks.size())));
    }
}

}  // namespace

namespace {

using testing_support::BoardView;
using testing_support::GameDriver;
using testing_support::json;

// Once the second drop is made the pause menu and the modes are open: a new game taken then
// keeps neither the tutorial's points nor its last pattern.
TEST(TutorialScenario, ANewGameTakenBeforeItEndsKeepsNothingOfIt) {
    struct Case {
        int afterSecondDrop;  // frames; the last step opens after 84
        bool restart;         // from the pause menu, else a daily game
    };
    for (const Case c : {Case{10, true}, Case{120, true}, Case{10, false}, Case{120, false}}) {
        SCOPED_TRACE(std::to_string(c.afterSecondDrop) + (c.restart ? " restart" : " daily"));
        GameDriver g({}, 11, 360, 640, /*ads=*/false);
        engine::KeyValueStore& store = g.session().store();
        store.SetInt("best", 40);
        g.Boot();
        g.Drop(1, {3, 2});
        g.Step(100);
        g.Drop(1, {5, 2});
        g.Step(c.afterSecondDrop);
        if (c.restart) {
            TapButton(g, "ingame", "pauseButton", 40);
            TapButton(g, "pause", "restartButton", 150);
        } else {
            ASSERT_EQ(g.Do("mode daily 20261223"), "ok");
            g.Step(150);
        }
        json s = g.State();
        ASSERT_EQ(s["state"], "Ingame");
        EXPECT_EQ(s["score"], 0);
        EXPECT_EQ(s["scoreShown"], "0");
        EXPECT_EQ(store.GetInt("best"), 40);
        EXPECT_EQ(BoardView(s["board"]).Filled(), 0) << "no pattern over the new game";
        g.Step(120);
        s = g.State();
        EXPECT_EQ(BoardView(s["board"]).Filled(), 0) << "nor later";
        EXPECT_EQ(s["stats"]["normal"]["played"], 0);
        // The next drop is a move of the new game, not the tutorial's end.
        const json blocks = s["tray"][0]["blocks"];
        g.Drop(0, *BoardView(s["board"]).FirstFit(blocks));
        g.Step(120);
        EXPECT_EQ(g.State()["score"], static_cast<int>(blocks.size()));
    }
}

}  // namespace
