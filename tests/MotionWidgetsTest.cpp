// The motion decorations on the fixed 1/60 s clock: spread, wobble, pop, blink, spin, and the
// frame-time line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "game/fx/CupShaker.h"
#include "game/fx/FPSDisplay.h"
#include "game/fx/RotateY.h"
#include "game/fx/RotateZ.h"
#include "game/fx/UILightRepeat.h"
#include "game/fx/UIShaker.h"
#include "game/fx/UISpread.h"

namespace {

using engine::Vec3;

// Load fills both pointers while the scene is being built, so they hold nothing until a test has
// called it. A test that calls Load again, as the spin test does for its second case, gets them
// pointed at the new node and image.
class MotionWidgets : public CanvasFixture {
  protected:
    engine::Node* node = nullptr;
    engine::UiImage* image = nullptr;

    // A button node with an image and the widget T, set up by `author` before it runs.
    template <class T, class F>
    T& Load(F author) {
        // The lambda captures this local by reference, so LoadButton has to run it before
        // returning; only then is there a widget to hand back. The fields are set inside the same
        // callback, right after the widget is added, so a test never sees it with half its
        // settings.
        T* widget = nullptr;
        LoadButton([&](engine::Node& n) {
            node = &n;
            image = &n.AddComponent<engine::UiImage>();
            widget = &n.AddComponent<T>();
            author(*widget);
        });
        return *widget;
    }
    // Each RunFrame moves the fixed clock on by 1/60 s, so a time in seconds times 60 is the
    // number of frames to ask for.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fake.engine.RunFrame();
    }
    // Degrees about z, read straight from the node; valid only after Load.
    float Angle() const { return node->localEuler.z; }
};

// After the first delay the graphic runs from the first size to the second and back, each way
// taking Duration: one whole back-and-forth every 2 x Duration, for ever.
TEST_F(MotionWidgets, SpreadPingPongsWithAPeriodOfTwiceItsDuration) {
    auto& spread = Load<tessel::UISpread>([](tessel::UISpread& s) {
        s.Duration = 0.5f;
        s.delayStart = 0.25f;
        s.fromScale = 1;
        s.toScale = 2;
        s.fromOpacity = 0.2f;
        s.toOpacity = 1;
        s.repeating = true;
    });
    // Over 300 frames the peaks fall on 44, 104, 164, 224 and 284 and the troughs on 74, 134, 194
    // and 254.
    std::vector<int> peaks, troughs;  // frames at the far ends
    for (int f = 1; f <= 300; ++f) {
        fake.engine.RunFrame();
        const float s = node->localScale.x;
        // The exact comparison needs the widget to land on its target itself. A run that merely
        // came close to 2 would leave the list empty.
        if (s == 2)
            peaks.push_back(f);
        // The size also stands at 1 before the spread sets off; the first 20 frames are left out
        // so that this wait isn't taken for a trough.
        if (s == 1 && f > 20)
            troughs.push_back(f);
        // Size and opacity move together.
        EXPECT_NEAR(image->color.a, 0.2f + (s - 1) * 0.8f, 1e-4f) << f;
    }
    // These two stop the test early, because the checks below index into both lists.
    ASSERT_GE(peaks.size(), 4u);
    ASSERT_GE(troughs.size(), 3u);
    // The 0.25 s delay is over in frame 15, which also takes the first of 30 steps out.
    EXPECT_EQ(peaks[0], 44);
    // Out and back is 2 x 0.5 s, or 60 frames.
    for (std::size_t i = 1; i < peaks.size(); ++i)
        EXPECT_EQ(peaks[i] - peaks[i - 1], 60) << i;
    // Pairing by index works because the first peak comes before the first trough and there is one
    // peak more than there are troughs: 74 - 44 = 30.
    for (std::size_t i = 0; i < troughs.size(); ++i)
        EXPECT_EQ(troughs[i] - peaks[i], 30) << i;
    EXPECT_FALSE(spread.DoneAnimate()) << "never done while repeating";
}

