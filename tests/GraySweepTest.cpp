// The board's grayscale sweep at game over, and the global gray fade, on the fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "GameFixture.h"
#include "engine/RenderGlobals.h"
#include "game/fx/ColorController.h"

namespace {

using game_test::Cell;
using tessel::CubeUnit;

constexpr int kSteps = 4;  // gray steps of the test palette: 0 colour .. 4 fully gray

// The board scene with a palette whose colours each have a ladder of gray sprites.
class GraySweepTest : public game_test::GameFixture {
  protected:
    // Indexed by colour, then by gray step. The sprites have no content to compare; the tests tell
    // them apart by address alone.
    std::array<std::array<engine::Sprite, kSteps + 1>, kColours> ladder{};

    void SetUp() override { BuildBoard({}); }

    // Build has to come first, because it makes the colors and grid that the rest of the method
    // configures. Tests that need other timings or levels overwrite these fields before they start
    // a sweep.
    void BuildBoard(const game_test::SceneOptions& options) {
        Build(options);
        // The preload count is the highest step, while each colour gets kSteps + 1 sprites, since
        // step 0 has one too.
        colors->preload = kSteps;
        colors->preloadSprite.assign(kColours, {});
        for (int i = 0; i < kColours; ++i) {
            // Step 0 looks like the colour but is a sprite of the ladder, so that a block given
            // back its palette entry can be told from one left on step 0.
            for (int j = 0; j <= kSteps; ++j) {
                colors->preloadSprite[i].push_back(&ladder[i][j]);
            }
        }
        grid->durationGray = 0.1f;
        grid->waitUnit = 0.05f;  // three frames
        grid->nonGray = 0;
        grid->halfGray = 0.5f;
        grid->fullGray = 1;
    }

    // Counts the tasks of the whole scene, not just the sweep, so zero also means that no block is
    // still fading.
    std::size_t Running() { return fx.engine.activeScene()->tasks().RunningCount(); }
    // Reaching the limit is no failure in itself; the loop just stops, and the caller's own checks
    // must notice an unfinished fade.
    void RunAll(int limit = 2000) {
        for (int i = 0; i < limit && Running() > 0; ++i) {
            Frame();
        }
    }
    // The gray step a block shows: 0 its colour, -1 a sprite of no ladder.
    int StepOf(const CubeUnit& b) const {
        // The palette sprite and ladder step 0 both give 0 here. A test that must know which of
        // the two is shown compares the sprite pointer itself.
        const int id = b.myData.ID;
        if (b.render->sprite == &palette[id]) {
            return 0;
        }
        for (int j = 0; j <= kSteps; ++j) {
            if (b.render->sprite == &ladder[id][j]) {
                return j;
            }
        }
        return -1;
    }
    // Goes through the cells in the grid's order and skips empty ones. While no block moves, two
    // calls give the same blocks at the same indices.
    std::vector<CubeUnit*> Blocks() const {
        std::vector<CubeUnit*> all;
        for (CubeUnit* b : grid->grid) {
            if (b) {
                all.push_back(b);
            }
        }
        return all;
    }
};

// With no block to visit there is nothing to wait for, so the task is over by the time StartTask
// returns, before any frame runs, in both directions.
TEST_F(GraySweepTest, EmptyBoardSweepEndsAtOnce) {
    for (const bool in : {true, false}) {
        const engine::TaskHandle sweep = grid->StartTask(grid->StartGrayScale(in));
        EXPECT_FALSE(grid->IsRunning(sweep));
        EXPECT_EQ(Running(), 0u);
    }
}

TEST_F(GraySweepTest, OneBlockEveryWaitUnitAndTheSweepEndsAfterTheLastWait) {
    const std::vector<Cell> cells{{0, 0}, {0, 7}, {3, 4}, {5, 1}, {7, 7}};
    for (const auto& [r, c] : cells) {
        // A drawn level is 0, 0.5 or 1 in this test, so any value of 0 or more shows that the
        // sweep has reached the block.
        Place(r, c, r % kColours)->targetGray = -1;  // -1: not started yet
    }
    const double t0 = fx.engine.time.time;
    const engine::TaskHandle sweep = grid->StartTask(grid->StartGrayScale(true));
    std::map<CubeUnit*, double> startedAt;
    // Notes only the first time a block is seen with a level; later calls leave its entry alone.
    auto collect = [&](double now) {
        for (CubeUnit* b : Blocks()) {
            if (b->targetGray >= 0 && !startedAt.contains(b)) {
                startedAt[b] = now - t0;
            }
        }
    };
    collect(t0);
    double endedAt = -1;
    for (int i = 0; i < 60 && endedAt < 0; ++i) {
        // The clock is read before the frame runs, so a block begun during that frame is booked at
        // the time the frame set out from, not at the time after it.
        const double now = fx.engine.time.time;
        Frame();
        collect(now);
        if (!grid->IsRunning(sweep)) {
            endedAt = now - t0;
        }
    }
    ASSERT_EQ(startedAt.size(), cells.size()) << "every block is visited";
    std::vector<double> starts;
    for (const auto& [block, at] : startedAt) {
        starts.push_back(at);
    }
    // The map is ordered by block address, which says nothing about the order of visits, so the
    // times are sorted before they are compared with multiples of the wait.
    std::sort(starts.begin(), starts.end());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        EXPECT_NEAR(starts[k], k * 0.05, 1e-6) << "block " << k;
    }
    // Five blocks start at 0, 0.05, 0.1, 0.15 and 0.2 s. The sweep still waits once after the last
    // of them, so it ends at 0.25 s and not at 0.2 s.
    EXPECT_NEAR(endedAt, cells.size() * 0.05, 1e-6);
}

