// Stepped tasks and the frame order, on a fixed 1/60 s clock.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using engine::Task;

// Set only between SetUp and TearDown of TaskTest. Probe writes through it without a check, so it
// can run only under that fixture.
std::vector<std::string>* gLog = nullptr;  // the test's own trace

// Logs its hooks and task steps under its tag, so a test can compare the order across components,
// and offers the tasks that the tests start.
struct Probe : engine::Component {
    std::string tag;
    void Start() override { gLog->push_back(tag + ":start"); }
    void Update() override {
        gLog->push_back(tag + ":update");
        // The flag is cleared first, so only one wait is started however many frames follow.
        if (waitInUpdate) {
            waitInUpdate = false;
            startedInFrame = static_cast<int>(engine().time.frameCount);
            StartTask(WaitFor(0.0, false, &resumedInFrame));
        }
    }
    bool waitInUpdate = false;
    // -1 means it has not happened yet.
    int startedInFrame = -1, resumedInFrame = -1;

    // Each entry marks a place in the frame: step0 at the start call, step1 after the updates, eof
    // after the draw, step2 in the frame after.
    Task Steps() {
        gLog->push_back(tag + ":step0");
        co_await engine::NextFrame();
        gLog->push_back(tag + ":step1");
        co_await engine::EndOfFrame();
        gLog->push_back(tag + ":eof");
        co_await engine::NextFrame();
        gLog->push_back(tag + ":step2");
    }
    // The task writes through the pointer when it resumes, so the target must live at least that
    // long.
    Task WaitFor(double s, bool unscaled, int* resumedAtFrame) {
        if (unscaled)
            co_await engine::WaitUnscaled(s);
        else
            co_await engine::Wait(s);
        *resumedAtFrame = static_cast<int>(engine().time.frameCount);
    }
    // Counts once at the start and once for each frame after it, so the count shows how many steps
    // ran.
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
    // Declared before the engine, so the log outlives every component that writes to it.
    std::vector<std::string> log;
    fakes::FakeEngine te;
    // Owned by the scene; the builder in SetUp fills it in.
    Probe* probe = nullptr;

    void SetUp() override {
        // Must be set before the scene loads, since components may log from then on.
        gLog = &log;
        te.engine.RegisterScene("t", [this](engine::Scene& s) {
            probe = &s.CreateNode("probe").AddComponent<Probe>();
            probe->tag = "p";
        });
        // Builds the scene within the call, so tests can use probe before any frame has run.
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
    // The first step runs inside this call, before any frame, so its entry is in the log at once.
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
    // The first frame gives start and update, the second only an update.
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"p:start", "p:update", "p:update"}));
}

// One wait and the frame in which it must end, counted on the fixed clock of 1/60 s a frame.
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
    // Between frames the counter already gives the number of the coming frame, so a wait that ends
    // in that frame counts as 0.
    const int startFrame = static_cast<int>(te.engine.time.frameCount);
    probe->StartTask(probe->WaitFor(c.seconds, c.unscaled, &resumedAt));
    // More than the longest case needs, which is 60. A task that never resumes leaves -1, and the
    // difference is then negative and matches no case.
    Frames(200);
    EXPECT_EQ(resumedAt - startFrame, c.expectedFrames);
}

// Frames are the seconds divided by the scaled step, rounded up: 0.21 s is 12.6 steps and so 13.
// At scale 2 a frame brings 1/30 s, so 0.2 s takes 6; at scale 0.5 it brings 1/120 s, so 0.5 s
// takes 60.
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
    // The wait starts in Update, ahead of the point where tasks resume. Although it is 0 seconds
    // long, it must pass over that point in its own frame and end in the next.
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
    // One step inside StartTask and one in each of the three frames.
    EXPECT_EQ(count, 4);
    probe->StopTask(h);
    EXPECT_FALSE(probe->IsRunning(h));
    Frames(3);
    EXPECT_EQ(count, 4);
}

TEST_F(TaskTest, HidingANodeEndsTheTasksOfEveryComponentBelowIt) {
    // A child of the probe's node, so that hiding the probe reaches a component further down.
    auto& child = te.engine.activeScene()->CreateNode("child", &probe->node());
    auto& below = child.AddComponent<Probe>();
    below.tag = "c";
    // The child was added after the scene had loaded, so it is woken by hand before its task
    // starts.
    te.engine.activeScene()->AwakeAll();
    int a = 0, b = 0;
    auto ha = probe->StartTask(probe->Forever(&a));
    auto hb = below.StartTask(below.Forever(&b));
    // Only the parent is hidden, and both handles must go stale before another frame runs.
    probe->node().SetActive(false);
    EXPECT_FALSE(probe->IsRunning(ha));
    EXPECT_FALSE(below.IsRunning(hb));
    Frames(2);
    // Just the first step, which ran inside StartTask.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Showing it again does not bring the tasks back.
    probe->node().SetActive(true);
    Frames(2);
    EXPECT_EQ(a, 1);
}

