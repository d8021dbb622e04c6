// The fader's transitions on the fixed 1/60 s clock: what each one does at its start, every
// frame and at its finish, and in which frame its callback runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"
#include "game/flow/FaderControl.h"

namespace {

using engine::UiGroup;
using tessel::FaderControl;

// Runs a job from its Update once, so a transition starts inside a frame as a tap would.
struct Driver : engine::Component {
    // Set from outside a frame, run by the next Update and then forgotten.
    std::function<void()> once;
    void Update() override {
        if (once) {
            // The job is moved out and the slot cleared before the call, so a job that sets a new
            // one does not have it wiped afterwards. The explicit null matters because a
            // moved-from std::function need not be empty.
            auto job = std::move(once);
            once = nullptr;
            job();
        }
    }
};

// The first frame, counted from the starting one, whose clock has run past d seconds.
int FirstFrameAfter(double d) {
    int k = 0;
    // A time equal to d does not count as past it. For 0.26 s, 15 frames make 0.25 and 16 make
    // 0.267, so the result is 16; for 0.41 s it is 25, and for zero it is 1.
    while (k / 60.0 <= d) {
        ++k;
    }
    return k;
}

// Builds a scene with a fader, its cover image and two panels, and gives the tests two tools:
// StartInFrame begins a transition inside a frame and tells its number, and RunToEnd runs frames
// until the scene has no tasks and tells where the last one ended. The difference between the two
// numbers is the length of the transition.
class FaderTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    // The scene owns this and the objects below; the pointers are filled in by SetUp.
    FaderControl* fader = nullptr;
    engine::UiImage* cover = nullptr;
    UiGroup* a = nullptr;
    UiGroup* b = nullptr;
    Driver* driver = nullptr;

    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            driver = &s.CreateNode("Driver").AddComponent<Driver>();
            fader = &s.CreateNode("Fader").AddComponent<FaderControl>();
            engine::Node& coverNode = s.CreateNode("Cover");
            cover = &coverNode.AddComponent<engine::UiImage>();
            // Unusual values on purpose: the full-screen fade must replace the opacity 0.9 and
            // leave the other three as they are.
            cover->color = {0.1f, 0.2f, 0.3f, 0.9f};
            coverNode.SetActive(false);
            fader->image = cover;
            a = &s.CreateNode("A").AddComponent<UiGroup>();
            b = &s.CreateNode("B").AddComponent<UiGroup>();
        });
        // One frame passes before the test body, so the components are already running when a
        // transition starts.
        fe.engine.RunFrame();
    }

    std::uint64_t Frame() const { return fe.engine.time.frameCount; }
    // Counts the tasks of the whole scene, so two transitions on one panel count as two.
    std::size_t Running() { return fe.engine.activeScene()->tasks().RunningCount(); }

    // Runs `start` inside the next frame; returns that frame's number.
    std::uint64_t StartInFrame(std::function<void()> start) {
        driver->once = std::move(start);
        // Read before the frame runs. Code inside the frame sees the same number, which lets a
        // callback's frame be compared with it.
        const std::uint64_t frame = Frame();
        fe.engine.RunFrame();
        return frame;
    }
    // Runs frames until no task is left; returns the frame in which the last one ended.
    std::uint64_t RunToEnd(int limit = 300) {
        // The limit of 300 frames is 5 s of the fixed clock, far more than the transitions here
        // need, and it keeps a task that never ends from hanging the test.
        for (int i = 0; i < limit && Running() > 0; ++i) {
            const std::uint64_t frame = Frame();
            fe.engine.RunFrame();
            if (Running() == 0) {
                return frame;
            }
        }
        // Reached when nothing was running or the limit ran out. Zero cannot be mistaken for a
        // proper end, which the tests expect some frames after the start.
        return 0;
    }
};

// --- panel transitions, table-driven ----------------------------------------------------

struct Seen {
    // A picture of both panels at one moment. The opacities start at -1, which no transition sets,
    // so a picture never taken stands out.
    std::uint64_t frame = 0;
    float alphaA = -1, alphaB = -1;
    bool activeA = false, activeB = false;
};