// Both bounds belong to the lower level: a draw up to 0.1 gives nonGray, one up to 0.3 gives
// halfGray, and anything above gives fullGray. Setting nonGray to 0.05 shows that the field is
// returned and not a fixed zero.
TEST_F(GraySweepTest, GrayLevelRuleByDraw) {
    grid->nonGray = 0.05f;
    struct Case {
        float r, level;
    };
    for (const Case& c : {Case{0, 0.05f}, Case{0.1f, 0.05f}, Case{0.1001f, 0.5f}, Case{0.3f, 0.5f},
                          Case{0.3001f, 1}, Case{1, 1}}) {
        EXPECT_EQ(grid->GrayOfDraw(c.r), c.level) << c.r;
    }
}

TEST_F(GraySweepTest, SeventyTwentyTenOverManyDraws) {
    // The fixed seed makes the counts repeat from run to run, so the tolerances cannot fail now
    // and then by chance.
    fx.engine.random.Seed(12345);
    std::map<float, int> counts;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[grid->GetRandGray()];
    }
    EXPECT_NEAR(counts[1.0f] / double(kDraws), 0.7, 0.015);
    EXPECT_NEAR(counts[0.5f] / double(kDraws), 0.2, 0.015);
    EXPECT_NEAR(counts[0.0f] / double(kDraws), 0.1, 0.01);
    // Reading a missing key from the map inserts it, so the three lines above ensure at least
    // three entries. A size of exactly 3 then proves that no other level was drawn.
    EXPECT_EQ(counts.size(), 3u);
}

// Four hundred blocks, so that the shares of the three levels can be measured on a real sweep and
// not only on single draws.
class BigBoardSweepTest : public GraySweepTest {
  protected:
    void SetUp() override { BuildBoard({.rows = 20, .cols = 20, .seed = 99}); }
};

TEST_F(BigBoardSweepTest, SweepDrawsLevelsByTheRuleAndUncolouredBlocksKeepTheirColour) {
    // The sweep now needs about 400 frames for 400 blocks, well within the 2000 that RunAll
    // allows.
    grid->waitUnit = 0;  // one block a frame
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            Place(r, c, (r + c) % kColours);
        }
    }
    grid->GrayScaleMap(true);
    RunAll();
    std::map<float, int> counts;
    for (CubeUnit* b : Blocks()) {
        ++counts[b->targetGray];
        // The last step of a block's fade shows its level (the palette's steps stop short of
        // fully gray).
        EXPECT_EQ(b->render->sprite, colors->GetSprite(b->myData.ID, b->targetGray));
        if (b->targetGray == 0) {
            EXPECT_EQ(StepOf(*b), 0) << "no gray: the block keeps its colour";
        }
    }
    // The expected counts are 280, 80 and 40 of the 400 blocks. The margins are wider than in the
    // test of 20000 draws because a smaller sample scatters more; 0.06 here allows 256 to 304
    // blocks.
    EXPECT_NEAR(counts[1.0f] / 400.0, 0.7, 0.06);
    EXPECT_NEAR(counts[0.5f] / 400.0, 0.2, 0.05);
    EXPECT_NEAR(counts[0.0f] / 400.0, 0.1, 0.04);
}

