// The in-game score: count-up steps on the fixed 1/60 s clock, the best label and the stored best.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/TextLabel.h"
#include "engine/UiGroup.h"
#include "engine/UiText.h"
#include "game/board/GameDefine.h"
#include "game/board/Settings.h"
#include "game/flow/InGameScript.h"
#include "game/fx/ShowNumber.h"

namespace {

using tessel::InGameScript;

constexpr double kFrame = 1.0 / 60.0;

// The in-game labels, the game-over labels and the world pop-ups all write numbers one way.
TEST(ShowNumber, PlainDecimalOnUiAndWorldLabelsAndNothingWithoutALabel) {
    const std::pair<int, std::string> cases[] = {
        {0, "0"}, {7, "7"}, {-45, "-45"}, {2'000'000'000, "2000000000"}, {INT_MIN, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        engine::UiText ui;
        engine::TextLabel world;
        ui.SetText("old text that is longer");
        tessel::ShowNumber(ui, value);
        tessel::ShowNumber(world, value);
        EXPECT_EQ(ui.text(), text);
        EXPECT_EQ(world.text(), text);
    }
    engine::UiText* none = nullptr;
    tessel::ShowNumber(none, 5);  // a scene may leave a label out
}

class ScoreDisplayTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    InGameScript* panel = nullptr;

    void SetUp() override { tessel::Settings::Use(fe.store); }

    void Build(int storedBest) {
        fe.store.SetInt("best", storedBest);
        fe.Load([this](engine::Scene& s) {
            engine::Node& root = s.CreateNode("InGame");
            panel = &root.AddComponent<InGameScript>();
            panel->group = &root.AddComponent<engine::UiGroup>();
            panel->scoreTxt = &s.CreateNode("Score", &root).AddComponent<engine::UiText>();
            panel->bestTxt = &s.CreateNode("Best", &root).AddComponent<engine::UiText>();
        });
        fe.engine.RunFrame();
        panel->Reset();
    }

    const std::string& ScoreLabel() const { return panel->scoreTxt->text(); }
    const std::string& BestLabel() const { return panel->bestTxt->text(); }

    struct Change {
        double at;  // seconds after the addition
        std::string text;
    };
    // Every change of the score label until the count-up ends, with its time.
    std::vector<Change> RecordCountUp(double since) {
        std::vector<Change> changes;
        std::string last = ScoreLabel();
        for (int frame = 0; frame < 600 && (panel->scoreRuning || changes.empty()); ++frame) {
            const double now = fe.engine.time.time;
            fe.engine.RunFrame();
            if (ScoreLabel() != last) {
                last = ScoreLabel();
                changes.push_back({now - since, last});
            }
        }
        return changes;
    }
};

struct CountUpCase {
    int added;
    std::vector<std::string> steps;
};

class ScoreCountUpTest : public ScoreDisplayTest,
                         public ::testing::WithParamInterface<CountUpCase> {};

TEST_P(ScoreCountUpTest, StepsFirstAfterPoint28ThenEveryPoint08) {
    Build(1000);
    const double start = fe.engine.time.time;
    panel->SetNewScore(GetParam().added - 1, 1);
    EXPECT_EQ(panel->scoreInt, GetParam().added);  // exact at once; only the label lags
    EXPECT_EQ(ScoreLabel(), "0");

    const std::vector<Change> changes = RecordCountUp(start);
    ASSERT_EQ(changes.size(), GetParam().steps.size());
    // Each wait ends in the first frame at or past it.
    EXPECT_GE(changes[0].at, 0.28 - 1e-6);
    EXPECT_LT(changes[0].at, 0.28 + 2 * kFrame);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].text, GetParam().steps[i]) << "step " << i;
        if (i == 0)
            continue;
        const double gap = changes[i].at - changes[i - 1].at;
        EXPECT_GE(gap, 0.08 - 1e-6) << "step " << i;
        EXPECT_LT(gap, 0.08 + kFrame) << "step " << i;
    }
    EXPECT_FALSE(panel->scoreRuning);
}

INSTANTIATE_TEST_SUITE_P(Additions, ScoreCountUpTest,
                         ::testing::Values(CountUpCase{5, {"1", "2", "3", "4", "5"}},
                                           CountUpCase{100,
                                                       {"8", "16", "24", "32", "40", "48", "56",
                                                        "64", "72", "80", "88", "96", "100"}},
                                           CountUpCase{25,
                                                       {"2", "4", "6", "8", "10", "12", "14", "16",
                                                        "18", "20", "22", "24", "25"}}));

TEST_F(ScoreDisplayTest, AddingNothingStartsNoCountUp) {
    Build(7);
    panel->SetNewScore(0, 0);
    panel->UpScoreTxt(-3);
    for (int i = 0; i < 60; ++i)
        fe.engine.RunFrame();
    EXPECT_EQ(panel->scoreInt, 0);
    EXPECT_FALSE(panel->scoreRuning);
    EXPECT_EQ(ScoreLabel(), "0");
    EXPECT_EQ(BestLabel(), "7");
}

TEST_F(ScoreDisplayTest, SecondAdditionJumpsToTotalThenCountsOnFromPreviousTotal) {
    Build(1000);
    panel->UpScoreTxt(5);
    for (int i = 0; i < 20; ++i)
        fe.engine.RunFrame();  // 0.33 s: the first step shown
    ASSERT_EQ(ScoreLabel(), "1");

    const double start = fe.engine.time.time;
    panel->UpScoreTxt(36);
    EXPECT_EQ(ScoreLabel(), "41");  // the running count-up is cut short
    const std::vector<Change> changes = RecordCountUp(start);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().text, "8");  // previous total 5 plus one step of 36 / 12
    EXPECT_NEAR(changes.front().at, 0.28, 2 * kFrame);
    EXPECT_EQ(changes.back().text, "41");
}

