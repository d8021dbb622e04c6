// Start-up pieces: the tutorial decision, the loading lights, the registries and the panel fade-in.
#include <gtest/gtest.h>

#include <vector>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "game/board/MainState.h"
#include "game/board/Settings.h"
#include "game/flow/FaderControl.h"
#include "game/flow/Loading.h"
#include "game/flow/MainCanvas.h"

namespace {

using tessel::MainState;

// Runs the start-up pieces over a fake engine and a fake store, stepping frames by hand at 60 a
// second so that delays and fades can be checked as frame counts. The play type lives in static
// MainState and the settings go through a static hook, so SetUp points Settings at this test's own
// store and both ends reset MainState. Tests that need nodes build them in the Load callback and
// keep raw pointers, which hold good while that scene is loaded.
class StartupTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    void SetUp() override {
        tessel::Settings::Use(fe.store);
        MainState::ResetToStart();
    }
    void TearDown() override { MainState::ResetToStart(); }
};

TEST_F(StartupTest, FirstStartIsTheTutorialAndMarksItAtOnceSecondIsNormal) {
    tessel::MainCanvas canvas;
    // The choice hangs on the stored "timeplay": absent, it gives the tutorial and writes 1 in the
    // same call, so an abandoned tutorial still counts as the first start.
    canvas.CheckPreloadTutorial();
    EXPECT_EQ(MainState::typePlay, MainState::TypePlay::Tutorial);
    EXPECT_EQ(fe.store.GetInt("timeplay"), 1);

    canvas.CheckPreloadTutorial();  // the next start, even if the first was abandoned
    EXPECT_EQ(MainState::typePlay, MainState::TypePlay::Normal);
    EXPECT_EQ(fe.store.GetInt("timeplay"), 1);
}

TEST_F(StartupTest, StateNamesMatchTheirValues) {
    EXPECT_STREQ(tessel::ToString(MainState::State::Waiting), "Waiting");
    EXPECT_STREQ(tessel::ToString(MainState::State::Exit), "Exit");
    EXPECT_STREQ(tessel::ToString(MainState::TypePlay::Tutorial), "Tutorial");
    // The number is pinned as well as the name, so a state inserted before Waiting shows up here.
    EXPECT_EQ(static_cast<int>(MainState::State::Waiting), 4);
}

TEST_F(StartupTest, LoadingLightsComeOnOneByOneThenTheMainSceneReplacesIt) {
    bool mainBuilt = false;
    fe.engine.RegisterScene("MainScene", [&](engine::Scene&) { mainBuilt = true; });
    std::vector<engine::Node*> lights;
    fe.Load(
        [&](engine::Scene& s) {
            auto& loading = s.CreateNode("Loading").AddComponent<tessel::Loading>();
            loading.delayStart = 0.5f;
            loading.delay = 0.25f;
            loading.delayLoop = 1.0f;
            for (int i = 0; i < 5; ++i)
                lights.push_back(&s.CreateNode("Light"));
            loading.image = lights;
        },
        "Loading");
    auto litCount = [&] {
        int n = 0;
        for (engine::Node* l : lights)
            n += l->activeSelf() ? 1 : 0;
        return n;
    };
    std::vector<int> litAt;  // lights on, sampled every 0.25 s from 0.6 s
    for (int frame = 0; frame < 36; ++frame)
        fe.engine.RunFrame();
    // Samples fall at 0.6, 0.85, 1.1 s and so on, each 0.1 s past a step of the 0.5 + 0.25 * n
    // schedule, so a frame of rounding can't change a count.
    for (int i = 0; i < 6; ++i) {
        litAt.push_back(litCount());
        for (int frame = 0; frame < 15; ++frame)
            fe.engine.RunFrame();
    }
    EXPECT_EQ(litAt, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(fe.engine.activeScene()->name(), "Loading");  // held for delayLoop
    // So far 36 + 6 * 15 = 126 frames have run, 2.1 s; these 60 take it to 3.1 s, past the
    // one-second hold after the last light.
    for (int frame = 0; frame < 60; ++frame)
        fe.engine.RunFrame();
    EXPECT_TRUE(mainBuilt);
    EXPECT_EQ(fe.engine.activeScene()->name(), "MainScene");
}

TEST_F(StartupTest, RegistryClearsWhenItsSceneGoes) {
    fe.Load([](engine::Scene& s) { s.CreateNode("Canvas").AddComponent<tessel::MainCanvas>(); });
    EXPECT_NE(tessel::MainCanvas::Main(), nullptr);
    // Loading another scene destroys the canvas; a registry that kept its pointer would hand out a
    // dead object.
    fe.Load([](engine::Scene&) {}, "other");
    EXPECT_EQ(tessel::MainCanvas::Main(), nullptr);
}

TEST_F(StartupTest, PanelFadeInShowsItTransparentCallsBackAtOnceAndEndsOpaque) {
    tessel::FaderControl* fader = nullptr;
    engine::UiGroup* panel = nullptr;
    fe.Load([&](engine::Scene& s) {
        fader = &s.CreateNode("Fader").AddComponent<tessel::FaderControl>();
        fader->durationSwich = 0.5f;
        engine::Node& p = s.CreateNode("InGame");
        panel = &p.AddComponent<engine::UiGroup>();
        p.SetActive(false);
    });
    fe.engine.RunFrame();
    int called = 0;
    // No fade gives -1, so a callback that never ran can't pass for one that saw alpha 0.
    float alphaAtCall = -1;
    fader->FadeInPanel(*panel, [&] {
        ++called;
        alphaAtCall = panel->alpha;
    });
    EXPECT_EQ(called, 1);
    EXPECT_FLOAT_EQ(alphaAtCall, 0);
    EXPECT_TRUE(panel->node().activeSelf());
    EXPECT_GT(panel->alpha, 0);  // the first step runs in the starting frame
    fader->SetActive(false);     // hiding the cover does not stop the fade
    for (int frame = 0; frame < 15; ++frame)
        fe.engine.RunFrame();
    // Half a second is 30 steps: one taken in the starting call and 15 here make 16/30, about
    // 0.533.
    EXPECT_NEAR(panel->alpha, 16 / 30.0f, 1e-3);
    // That makes 32 steps for a fade of 30, so the alpha must also stop at 1 and not run past it.
    for (int frame = 0; frame < 16; ++frame)
        fe.engine.RunFrame();
    EXPECT_FLOAT_EQ(panel->alpha, 1);
}

}  // namespace