TEST_F(GraySweepTest, BlocksFadeStepByStepToTheirLevelAndABackwardSweepRestoresThemExactly) {
    grid->durationGray = 0.2f;
    Layout({
        "XX......",
        "..012...",
        "......78",
    });
    // Seeded after the layout, right before the sweep draws its levels. The seed has to give at
    // least one fully gray block, or the check of the top step would never run; the count below
    // guards that.
    fx.engine.random.Seed(3);
    grid->GrayScaleMap(true);
    // Every block's step only ever goes up while it fades.
    std::map<CubeUnit*, std::vector<int>> stepsSeen;
    // Seven blocks at three frames each plus a fade of 0.2 s take roughly 33 frames, so 200 is
    // ample. The assertion after the loop catches a sweep that never ends.
    for (int i = 0; i < 200 && Running() > 0; ++i) {
        Frame();
        for (CubeUnit* b : Blocks()) {
            stepsSeen[b].push_back(StepOf(*b));
        }
    }
    ASSERT_EQ(Running(), 0u);
    int fullyGrayed = 0;
    for (CubeUnit* b : Blocks()) {
        const std::vector<int>& steps = stepsSeen[b];
        // Equal neighbours count as sorted, so a block may stay on a step for several frames but
        // may not drop back.
        EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
        EXPECT_EQ(std::find(steps.begin(), steps.end(), -1), steps.end())
            << "only ladder sprites are shown";
        if (b->targetGray == 1.0f) {
            ++fullyGrayed;
            // A level of 1 shows step 3 of the ladder 0 to 4; the sprite of step 4 is not reached.
            EXPECT_EQ(StepOf(*b), kSteps - 1);
        }
    }
    EXPECT_GT(fullyGrayed, 0);

    // Blocks and levels are stored side by side by index before the way back, so that each block
    // can be compared with its own earlier level.
    const std::vector<CubeUnit*> blocks = Blocks();
    std::vector<float> levels;
    for (CubeUnit* b : blocks) {
        levels.push_back(b->targetGray);
    }
    grid->GrayScaleMap(false);
    RunAll();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        CubeUnit& b = *blocks[i];
        // Compared by pointer because StepOf would also accept ladder step 0. Both the drawn
        // sprite and the one kept in myData must be the palette's own entry again.
        EXPECT_EQ(b.render->sprite, &palette[b.myData.ID]);
        EXPECT_EQ(b.myData.sprite, &palette[b.myData.ID]);
        EXPECT_EQ(b.targetGray, levels[i]) << "the level drawn going in is kept";
    }
}

// The state a forward sweep leaves behind is set by hand: level 1 and the top sprite shown. The
// backward sweep thus has to start from the stored targetGray and cannot rely on a sweep before
// it.
TEST_F(GraySweepTest, BackwardSweepFadesFromTheStoredLevelDown) {
    grid->durationGray = 0.2f;
    CubeUnit* b = Place(2, 2, 4);
    b->targetGray = 1;
    b->SetSprite(&ladder[4][kSteps - 1]);
    grid->GrayScaleMap(false);
    std::vector<int> steps{StepOf(*b)};
    for (int i = 0; i < 300 && Running() > 0; ++i) {
        Frame();
        steps.push_back(StepOf(*b));
    }
    EXPECT_EQ(steps.front(), kSteps - 1);  // 1 - one frame's worth of gray, still the top step
    // With greater as the order, sorted means the step never rises on the way down.
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end(), std::greater<>()));
    EXPECT_EQ(steps.back(), 0);
    EXPECT_EQ(b->render->sprite, &palette[4]);
}

// --- the global gray factor ------------------------------------------------------------------

class GrayFactorTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    tessel::ColorController* gray = nullptr;
    // A reference into fe, so it must stay declared after fe, which is constructed first.
    engine::RenderGlobals& globals = fe.engine.renderGlobals;

    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            gray = &s.CreateNode("ColorController").AddComponent<tessel::ColorController>();
            // Not a whole number of frames on purpose: 15 frames are 0.25 s and 16 are 0.2667 s,
            // so the end of the fade falls between two steps and the last value must be set
            // exactly.
            gray->durationGray = 0.26f;
            gray->maxGray = 0.8f;
        });
        fe.engine.RunFrame();
    }
    float Factor() const { return globals.GetFloat("_GrayScaleFactor"); }
    bool KeywordOn() const { return globals.IsKeywordEnabled("GRAYSCALE_ON"); }
    std::size_t Running() { return fe.engine.activeScene()->tasks().RunningCount(); }
    // Frames until no fade is left (at most 300); returns how many ran.
    int RunToEnd() {
        int frames = 0;
        while (frames < 300 && Running() > 0) {
            fe.engine.RunFrame();
            ++frames;
        }
        return frames;
    }
};

TEST_F(GrayFactorTest, FadeUpReachesTheMaximumAndTheWorldIsDrawnGray) {
    gray->GrayOn();
    EXPECT_TRUE(KeywordOn());
    // No frame has run since GrayOn, so the first step is taken inside the call: 0.0167 / 0.26 of
    // the way to 0.8, about 0.051.
    EXPECT_NEAR(Factor(), 1 / 60.0f / 0.26f * 0.8f, 1e-5f);
    fe.engine.RunFrame();
    EXPECT_NEAR(fe.platform.fakeRenderer().last.grayScale, 2 / 60.0f / 0.26f * 0.8f, 1e-5f);
    // The added 1 is the frame already run above, which makes 16 frames after GrayOn in all.
    EXPECT_EQ(1 + RunToEnd(), 16);  // the first step past 0.26 s sets the maximum
    EXPECT_FLOAT_EQ(Factor(), 0.8f);
    EXPECT_TRUE(KeywordOn());
    fe.engine.RunFrame();
    EXPECT_FLOAT_EQ(fe.platform.fakeRenderer().last.grayScale, 0.8f);
}

TEST_F(GrayFactorTest, FadeDownEndsAtZeroWithTheKeywordOff) {
    gray->GrayOn();
    RunToEnd();
    gray->GrayOffAnim();
    // The keyword has to stay on until the fade is over; without it the factor has no effect and
    // the gray would vanish at once.
    EXPECT_TRUE(KeywordOn());
    // Fading down also takes its first step inside the call: 0.8 less one frame's share of 0.26 s
    // is about 0.749.
    EXPECT_NEAR(Factor(), 0.8f * (1 - 1 / 60.0f / 0.26f), 1e-5f);
    EXPECT_EQ(RunToEnd(), 16);
    EXPECT_FLOAT_EQ(Factor(), 0);
    EXPECT_FALSE(KeywordOn());
    fe.engine.RunFrame();
    EXPECT_FLOAT_EQ(fe.platform.fakeRenderer().last.grayScale, 0);
}

// GrayOff is called while the fade up is still running, so it has to clear the factor and the
// keyword from the middle of a fade.
TEST_F(GrayFactorTest, GrayOffIsImmediateAndTheKeywordGatesTheFactor) {
    gray->GrayOn();
    fe.engine.RunFrame();
    gray->GrayOff();
    EXPECT_FALSE(KeywordOn());
    EXPECT_FLOAT_EQ(Factor(), 0);
    // A factor without the keyword draws nothing gray.
    globals.SetFloat("_GrayScaleFactor", 0.6f);
    // SpriteGrayScale is what sprites are drawn with: 0 while the keyword is off, otherwise the
    // stored factor, limited to 1.
    EXPECT_FLOAT_EQ(globals.SpriteGrayScale(), 0);
    globals.EnableKeyword("GRAYSCALE_ON");
    EXPECT_FLOAT_EQ(globals.SpriteGrayScale(), 0.6f);
    globals.SetFloat("_GrayScaleFactor", 3);
    EXPECT_FLOAT_EQ(globals.SpriteGrayScale(), 1) << "capped";
}

}  // namespace