struct PanelCase {
    const char* name;
    // Starts the transition with A (and B for a cross-fade), duration d.
    std::function<void(FaderControl&, UiGroup&, UiGroup&, float d, FaderControl::Callback0)> start;
    // True if the callback comes with the finish, false if it comes at the start, before the first
    // step.
    bool callAtFinish;
    bool aStartsShown;  // a fade-in starts on a hidden panel
    // At the start (seen by a start callback and right after the start).
    float startA, startB;  // -1: not touched
    bool startActiveA, startActiveB;
    // Every frame: +1 rises with t, -1 falls, 0 untouched.
    int riseA, riseB;
    // At the finish.
    float endA, endB;
    // A fade-out ends hidden but with its opacity back at 1, so the panel is fully visible when it
    // is next activated.
    bool endActiveA, endActiveB;
};

void SetSwich(FaderControl& f, float d) {
    f.durationSwich = d;
}

// Each row gives the values in the order of the fields above. FadeOutPanelFix, for example, calls
// back at the finish, starts with A shown at opacity 1, lets it fall, and ends with A hidden and
// its opacity at 1 again; the values for B say that it is not touched.
const PanelCase kPanelCases[] = {
    {"FadeInPanel",
     [](FaderControl& f, UiGroup& g, UiGroup&, float d, FaderControl::Callback0 fn) {
         SetSwich(f, d);
         f.FadeInPanel(g, std::move(fn));
     },
     false, false, 0, -1, true, false, +1, 0, 1, -1, true, false},
    {"FadeInPanelDuration",
     [](FaderControl& f, UiGroup& g, UiGroup&, float d, FaderControl::Callback0 fn) {
         SetSwich(f, d);
         f.FadeInPanelDuration(g, std::move(fn));
     },
     false, false, 0, -1, true, false, +1, 0, 1, -1, true, false},
    {"FadeInPanelFix",
     [](FaderControl& f, UiGroup& g, UiGroup&, float d, FaderControl::Callback0 fn) {
         SetSwich(f, d);
         f.FadeInPanelFix(g, std::move(fn));
     },
     true, false, 0, -1, true, false, +1, 0, 1, -1, true, false},
    {"FadeOutPanel",
     [](FaderControl& f, UiGroup& g, UiGroup&, float d, FaderControl::Callback0 fn) {
         SetSwich(f, d);
         f.FadeOutPanel(g, std::move(fn));
     },
     false, true, 1, -1, true, false, -1, 0, 1, -1, false, false},
    {"FadeOutPanelFix",
     [](FaderControl& f, UiGroup& g, UiGroup&, float d, FaderControl::Callback0 fn) {
         SetSwich(f, d);
         f.FadeOutPanelFix(g, std::move(fn));
     },
     true, true, 1, -1, true, false, -1, 0, 1, -1, false, false},
    {"FadeOutPanelFixCustomDuration",
     [](FaderControl& f, UiGroup& g, UiGroup&, float d, FaderControl::Callback0 fn) {
         SetSwich(f, 5);  // the custom duration wins
         f.FadeOutPanelFix(g, d, std::move(fn));
     },
     true, true, 1, -1, true, false, -1, 0, 1, -1, false, false},
    {"SwichPanel",
     [](FaderControl& f, UiGroup& g1, UiGroup& g2, float d, FaderControl::Callback0 fn) {
         SetSwich(f, d);
         f.SwichPanel(g1, g2, std::move(fn));
     },
     false, true, 1, 0, true, true, -1, +1, 1, 1, false, true},
    {"SwichPanelFix",
     [](FaderControl& f, UiGroup& g1, UiGroup& g2, float d, FaderControl::Callback0 fn) {
         SetSwich(f, d);
         f.SwichPanelFix(g1, g2, std::move(fn));
     },
     true, true, 1, 0, true, true, -1, +1, 1, 1, false, true},
};

// The parameters are a row number in the table and a duration in seconds, so every row is run with
// every duration.
class PanelTransitionTest : public FaderTest,
                            public ::testing::WithParamInterface<std::tuple<int, float>> {
  protected:
    const PanelCase& Case() const { return kPanelCases[std::get<0>(GetParam())]; }
    float Duration() const { return std::get<1>(GetParam()); }
    // Called inside callbacks as well as after the start, so it reads the frame number and both
    // panels at the moment of the call.
    Seen Look() const {
        return {Frame(), a->alpha, b->alpha, a->node().activeSelf(), b->node().activeSelf()};
    }
};