TEST_F(MotionWidgets, SpreadWithoutRepeatingStopsAtItsTarget) {
    // Neither repeating nor delayStart is set, so this case leans on their defaults: a single run
    // that starts without a wait.
    auto& spread = Load<tessel::UISpread>([](tessel::UISpread& s) {
        s.Duration = 0.3f;
        s.fromScale = 0.5f;
        s.toScale = 1.5f;
        s.fromOpacity = 1;
        s.toOpacity = 0;
    });
    // 0.3 s is 18 frames, so one even step takes the size from 0.5 to about 0.556, just under the
    // limit checked here.
    Frames(1);
    EXPECT_LT(node->localScale.x, 0.6f);
    // Far more than the 18 frames needed, so an overshoot or a turn back would show as well as a
    // late finish.
    Frames(60);
    EXPECT_TRUE(spread.DoneAnimate());
    EXPECT_EQ(node->localScale, Vec3(1.5f, 1.5f, 1.5f));
    EXPECT_EQ(image->color.a, 0);
    Frames(30);
    EXPECT_EQ(node->localScale, Vec3(1.5f, 1.5f, 1.5f));

    // StopAction freezes it where it stands; Reset starts it over.
    spread.Reset();
    // No frame runs between Reset and these checks: the starting size and opacity must be back at
    // once, not at the next update.
    EXPECT_EQ(node->localScale, Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(image->color.a, 1);
    // 5 of 18 frames, so the stop comes in mid-run, away from either end where standing still
    // would prove nothing.
    Frames(5);
    spread.StopAction();
    // A copy, since a reference would follow the node and always compare equal.
    const Vec3 held = node->localScale;
    Frames(20);
    EXPECT_EQ(node->localScale, held);
    EXPECT_FALSE(spread.EnableAnimating());
}

// 0.4 s swings: 6 frames out to 12 degrees, 12 over to -12, 6 back to 0; then a 0.5 s rest.
tessel::UIShaker& AuthorShake(tessel::UIShaker& s) {
    // 0.4 s is 24 frames, and each leg turns 2 degrees a frame: 12 / 6 going out, 24 / 12 going
    // over, 12 / 6 coming back.
    s.duration = 0.4f;
    s.delay = 0.5f;
    s.fromAngle = 12;
    s.toAngle = -12;
    return s;
}

TEST_F(MotionWidgets, ShakerSwingsOutOverAndBackThenRests) {
    Load<tessel::UIShaker>(AuthorShake);
    // The first leg's first step ran when the node was shown.
    std::vector<float> angles{Angle()};
    // With the step taken on showing at index 0, angles[i] is the angle after i frames, and step n
    // of the swing sits at index n - 1.
    for (int i = 0; i < 60; ++i) {
        fake.engine.RunFrame();
        angles.push_back(Angle());
    }
    // Steps 1, 6, 12, 18 and 24: the first move, the far side, the middle, the other side and the
    // end.
    EXPECT_NEAR(angles[0], 2, 1e-3f);
    EXPECT_NEAR(angles[5], 12, 1e-3f);
    EXPECT_NEAR(angles[11], 0, 1e-3f);
    EXPECT_NEAR(angles[17], -12, 1e-3f);
    EXPECT_NEAR(angles[23], 0, 1e-3f);
    // The 0.5 s rest is 30 frames, indices 24 to 53. Index 54, where rest and swing meet, is left
    // unchecked; by index 55 the next swing must be moving.
    for (int i = 24; i < 54; ++i)
        EXPECT_EQ(angles[i], 0) << "resting, frame " << i;
    EXPECT_NE(angles[55], 0) << "the next swing after 0.5 s";
    EXPECT_EQ(node->localEuler.x, 0);
    EXPECT_EQ(node->localEuler.y, 0);
}

TEST_F(MotionWidgets, PausedShakerFinishesItsSwingThenHoldsStillUntilResumed) {
    auto& shaker = Load<tessel::UIShaker>(AuthorShake);
    // Eight frames after the step on showing, the swing has been out to 12 and is back at about 6
    // degrees.
    Frames(8);  // on its way over
    ASSERT_NE(Angle(), 0);
    shaker.Pause();
    // Collects the lowest angle, because the -12 end is passed inside the loop and is gone by the
    // time it finishes.
    float lowest = 0;
    // 15 frames are left of the 24-step swing, so 16 see it through to its end.
    for (int i = 0; i < 16; ++i) {
        fake.engine.RunFrame();
        lowest = std::min(lowest, Angle());
    }
    EXPECT_NEAR(lowest, -12, 1e-3f) << "the swing under way goes on to its end";
    EXPECT_NEAR(Angle(), 0, 1e-3f);
    // 120 frames are 2 s, longer than two full cycles of swing and rest, so a pause that only
    // skipped one swing would be caught.
    for (int i = 0; i < 120; ++i) {
        fake.engine.RunFrame();
        ASSERT_NEAR(Angle(), 0, 1e-3f) << "still while paused, frame " << i;
    }
    shaker.Resume();
    // Stays -1 if the shaker never moves again, which the first check below turns into a failure.
    int firstMove = -1;
    for (int i = 1; i <= 40 && firstMove < 0; ++i) {
        fake.engine.RunFrame();
        if (std::abs(Angle()) > 1e-3f)
            firstMove = i;
    }
    EXPECT_GT(firstMove, 0) << "swings again at the next cycle";
    // 30 frames of rest plus the frame that takes the first step.
    EXPECT_LE(firstMove, 31) << "no later than one rest";
}

TEST_F(MotionWidgets, ShakerShowsAgainFromRestAndResetsToItsAuthoredValues) {
    auto& shaker = Load<tessel::UIShaker>(AuthorShake);
    Frames(1);  // first run: the authored values are kept
    // Overwrites the duration and both angles and drops the rest to 0, so that Reset has something
    // to undo.
    shaker.ShakeVibrate(0.2f, 30, -30);
    EXPECT_EQ(shaker.delay, 0);
    // Paused first, so that finding it running afterwards shows Reset also lifts a pause.
    shaker.Pause();
    shaker.Reset();
    EXPECT_EQ(shaker.duration, 0.4f);
    EXPECT_EQ(shaker.fromAngle, 12);
    EXPECT_EQ(shaker.toAngle, -12);
    EXPECT_EQ(shaker.delay, 0.5f);
    EXPECT_TRUE(shaker.running);
    // Moves the angle off its first step, so the 2 degrees expected below can't be left over from
    // before hiding.
    Frames(3);
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_NEAR(Angle(), 2, 1e-3f) << "shown again: a fresh swing from 0";
}

TEST_F(MotionWidgets, CupGrowsItsElementToTheTargetAndRestsWhenShown) {
    engine::Node* cup = nullptr;
    // The cup is made here because its parent and scene exist only once the widget has been added.
    auto& shaker = Load<tessel::CupShaker>([&](tessel::CupShaker& c) {
        cup = &c.node().scene().CreateNode("Cup", &c.node());
        c.rec = cup;
        c.durationMove = 0.2f;
        c.scale = 1.4f;
    });
    // Only x and y carry the size; z is written as 0 at rest and at the target alike.
    EXPECT_EQ(cup->localScale, Vec3(1, 1, 0));
    shaker.StartShake();
    // 0.2 s is 12 frames: 5 leave it part of the way, and 20 more take it well past the end.
    Frames(5);
    EXPECT_GT(cup->localScale.x, 1);
    EXPECT_LT(cup->localScale.x, 1.4f);
    Frames(20);
    EXPECT_EQ(cup->localScale, Vec3(1.4f, 1.4f, 0));
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(cup->localScale, Vec3(1, 1, 0));
}

TEST_F(MotionWidgets, LightIsHiddenFirstThenBlinksOnItsTimes) {
    Load<tessel::UILightRepeat>([](tessel::UILightRepeat& l) {
        l.delayStart = 0.5f;  // 30 frames
        l.liveTime = 0.25f;   // 15
        l.delayLoop = 0.75f;  // 45
    });
    std::vector<int> shownFrames;
    for (int f = 1; f <= 240; ++f) {
        fake.engine.RunFrame();
        if (image->enabled)
            shownFrames.push_back(f);
    }
    // Stops here when the light never showed, since front() on an empty vector is undefined.
    ASSERT_FALSE(shownFrames.empty());
    // Shown for 15 frames every 60, starting 30 frames in.
    EXPECT_EQ(shownFrames.front(), 31);
    // The shown runs are 31-45, 91-105, 151-165 and 211-225, all complete within the 240 frames.
    EXPECT_EQ(shownFrames.size(), 4u * 15u);
    // Counted from 31, a shown frame falls in the first 15 of its 60-frame cycle: frame 45 gives
    // 14 and passes, 46 would give 15.
    for (int f : shownFrames)
        EXPECT_LT((f - 31) % 60, 15) << f;
}

TEST_F(MotionWidgets, SpinTurnsBySpeedAndDirectionEveryFrame) {
    struct Case {
        int rotateRight;
        float perFrame;
    };
    // 30 degrees a second is half a degree a frame. rotateRight is the sign, and 1 turns towards
    // negative z.
    for (const Case& c : {Case{1, -0.5f}, Case{-1, 0.5f}}) {
        auto& spin = Load<tessel::RotateZ>([&](tessel::RotateZ& r) {
            r.speed = 30;
            r.rotateRight = c.rotateRight;
        });
        // Measured from after the first frame, so only the 60 frames that follow count, whatever
        // angle the widget starts from.
        Frames(1);
        const float start = Angle();
        Frames(60);
        EXPECT_NEAR(Angle() - start, c.perFrame * 60, 1e-3f) << c.rotateRight;
        EXPECT_EQ(spin.rotateRight, c.rotateRight);
        EXPECT_EQ(node->localEuler.y, 0);  // only its own axis turns
    }
}

// Spun a sixth of a turn about y, the 200-unit-wide button shows half its width.
TEST_F(MotionWidgets, SpinAboutYNarrowsTheElementOnScreen) {
    Load<tessel::RotateY>([](tessel::RotateY& r) { r.speed = 60; });
    // Taken before a frame has run, while the button still faces the screen.
    const float wide = rect->ScreenBox().size.x;
    Frames(60);
    EXPECT_NEAR(node->localEuler.y, -60, 1e-3f);
    // The width on screen shrinks with the cosine of the turn, and cos 60 is 0.5.
    EXPECT_NEAR(rect->ScreenBox().size.x, wide * 0.5f, 0.01f);
    EXPECT_EQ(node->localEuler.z, 0);
}

TEST(FPSDisplay, SmoothsTheFrameTimeAndShowsAWhiteLineAtTheTopLeft) {
    struct Case {
        float height;
        int font;
    };
    // The sizes fit a fiftieth of the height, rounded down: 960 gives 19.2 and so 19, 1281 gives
    // 25.62 and so 25, and 49 falls to 0.
    for (const Case& c : {Case{960, 19}, Case{2400, 48}, Case{1281, 25}, Case{49, 0}})
        EXPECT_EQ(tessel::FPSDisplay::FontSize(c.height), c.font) << c.height;

    fakes::FakeEngine fe{{540, 960}};
    tessel::FPSDisplay* fps = nullptr;
    fe.Load(
        [&](engine::Scene& s) { fps = &s.CreateNode("FPS").AddComponent<tessel::FPSDisplay>(); });
    fe.engine.RunFrame();
    // One tenth of the way from 0 to 1/60 s.
    EXPECT_EQ(fps->text(), "1.7 ms (600 fps)");
    // Each frame closes a tenth of the gap to the real frame time. After 200 more almost nothing
    // of the gap is left, and the text settles at 1/60 s.
    for (int i = 0; i < 200; ++i)
        fe.engine.RunFrame();
    EXPECT_EQ(fps->text(), "16.7 ms (60 fps)");
    const engine::DrawList& drawn = fe.platform.fakeRenderer().last;
    ASSERT_EQ(drawn.commands.size(), 1u);
    const engine::DrawCommand& line = drawn.commands[0];
    EXPECT_EQ(line.kind, engine::DrawCommand::Kind::Text);
    EXPECT_EQ(line.color, engine::Color::White());
    EXPECT_EQ(line.align, engine::TextAlign::Left);
    EXPECT_EQ(line.pixelSize, 19);
    EXPECT_EQ(line.anchor.x, 0);
    // Half of the 19-pixel font size, which puts the middle of the line half a line below the top
    // edge.
    EXPECT_EQ(line.anchor.y, 9.5f);
    // A text command holds only a range; the characters lie in the draw list's shared string.
    EXPECT_EQ(drawn.text.substr(line.first, line.count), "16.7 ms (60 fps)");
}

}  // namespace
