// Stepped tasks and the frame order, on a fixed 1/60 s clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using engine::Task;

std::vector<std::string>* gLog = nullptr;  // the test's own trace

struct Probe : engine::Component {
    std::string tag;
    void Start() override { gLog->push_back(tag + ":start"); }
    void Update() override {
        gLog->push_back(tag + ":update");
        if (waitInUpdate) {
            waitInUpdate = false;
            startedInFrame = static_cast<int>(engine().time.frameCount);
            StartTask(WaitFor(0.0, false, &resumedInFrame));
        }
    }
    bool waitInUpdate = false;
    int startedInFrame = -1, resumedInFrame = -1;

    Task Steps() {
        gLog->push_back(tag + ":step0");
        co_await engine::NextFrame();
        gLog->push_back(tag + ":step1");
        co_await engine::EndOfFrame();
        gLog->push_back(tag + ":eof");
        co_await engine::NextFrame();
        gLog->push_back(tag + ":step2");
    }
    Task WaitFor(double s, bool unscaled, int* resumedAtFrame) {
        if (unscaled)
            co_await engine::WaitUnscaled(s);
        else
            co_await engine::Wait(s);
        *resumedAtFrame = static_cast<int>(engine().time.frameCount);
    }
    Task Forever(int* count) {
        for (;;) {
            ++*count;
            co_await engine::NextFrame();
        }
    }
    Task HideSelf(int* after) {
        co_await engine::NextFrame();
        node().SetActive(false);
        ++*after;  // the step still finishes; nothing after the next wait runs
        co_await engine::NextFrame();
        ++*after;
    }
};

class TaskTest : public ::testing::Test {
  protected:
    std::vector<std::string> log;
    fakes::FakeEngine te;
    Probe* probe = nullptr;

    void SetUp() override {
        gLog = &log;
        te.engine.RegisterScene("t", [this](engine::Scene& s) {
            probe = &s.CreateNode("probe").AddComponent<Probe>();
            probe->tag = "p";
        });
        te.engine.LoadScene("t");
    }
    void TearDown() override { gLog = nullptr; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            te.engine.RunFrame();
    }
};

TEST_F(TaskTest, FirstStepRunsInsideStartAndLaterStepsFollowTheFrameOrder) {
    te.engine.RunFrame();  // start + first update
    log.clear();
    probe->StartTask(probe->Steps());
    EXPECT_EQ(log, (std::vector<std::string>{"p:step0"}));
    log.clear();
    Frames(2);
    // Frame A: update, then the task resumes after the updates, then after the draw.
    // Frame B: update, then the next-frame wait resumes.
    EXPECT_EQ(log,
              (std::vector<std::string>{"p:update", "p:step1", "p:eof", "p:update", "p:step2"}));
}

TEST_F(TaskTest, StartRunsOnceBeforeTheFirstUpdate) {
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"p:start", "p:update", "p:update"}));
}

struct WaitCase {
    double seconds;
    float timeScale;
    bool unscaled;
    int expectedFrames;  // frames after the start (between frames: the coming frame is 0)
};

class WaitTest : public TaskTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, ResumesAtTheFirstLaterFrameWithEnoughTime) {
    const WaitCase c = GetParam();
    te.engine.RunFrame();
    te.engine.time.timeScale = c.timeScale;
    te.engine.RunFrame();  // the scale takes effect on the next clock advance
    int resumedAt = -1;
    const int startFrame = static_cast<int>(te.engine.time.frameCount);
    probe->StartTask(probe->WaitFor(c.seconds, c.unscaled, &resumedAt));
    Frames(200);
    EXPECT_EQ(resumedAt - startFrame, c.expectedFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WaitTest,
    ::testing::Values(WaitCase{0.0, 1, false, 0},    // the coming frame
                      WaitCase{0.2, 1, false, 12},   // 12 steps of 1/60
                      WaitCase{0.21, 1, false, 13},  // rounds up to a whole step
                      WaitCase{0.2, 2, false, 6},    // scaled time runs double
                      WaitCase{0.2, 2, true, 12},    // unscaled ignores the scale
                      WaitCase{0.5, 0.5f, false, 60}));

TEST_F(TaskTest, AWaitBegunInAFrameNeverEndsInThatFrame) {
    te.engine.RunFrame();
    probe->waitInUpdate = true;
    te.engine.RunFrame();
    te.engine.RunFrame();
    EXPECT_EQ(probe->resumedInFrame, probe->startedInFrame + 1);
}

TEST_F(TaskTest, StopEndsATaskAtOnceAndTheHandleGoesStale) {
    int count = 0;
    auto h = probe->StartTask(probe->Forever(&count));
    EXPECT_TRUE(probe->IsRunning(h));
    Frames(3);
    EXPECT_EQ(count, 4);
    probe->StopTask(h);
    EXPECT_FALSE(probe->IsRunning(h));
    Frames(3);
    EXPECT_EQ(count, 4);
}

TEST_F(TaskTest, HidingANodeEndsTheTasksOfEveryComponentBelowIt) {
    auto& child = te.engine.activeScene()->CreateNode("child", &probe->node());
    auto& below = child.AddComponent<Probe>();
    below.tag = "c";
    te.engine.activeScene()->AwakeAll();
    int a = 0, b = 0;
    auto ha = probe->StartTask(probe->Forever(&a));
    auto hb = below.StartTask(below.Forever(&b));
    probe->node().SetActive(false);
    EXPECT_FALSE(probe->IsRunning(ha));
    EXPECT_FALSE(below.IsRunning(hb));
    Frames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Showing it again does not bring the tasks back.
    probe->node().SetActive(true);
    Frames(2);
    EXPECT_EQ(a, 1);
}

TEST_F(TaskTest, ATaskThatHidesItsOwnNodeFinishesItsStepAndStops) {
    int after = 0;
    probe->StartTask(probe->HideSelf(&after));
    Frames(4);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(te.engine.activeScene()->tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, UpdatesStopWhileHiddenAndStartWaitsForTheFirstActiveFrame) {
    auto& s = *te.engine.activeScene();
    auto& late = s.CreateNode("late").AddComponent<Probe>();
    late.tag = "l";
    late.node().SetActive(false);
    s.AwakeAll();
    Frames(1);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p:update"}));
    late.node().SetActive(true);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"l:start", "p:update", "l:update"}));
}

}  // namespace