TEST_P(PanelTransitionTest, StartsInItsFrameCallsBackWhenTheTableSaysAndFinishesLater) {
    const PanelCase& c = Case();
    const float d = Duration();
    // Neither 0 nor 1, so a transition that forgets to set its starting opacity is caught.
    a->alpha = 0.5f;
    b->alpha = 0.5f;
    a->node().SetActive(c.aStartsShown);
    b->node().SetActive(false);

    // Declared outside the job because a callback at the finish writes to it many frames after the
    // job has returned.
    std::vector<Seen> calls;
    Seen afterStart;
    const std::uint64_t startFrame = StartInFrame([&] {
        c.start(*fader, *a, *b, d, [&] { calls.push_back(Look()); });
        afterStart = Look();
    });

    // At the start: the named opacities and nodes, and a start callback already run.
    if (!c.callAtFinish) {
        // The size is checked first, as the next line reads the first entry.
        ASSERT_EQ(calls.size(), 1u) << c.name;
        const Seen& s = calls[0];
        EXPECT_EQ(s.frame, startFrame) << c.name;
        if (c.startA >= 0) {
            // The callback sees the exact starting value, so it runs before the first step has
            // moved the opacity.
            EXPECT_FLOAT_EQ(s.alphaA, c.startA) << c.name;
        }
        if (c.startB >= 0) {
            EXPECT_FLOAT_EQ(s.alphaB, c.startB) << c.name;
        }
        EXPECT_EQ(s.activeA, c.startActiveA) << c.name;
        EXPECT_EQ(s.activeB, c.startActiveB) << c.name;
    } else {
        EXPECT_TRUE(calls.empty()) << c.name;
    }
    EXPECT_EQ(afterStart.activeA, c.startActiveA) << c.name;
    EXPECT_EQ(afterStart.activeB, c.startActiveB) << c.name;
    // The first step already ran: one frame's worth of the transition.
    const float t1 = d > 0 ? 1 / 60.0f / d : 1.0f;
    // With 0.26 s the first step is about 0.064, so a rising panel shows 0.064 and a falling one
    // 0.936. With a duration of zero the first step already reaches the far end.
    if (c.riseA != 0) {
        EXPECT_NEAR(afterStart.alphaA, c.riseA > 0 ? t1 : 1 - t1, 1e-5f) << c.name;
    }
    if (c.riseB != 0) {
        EXPECT_NEAR(afterStart.alphaB, c.riseB > 0 ? t1 : 1 - t1, 1e-5f) << c.name;
    }

    // Part way: the opacities follow t = elapsed / d.
    if (d > 0) {
        // Eight frames after the step taken at the start make nine steps: t is about 0.58 for 0.26
        // s and 0.37 for 0.41 s. A zero duration is left out because t divides by it.
        for (int i = 0; i < 8; ++i) {
            fe.engine.RunFrame();
        }
        const float t = 9 / 60.0f / d;
        if (c.riseA != 0) {
            EXPECT_NEAR(a->alpha, c.riseA > 0 ? t : 1 - t, 1e-4f) << c.name;
        }
        if (c.riseB != 0) {
            EXPECT_NEAR(b->alpha, c.riseB > 0 ? t : 1 - t, 1e-4f) << c.name;
        }
    }

    const std::uint64_t endFrame = RunToEnd();
    // The finish comes 16 frames after the start for 0.26 s and 25 for 0.41 s. Even a duration of
    // zero ends one frame later, never in the starting frame.
    EXPECT_EQ(endFrame, startFrame + static_cast<std::uint64_t>(FirstFrameAfter(d))) << c.name;
    EXPECT_GT(endFrame, startFrame) << c.name << ": the finish comes in a later frame";
    // Checked again at the end, so a start callback that ran a second time at the finish would
    // fail here.
    ASSERT_EQ(calls.size(), 1u) << c.name << ": one callback";
    if (c.callAtFinish) {
        EXPECT_EQ(calls[0].frame, endFrame) << c.name;
        // The callback runs first in the finish: the panel is still shown there.
        EXPECT_TRUE(calls[0].activeA) << c.name;
    }
    EXPECT_FLOAT_EQ(a->alpha, c.endA) << c.name;
    if (c.endB >= 0) {
        EXPECT_FLOAT_EQ(b->alpha, c.endB) << c.name;
    }
    EXPECT_EQ(a->node().activeSelf(), c.endActiveA) << c.name;
    EXPECT_EQ(b->node().activeSelf(), c.endActiveB) << c.name;
}