TEST_F(TaskTest, ATaskThatHidesItsOwnNodeFinishesItsStepAndStops) {
    int after = 0;
    // The start call runs up to the first wait. The next frame hides the node and raises the count
    // to 1, and the second wait is never resumed.
    probe->StartTask(probe->HideSelf(&after));
    Frames(4);
    EXPECT_EQ(after, 1);
    // The task is gone from the scene's list and not merely paused.
    EXPECT_EQ(te.engine.activeScene()->tasks().RunningCount(), 0u);
}

TEST_F(TaskTest, UpdatesStopWhileHiddenAndStartWaitsForTheFirstActiveFrame) {
    auto& s = *te.engine.activeScene();
    auto& late = s.CreateNode("late").AddComponent<Probe>();
    late.tag = "l";
    // Hidden before it is woken, so its Start has to wait.
    late.node().SetActive(false);
    s.AwakeAll();
    // Takes up the probe's own start, so the next log holds only what repeats each frame.
    Frames(1);
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p:update"}));
    late.node().SetActive(true);
    log.clear();
    Frames(1);
    // The late start comes before all updates of that frame, also before that of the probe, which
    // was created earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"l:start", "p:update", "l:update"}));
}

// Tasks started while a scene wakes, as the menu widgets start theirs in OnEnable.
enum class StartHook { Awake, OnEnable };

// Starts one wait from the chosen hook and records when it began and ended. The scene builder sets
// hook, kind and seconds, which must happen before the scene wakes.
struct EarlyStarter : engine::Component {
    StartHook hook = StartHook::Awake;
    engine::WaitKind kind = engine::WaitKind::NextFrame;
    double seconds = 0;
    long startedInFrame = -1, resumedInFrame = -1;
    double startedAt = -1, resumedAt = -1;

    void Awake() override {
        if (hook == StartHook::Awake)
            Begin();
    }
    void OnEnable() override {
        if (hook == StartHook::OnEnable)
            Begin();
    }
    // Frame and time are taken before the task starts, so the wait is measured from the moment of
    // waking.
    void Begin() {
        startedInFrame = static_cast<long>(engine().time.frameCount);
        startedAt = engine().time.time;
        StartTask(Run());
    }
    Task Run() {
        // Builds the awaiter directly, so the kind of wait can come from the test's parameter.
        co_await engine::WaitAwaiter{kind, seconds};
        resumedInFrame = static_cast<long>(engine().time.frameCount);
        resumedAt = engine().time.time;
    }
};

struct SwitchCase {
    StartHook hook;
    engine::WaitKind kind;
    double seconds;
    int framesLater;  // after the frame of the switch
};

// Googletest finds this by the argument's namespace and uses it to show a case in words, so it
// must stay in the same namespace as SwitchCase.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << (c.hook == StartHook::Awake ? "Awake" : "OnEnable") << " wait kind "
        << static_cast<int>(c.kind) << " " << c.seconds << " s";
}

class SceneSwitchTaskTest : public ::testing::TestWithParam<SwitchCase> {};

// The loading scene hands over to the main scene inside a frame, well after the clock's start.
TEST_P(SceneSwitchTaskTest, ATaskStartedAsTheNewSceneWakesWaitsFromTheSwitchFrame) {
    const SwitchCase c = GetParam();
    fakes::FakeEngine fe;
    EarlyStarter* starter = nullptr;
    fe.engine.RegisterScene("loading", [](engine::Scene&) {});
    fe.engine.RegisterScene("main", [&](engine::Scene& s) {
        starter = &s.CreateNode("widget").AddComponent<EarlyStarter>();
        starter->hook = c.hook;
        starter->kind = c.kind;
        starter->seconds = c.seconds;
    });
    fe.engine.LoadScene("loading");
    // 90 frames are 1.5 s. A wait wrongly counted from time zero would already be over, even the
    // longest one of 1 s.
    for (int i = 0; i < 90; ++i)
        fe.engine.RunFrame();
    fe.engine.LoadSceneAsync("main").allowSceneActivation = true;
    // Read between frames, so this is the number of the next frame, the one that builds the new
    // scene and switches to it.
    const long switchFrame = static_cast<long>(fe.engine.time.frameCount);
    fe.engine.RunFrame();
    ASSERT_NE(starter, nullptr);
    ASSERT_EQ(starter->startedInFrame, switchFrame);
    // Just enough for the longest case: 1.0 s ends 60 frames after the switch.
    for (int i = 0; i < 60; ++i)
        fe.engine.RunFrame();
    EXPECT_EQ(starter->resumedInFrame - switchFrame, c.framesLater);
    // The small margin allows for rounding in the summed frame times.
    EXPECT_GE(starter->resumedAt + 1e-6, starter->startedAt + c.seconds);
}

