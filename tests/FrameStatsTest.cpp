// Frames run and shown, and those with the finger down: a drag shows every frame it moves in.
#include <gtest/gtest.h>

#include <string>

#include "GameDriver.h"
#include "platform/FrameStats.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using engine::PlatformEvents;
using platform::FrameStats;

PlatformEvents At(float x, float y, bool held, bool pressed = false) {
    PlatformEvents e;
    e.pointer = {x, y};
    e.pointerHeld = held;
    e.pointerPressed = pressed;
    return e;
}

TEST(FrameStats, CountsTheFramesHeldAndMovedApart) {
    struct Frame {
        PlatformEvents events;
        bool shown;
    };
    const Frame frames[] = {
        {At(0, 0, false), true},       // idle, drawn once
        {At(0, 0, false), false},      // idle, unchanged
        {At(9, 9, true, true), true},  // the press jumps the finger: not a move
        {At(9, 9, true), false},       // held still
        {At(12, 9, true), true},       // moved
        {At(15, 9, true), false},      // moved, yet left out
        {At(15, 9, false), true},      // the release's frame is no longer held
        {At(40, 40, false), false},    // hovering is not a drag
    };
    FrameStats stats;
    for (const Frame& f : frames)
        stats.Count(f.events, f.shown);
    EXPECT_EQ(stats.all().run, 8u);
    EXPECT_EQ(stats.all().shown, 4u);
    EXPECT_EQ(stats.held().run, 4u);
    EXPECT_EQ(stats.held().shown, 2u);
    EXPECT_EQ(stats.moved().run, 2u);
    EXPECT_EQ(stats.moved().shown, 1u);
    EXPECT_EQ(stats.Summary(),
              "frames: 8 run, 4 shown, 4 unchanged; held: 4 run, 2 shown; moving: 2 run, 1 shown");
}

// The game idles on unchanged frames, yet a piece dragged across the board shows every one.
TEST(FrameStatsGame, EveryFrameOfADragThatMovesIsShown) {
    testing_support::GameDriver g;
    g.session().store().SetInt("timeplay", 1);  // not the tutorial
    g.Boot(240);
    g.Step(120);  // the deal settles
    const testing_support::json s = g.State();
    ASSERT_EQ(s["tray"][1]["state"], "Show");
    const float x = s["tray"][1]["screen"][0], y = s["tray"][1]["screen"][1];
    const FrameStats& stats = g.session().headless()->frameStats();
    const FrameStats::Counts idleBefore = stats.all();
    g.Step(60);
    EXPECT_LT(stats.all().shown - idleBefore.shown, 60u) << "an idle board leaves frames out";

    ASSERT_EQ(g.Do("press " + std::to_string(x) + " " + std::to_string(y)), "ok");
    g.Step(1);
    constexpr int kSteps = 90;
    for (int i = 1; i <= kSteps; ++i) {
        // Up over the board, a few pixels a frame, with a still frame now and then.
        if (i % 10 != 0) {
            ASSERT_EQ(
                g.Do("move " + std::to_string(x + 0.5f * i) + " " + std::to_string(y - 3.0f * i)),
                "ok");
        }
        g.Step(1);
    }
    EXPECT_EQ(g.State()["drag"]["state"], "Drag");
    EXPECT_EQ(stats.moved().run, static_cast<std::uint64_t>(kSteps - kSteps / 10));
    EXPECT_EQ(stats.moved().shown, stats.moved().run);
    EXPECT_EQ(stats.held().run, static_cast<std::uint64_t>(kSteps + 1));
    g.Do("release");
    g.Step(1);
    EXPECT_EQ(stats.held().run, static_cast<std::uint64_t>(kSteps + 1));
}

}  // namespace