// Eight rows and three durations give 24 tests. Range leaves out its upper bound, so a row added
// to the table is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(
    EveryTransition, PanelTransitionTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kPanelCases))),
                       ::testing::Values(0.26f, 0.41f, 0.0f)),
    [](const ::testing::TestParamInfo<std::tuple<int, float>>& info) {
        // Test names may not contain a decimal point, so the duration is written in hundredths of
        // a second.
        const float d = std::get<1>(info.param);
        return std::string(kPanelCases[std::get<0>(info.param)].name) + "_" +
               std::to_string(static_cast<int>(d * 100)) + "cs";
    });

// Makes the tasks by hand and passes them to StartTask, one that calls back at the start and one
// that calls back at the finish.
TEST_F(FaderTest, TaskFormsStartedDirectlyBehaveAsTheStarters) {
    fader->durationSwich = 0.26f;
    a->node().SetActive(false);
    int called = 0;
    const std::uint64_t start = StartInFrame([&] {
        fader->StartTask(fader->StartFadeInPanel(a, [&] { ++called; }));
        // Already called when StartTask returns, so the task runs up to its first wait inside that
        // call.
        EXPECT_EQ(called, 1);
        EXPECT_TRUE(a->node().activeSelf());
    });
    EXPECT_EQ(RunToEnd(), start + FirstFrameAfter(0.26));
    EXPECT_FLOAT_EQ(a->alpha, 1);
    EXPECT_EQ(called, 1);

    b->node().SetActive(true);
    const std::uint64_t start2 = StartInFrame([&] {
        fader->StartTask(fader->StartFadeOutPanelFixDuration(b, 0.41f, [&] { ++called; }));
    });
    EXPECT_EQ(RunToEnd(), start2 + FirstFrameAfter(0.41));
    // The count goes up once more, this time for the callback of the fade-out.
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(b->node().activeSelf());
    EXPECT_FLOAT_EQ(b->alpha, 1);
}

TEST_F(FaderTest, HidingTheCoverRightAfterAPanelTransitionStartsDoesNotStopIt) {
    fader->durationSwich = 0.26f;
    a->node().SetActive(false);
    int called = 0;
    const std::uint64_t start = StartInFrame([&] {
        fader->FadeInPanelFix(*a, [&] { ++called; });
        // SetActive acts on the cover image, not on the fader's own node, where the transition
        // runs.
        fader->SetActive(false);
    });
    EXPECT_EQ(RunToEnd(), start + FirstFrameAfter(0.26));
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(a->alpha, 1);
    EXPECT_FALSE(cover->node().activeSelf());
}

TEST_F(FaderTest, APanelFadingOutMayBeHiddenMidwayTheTransitionStillFinishes) {
    fader->durationSwich = 0.26f;
    int called = 0;
    fader->FadeOutPanelFix(*a, [&] { ++called; });
    fe.engine.RunFrame();
    a->node().SetActive(false);  // the transition runs on the fader, not on the panel
    RunToEnd();
    EXPECT_EQ(called, 1);
    // The finish still sets the opacity back to 1 on a panel that somebody else has already
    // hidden.
    EXPECT_FLOAT_EQ(a->alpha, 1);
}

TEST_F(FaderTest, TwoTransitionsOnOnePanelBothRunToTheirEnd) {
    fader->durationSwich = 0.26f;
    int called = 0;
    fader->FadeInPanel(*a, [&] { ++called; });
    fader->FadeInPanelFix(*a, [&] { ++called; });
    // The second transition neither replaces the first nor waits for it. Both write the same
    // opacity, one calls back at the start and the other at the finish, so two calls are due in
    // the end.
    EXPECT_EQ(Running(), 2u);
    RunToEnd();
    EXPECT_EQ(called, 2);
    EXPECT_FLOAT_EQ(a->alpha, 1);
}

// --- the full-screen fade -----------------------------------------------------------------