TEST_F(ScoreDisplayTest, BestLabelFollowsAndStoreIsWrittenOnceAtTheEnd) {
    Build(3);
    panel->UpScoreTxt(5);
    while (ScoreLabel() != "4")
        fe.engine.RunFrame();
    EXPECT_EQ(BestLabel(), "4");
    EXPECT_EQ(fe.store.GetInt("best"), 3);  // not yet: the count-up still runs
    EXPECT_FALSE(panel->isOverBest);

    while (panel->scoreRuning)
        fe.engine.RunFrame();
    EXPECT_EQ(BestLabel(), "5");
    EXPECT_EQ(fe.store.GetInt("best"), 5);
    EXPECT_EQ(panel->lastBest, 5);
    EXPECT_TRUE(panel->isOverBest);
}

TEST_F(ScoreDisplayTest, GameBelowTheBestLeavesBestAlone) {
    Build(50);
    panel->UpScoreTxt(12);
    while (panel->scoreRuning)
        fe.engine.RunFrame();
    EXPECT_FALSE(panel->isOverBest);
    EXPECT_EQ(BestLabel(), "50");
    EXPECT_EQ(fe.store.GetInt("best"), 50);
}

TEST_F(ScoreDisplayTest, ResetReadsStoredBestAndZeroesScore) {
    Build(20);
    panel->SetScoreContinue(17);
    EXPECT_EQ(ScoreLabel(), "17");
    panel->Reset();
    EXPECT_EQ(panel->scoreInt, 0);
    EXPECT_EQ(panel->bestInt, 20);
    EXPECT_EQ(panel->lastBest, 20);
    EXPECT_EQ(ScoreLabel(), "0");
    EXPECT_EQ(BestLabel(), "20");
}

// The best must survive a count-up that is cut short before it could store it.
TEST_F(ScoreDisplayTest, RestartDuringCountUpStillStoresTheBest) {
    Build(3);
    panel->UpScoreTxt(40);
    for (int i = 0; i < 20; ++i)
        fe.engine.RunFrame();
    ASSERT_TRUE(panel->scoreRuning);

    panel->Reset();  // a new game while the old score is still counting
    EXPECT_EQ(fe.store.GetInt("best"), 40);
    EXPECT_EQ(panel->bestInt, 40);
    EXPECT_EQ(ScoreLabel(), "0");
    EXPECT_FALSE(panel->scoreRuning);
    for (int i = 0; i < 120; ++i)
        fe.engine.RunFrame();
    EXPECT_EQ(ScoreLabel(), "0");  // the stopped count-up shows nothing more
}

TEST_F(ScoreDisplayTest, AppSentAwayDuringCountUpStoresTheBestAndCountUpEndsAsUsual) {
    Build(3);
    panel->UpScoreTxt(40);
    fe.engine.RunFrame();
    fe.platform.next.toBackground = true;
    fe.engine.RunFrame();
    EXPECT_EQ(fe.store.GetInt("best"), 40);
    EXPECT_EQ(BestLabel(), "3");  // the label still follows the count-up

    while (panel->scoreRuning)
        fe.engine.RunFrame();
    EXPECT_TRUE(panel->isOverBest);
    EXPECT_EQ(BestLabel(), "40");
}

TEST_F(ScoreDisplayTest, AppSentAwayBelowTheBestWritesNothing) {
    Build(90);
    panel->UpScoreTxt(40);
    fe.platform.next.toBackground = true;
    fe.engine.RunFrame();
    EXPECT_EQ(fe.store.GetInt("best"), 90);
}

// A score near the ceiling stops there: no addition, count-up or best wraps round negative.
TEST_F(ScoreDisplayTest, ScoreStopsAtTheCeilingInsteadOfOverflowing) {
    constexpr int kCeiling = tessel::GameDefine::maxScore;
    const std::string ceiling = std::to_string(kCeiling);
    struct Case {
        int start;
        int lineScore;
        int blocks;
    };
    const Case cases[] = {
        {kCeiling - 5, 10, 3},            // a drop that passes the ceiling
        {kCeiling - 1, 1000, 9},          // one short of it
        {kCeiling - 100, 2147483647, 1},  // a sum that would overflow by itself
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.start);
        Build(7);
        panel->SetScoreContinue(k.start);
        panel->SetNewScore(k.lineScore, k.blocks);
        EXPECT_EQ(panel->scoreInt, kCeiling);
        for (int frame = 0; frame < 600 && panel->scoreRuning; ++frame)
            fe.engine.RunFrame();
        EXPECT_FALSE(panel->scoreRuning);
        EXPECT_EQ(ScoreLabel(), ceiling);
        panel->UpScoreTxt(50);  // the next drop, at the ceiling
        EXPECT_EQ(panel->scoreInt, kCeiling);
        for (int frame = 0; frame < 600 && panel->scoreRuning; ++frame)
            fe.engine.RunFrame();
        EXPECT_EQ(ScoreLabel(), ceiling);
        EXPECT_EQ(BestLabel(), ceiling);
        EXPECT_EQ(fe.store.GetInt("best"), kCeiling);
    }
}

}  // namespace