using engine::WaitKind;
// The scene wakes inside a frame, so a wait of 0 seconds ends 1 frame later and not in the same
// one. The others are seconds times 60: 0.05 gives 3, 0.2 gives 12 and 1.0 gives 60.
INSTANTIATE_TEST_SUITE_P(
    HooksAndWaits, SceneSwitchTaskTest,
    ::testing::Values(SwitchCase{StartHook::Awake, WaitKind::NextFrame, 0, 1},
                      SwitchCase{StartHook::OnEnable, WaitKind::NextFrame, 0, 1},
                      SwitchCase{StartHook::Awake, WaitKind::Scaled, 0, 1},
                      SwitchCase{StartHook::OnEnable, WaitKind::Scaled, 0.05, 3},
                      SwitchCase{StartHook::OnEnable, WaitKind::Unscaled, 0.2, 12},
                      SwitchCase{StartHook::Awake, WaitKind::Scaled, 1.0, 60}));

// A direct load wakes the scene between frames: the same waits count from the coming frame.
TEST(SceneLoadTaskTest, ADirectLoadGivesTheWakingSceneTheComingFramesClock) {
    fakes::FakeEngine fe;
    EarlyStarter* starter = nullptr;
    fe.engine.RegisterScene("main", [&](engine::Scene& s) {
        starter = &s.CreateNode("widget").AddComponent<EarlyStarter>();
        starter->hook = StartHook::OnEnable;
        starter->kind = WaitKind::Scaled;
        starter->seconds = 0.05;
    });
    for (int i = 0; i < 90; ++i)
        fe.engine.RunFrame();
    // No frame is running, so this is the frame that the waking scene must take as its start.
    const long comingFrame = static_cast<long>(fe.engine.time.frameCount);
    fe.engine.LoadScene("main");
    for (int i = 0; i < 10; ++i)
        fe.engine.RunFrame();
    EXPECT_EQ(starter->startedInFrame, comingFrame);
    // 0.05 s is three steps of 1/60 s, the same result as for a switch inside a frame.
    EXPECT_EQ(starter->resumedInFrame - comingFrame, 3);
}

// A component whose node is hidden cannot start a task: hiding would be its only way to end.
TEST_F(TaskTest, ATaskStartedOnAHiddenNodeNeverRuns) {
    auto& s = *te.engine.activeScene();
    auto& parent = s.CreateNode("panel");
    auto& child = s.CreateNode("button", &parent).AddComponent<Probe>();
    child.tag = "c";
    s.AwakeAll();
    // Two ways to be hidden: the probe's own node is switched off, then a parent of the child's
    // node while the child's own node stays on.
    for (engine::Node* hidden : {&probe->node(), &parent}) {
        hidden->SetActive(false);
        Probe& owner = hidden == &parent ? child : *probe;
        int count = 0;
        const auto h = owner.StartTask(owner.Forever(&count));
        // The start is refused with an empty handle, which IsRunning must also accept.
        EXPECT_FALSE(h) << hidden->name();
        EXPECT_FALSE(owner.IsRunning(h)) << hidden->name();
        Frames(3);
        EXPECT_EQ(count, 0) << "not even the first step runs: " << hidden->name();
        EXPECT_EQ(s.tasks().RunningCount(), 0u) << hidden->name();
        // Shows the node again to prove that the refused task was not kept for later.
        hidden->SetActive(true);
        Frames(2);
        EXPECT_EQ(count, 0) << "showing the node does not start it late: " << hidden->name();
    }
}

}  // namespace