struct FadeRun {
    // The frames in which the fade starts, calls back under full cover and ends.
    std::uint64_t start = 0, covered = 0, end = 0;
    // Stays at -1 if the callback never ran.
    float opacityAtCall = -1;
};

class FullScreenFadeTest : public FaderTest, public ::testing::WithParamInterface<float> {
  protected:
    FadeRun Run(bool hideCoverAtOnce = false) {
        FadeRun run;
        run.start = StartInFrame([&] {
            // The callback writes into run during RunToEnd below, while run is still alive, so
            // capturing it by reference is enough.
            fader->Fade([&] {
                run.covered = Frame();
                run.opacityAtCall = cover->color.a;
            });
            EXPECT_TRUE(cover->node().activeSelf());
            // The cover was built with opacity 0.9, so a low value shows that the fade began again
            // from 0: its first step is about 0.064.
            EXPECT_LT(cover->color.a, 0.1f);
            if (hideCoverAtOnce) {
                fader->SetActive(false);
            }
        });
        run.end = RunToEnd();
        return run;
    }
};

TEST_P(FullScreenFadeTest, CoversCallsBackWhenFullyCoveredAndUncoversInTheSameRealTime) {
    // The frame counts expected below do not depend on this scale, which is how the test shows
    // that the fade follows real time.
    fe.engine.time.timeScale = GetParam();
    fe.engine.RunFrame();  // the scale takes effect on the next clock advance
    fader->durationFade = 0.26f;
    const FadeRun run = Run();
    // 16 frames after the start; the way back takes another 16, so the whole fade ends 32 frames
    // after it began.
    EXPECT_EQ(run.covered, run.start + FirstFrameAfter(0.26));
    EXPECT_FLOAT_EQ(run.opacityAtCall, 1);
    // The way back starts in the callback's frame and lasts as long as the way there.
    EXPECT_EQ(run.end, run.covered + FirstFrameAfter(0.26));
    EXPECT_FALSE(cover->node().activeSelf());
    EXPECT_FLOAT_EQ(cover->color.a, 0);
    // Only the opacity changed.
    EXPECT_FLOAT_EQ(cover->color.r, 0.1f);
    EXPECT_FLOAT_EQ(cover->color.g, 0.2f);
    EXPECT_FLOAT_EQ(cover->color.b, 0.3f);
}

// Scale 0 is the telling case: on the scaled clock a fade would never move and its callback would
// never come.
INSTANTIATE_TEST_SUITE_P(TimeScales, FullScreenFadeTest, ::testing::Values(1.0f, 0.0f, 2.5f));

TEST_F(FaderTest, FullScreenFadeRisesThenFallsWithTheUnscaledClock) {
    fe.engine.time.timeScale = 0;
    fe.engine.RunFrame();
    fader->durationFade = 0.26f;
    std::vector<float> seen;
    fader->Fade({});  // a fade may have no callback
    // Fade is called between frames here, yet its first step has already been taken when it
    // returns.
    seen.push_back(cover->color.a);
    for (int i = 0; i < 300 && Running() > 0; ++i) {
        fe.engine.RunFrame();
        seen.push_back(cover->color.a);
    }
    // Makes sure the loop stopped because the fade ended and not because it ran out of frames.
    ASSERT_EQ(Running(), 0u);
    const auto peak = std::max_element(seen.begin(), seen.end());
    EXPECT_FLOAT_EQ(*peak, 1);
    // The range includes the peak itself, hence the + 1; the second half starts at the peak again,
    // so no step between the two halves goes unchecked.
    EXPECT_TRUE(std::is_sorted(seen.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, seen.end(), std::greater<>()));
    EXPECT_NEAR(seen.front(), 1 / 60.0f / 0.26f, 1e-4f);
    EXPECT_FLOAT_EQ(seen.back(), 0);
}

TEST_F(FaderTest, RestartHidesTheCoverMidFadeAndTheCallbackStillRuns) {
    fader->durationFade = 0.26f;
    int called = 0;
    fader->Fade([&] { ++called; });
    fe.engine.RunFrame();
    fader->SetActive(false);  // the fader's own node keeps its tasks
    RunToEnd();
    EXPECT_EQ(called, 1);
    // The rest of the fade must not bring back a cover that was hidden on its way.
    EXPECT_FALSE(cover->node().activeSelf());
}

}  // namespace
