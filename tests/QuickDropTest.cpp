// A piece let go quickly, while it still grows under the finger: where the shadow shows a fit it
// is placed; anywhere else it goes back to its slot.
#include <gtest/gtest.h>

#include <string>

#include "GameDriver.h"

namespace {

using testing_support::BoardView;
using testing_support::Cell;
using testing_support::GameDriver;
using testing_support::json;

std::string Pt(engine::Vec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// Presses slot 0, aims its main block at `cell` in the next frame and lets go `frames` frames
// after the press. Returns the state of the frame before the release.
json LetGoAfter(GameDriver& g, Cell cell, int frames) {
    json s = g.State();
    const json& slot = s["tray"][0];
    g.Do("press " + Pt({slot["screen"][0].get<float>(), slot["screen"][1].get<float>()}));
    g.Step(1);
    const float x = cell.c - slot["mainLocal"][0].get<float>();
    const float y = cell.r - slot["mainLocal"][1].get<float>() - s["distanceTouch"].get<float>();
    g.Do("move " + Pt(g.ToScreen(s, x, y)));
    g.Step(frames - 1);
    json held = g.State();
    g.Do("release");
    g.Step(1);
    return held;
}

class QuickDrop : public ::testing::TestWithParam<int> {};

TEST_P(QuickDrop, AFitShownByTheShadowIsPlacedWhetherOrNotTheGrowthHasFinished) {
    const int frames = GetParam();
    GameDriver g;
    g.session().store().SetInt("timeplay", 1);
    json s = g.Boot();
    const BoardView before(s["board"]);
    const json blocks = s["tray"][0]["blocks"];
    const auto fit = before.FirstFit(blocks);
    ASSERT_TRUE(fit);

    const json held = LetGoAfter(g, *fit, frames);
    ASSERT_EQ(held["drag"]["state"], "Drag");
    ASSERT_TRUE(held["drag"]["accepted"]) << "the shadow shows the fit";
    if (frames <= 8) {
        EXPECT_TRUE(held["drag"]["scaling"]) << "let go while the piece still grows";
    }

    s = g.State();
    BoardView expected = before;
    expected.Place(blocks, *fit);
    EXPECT_EQ(BoardView(s["board"]).Occupied(), expected.Occupied());
    EXPECT_EQ(s["tray"][0]["state"], "Null");
    EXPECT_EQ(s["score"], static_cast<int>(blocks.size()));
    EXPECT_EQ(s["drag"]["state"], "Free");
}

TEST_P(QuickDrop, AQuickReleaseWithoutAFitStillReturnsThePiece) {
    const int frames = GetParam();
    GameDriver g;
    g.session().store().SetInt("timeplay", 1);
    json s = g.Boot();
    const BoardView before(s["board"]);
    g.TakeSounds();

    const json held = LetGoAfter(g, {-5, -5}, frames);
    EXPECT_FALSE(held["drag"]["accepted"]);
    s = g.State();
    EXPECT_EQ(BoardView(s["board"]).cells, before.cells);
    EXPECT_EQ(s["tray"][0]["state"], "Show");
    EXPECT_EQ(s["score"], 0);
    EXPECT_TRUE(g.TakeSounds().empty()) << "a returned piece makes no sound";
}

INSTANTIATE_TEST_SUITE_P(FramesAfterThePress, QuickDrop, ::testing::Values(2, 5, 8, 12));

}  // namespace