// A scene built in parts in the background takes one part a frame, is done after the last,
// and comes in whole: allowed before it is done, the parts left are built in that frame.
TEST(StagedSceneTest, BuildsOnePartAFrameAndFinishesAtOnceWhenAllowed) {
    for (const bool allowEarly : {false, true}) {
        SCOPED_TRACE(allowEarly ? "allowed after the first part" : "allowed once done");
        fakes::FakeEngine fe;
        constexpr int kParts = 5;
        int built = 0;
        fe.engine.RegisterScene("loading", [](engine::Scene&) {});
        fe.engine.RegisterStagedScene("main", [&](engine::Scene& s) -> engine::Engine::SceneStep {
            // The engine calls this step until it returns false. With five parts, calls one to
            // four return true and the fifth false, so built ends at 5. Counter and scene are held
            // by reference and must stay valid until then.
            return [&built, &s] {
                s.CreateNode("part" + std::to_string(built));
                return ++built < kParts;
            };
        });
        fe.engine.LoadScene("loading");
        engine::SceneLoad& load = fe.engine.LoadSceneAsync("main");
        fe.engine.RunFrame();
        EXPECT_EQ(built, 1);
        EXPECT_FALSE(load.isDone);
        if (allowEarly) {
            load.allowSceneActivation = true;
            // Builds the four remaining parts and switches, all in one frame.
            fe.engine.RunFrame();
            EXPECT_EQ(built, kParts);
        } else {
            // The first part is already built, so after frame n there must be n parts.
            for (int frame = 2; frame <= kParts; ++frame) {
                fe.engine.RunFrame();
                EXPECT_EQ(built, frame);
            }
            EXPECT_TRUE(load.isDone);
            // Being done is not enough: the old scene stays until activation is allowed.
            EXPECT_EQ(fe.engine.activeScene()->name(), "loading");
            load.allowSceneActivation = true;
            fe.engine.RunFrame();
            // The switch builds nothing a second time.
            EXPECT_EQ(built, kParts);
        }
        ASSERT_NE(fe.engine.activeScene(), nullptr);
        EXPECT_EQ(fe.engine.activeScene()->name(), "main");
    }
}

namespace {

// Sprite files decoded on the loading workers, counted.
class CountingCodec : public engine::ImageCodec {
  public:
    std::optional<engine::Image> LoadPng(const std::string&) override {
        ++decoded;
        return engine::Image(4, 4);
    }
    bool SavePng(const engine::Image&, const std::string&) override { return false; }
    bool LoadsInBackground() const override { return true; }
    // Atomic because several workers may decode at the same time while the test reads the count.
    std::atomic<int> decoded{0};
};

struct AsksForTheLoad : engine::Component {
    // Asks from Start, so the request falls inside the first frame, after the scene has loaded.
    void Start() override { load = &engine().LoadSceneAsync("main"); }
    engine::SceneLoad* load = nullptr;
};

}  // namespace

// The frame that asks for a scene in the background (at a start, the very first one) is drawn
// without decoding any of its sprites; they decode over the frames after it, and the scene
// built then finds them ready.
TEST(StagedSceneTest, SpritesDecodeOnlyAfterTheFrameThatAskedForTheScene) {
    // The seed and the address of a local variable make the folder name differ between runs.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("tessel-decode-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(&root)));
    std::filesystem::create_directories(root / "sprites");
    constexpr int kFiles = 6;
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(root / "sprites" / ("s" + std::to_string(i) + ".png")) << "png";
    {
        // The inner block destroys the engine before its folder is removed. Platform, store and
        // codec are declared ahead of it and so outlive it.
        fakes::FakePlatform platform;
        fakes::FakeStore store;
        CountingCodec codec;
        engine::Engine eng(platform, store, codec, engine::EngineConfig{root.string(), 1, 1.0});
        const engine::Sprite* found = nullptr;
        AsksForTheLoad* asks = nullptr;
        eng.RegisterScene("loading", [&asks](engine::Scene& s) {
            asks = &s.CreateNode("asks").AddComponent<AsksForTheLoad>();
        });
        // Runs while the main scene is built, and asks for one of the six files written above.
        eng.RegisterScene("main", [&](engine::Scene&) { found = eng.assets().GetSprite("s3"); });
        eng.LoadScene("loading");
        eng.RunFrame();
        ASSERT_NE(asks->load, nullptr);
        EXPECT_FALSE(eng.assets().decodingStarted()) << "decoding began inside the first frame";
        // The frame that made the request must leave the decoding to later ones.
        EXPECT_EQ(codec.decoded, 0);
        eng.RunFrame();
        EXPECT_TRUE(eng.assets().decodingStarted());
        // Let in now: the build waits for the workers and takes what they decoded.
        asks->load->allowSceneActivation = true;
        eng.RunFrame();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(eng.activeScene()->name(), "main");
        // Exactly six: each file once. A seventh would mean that the lookup of s3 had decoded it
        // anew instead of taking the workers' result.
        EXPECT_EQ(codec.decoded, kFiles) << "the scene decoded its own sprite again";
    }
    std::filesystem::remove_all(root);
}
