// Button feedback on the fixed 1/60 s clock: the UI button grows for 0.05 s, acts and clicks,
// shrinks for 0.1 s, ignoring taps meanwhile, on unscaled time; the world button grows under
// the finger, shrinks when it leaves and clicks only on a release over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "FakePlatform.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/PointerArea.h"
#include "engine/Scene.h"
#include "engine/TapArea.h"
#include "game/board/MainState.h"
#include "game/fx/MainAudio.h"
#include "game/fx/OnClickButton.h"
#include "game/fx/OnClickCanvasButton.h"
#include "game/fx/TypeAudio.h"

namespace {

using engine::Vec3;
using tessel::MainState;
using tessel::OnClickCanvasButton;
using tessel::TypeAudio;

class CanvasButton : public CanvasFixture {
  protected:
    OnClickCanvasButton* button = nullptr;
    std::vector<std::uint64_t> actedAt;  // frame of every action

    void SetUp() override {
        LoadButton([this](engine::Node& n) {
            n.AddComponent<engine::TapArea>();
            button = &n.AddComponent<OnClickCanvasButton>();
            button->onClick.push_back([this] { actedAt.push_back(Frame()); });
            auto& audio = n.scene().CreateNode("Audio").AddComponent<tessel::MainAudio>();
            const engine::ClipId click = fake.platform.fakeAudio().LoadClip("click", "SoundClick");
            audio.listInputAudio.push_back({TypeAudio::SoundClick, click, 1});
        });
        fake.engine.RunFrame();
    }
    void TearDown() override { MainState::state = MainState::State::Home; }
    std::uint64_t Frame() const { return fake.engine.time.frameCount; }
    int Clicks() {
        int n = 0;
        for (const std::string& s : fake.platform.fakeAudio().played)
            n += s == "SoundClick";
        return n;
    }
    // Press in one frame, release in the next: returns the frame of the tap.
    std::uint64_t Tap() {
        fake.platform.Press({180, 320});
        fake.engine.RunFrame();
        fake.platform.Release();
        const std::uint64_t tapFrame = Frame();
        fake.engine.RunFrame();
        return tapFrame;
    }
    float Scale() const { return button->node().localScale.x; }
};

// The tap frame is frame 0: grows over frames 0 to 2, acts and clicks in frame 3 at full size,
// shrinks over frames 3 to 8 with no final snap, and is ready again after frame 9. The same
// with the game paused and its clock stopped.
TEST_F(CanvasButton, TapGrowsThenActsOnceAndClicksThenShrinksOnUnscaledTime) {
    struct Case {
        const char* name;
        float timeScale;
        MainState::State state;
    };
    for (const Case& c : {Case{"in play", 1, MainState::State::Ingame},
                          Case{"paused", 0, MainState::State::Pause}}) {
        SCOPED_TRACE(c.name);
        fake.engine.time.timeScale = c.timeScale;
        MainState::state = c.state;
        actedAt.clear();
        const int clicksBefore = Clicks();
        const std::uint64_t tap = Tap();
        std::vector<float> scales{Scale()};
        std::vector<int> clicks{Clicks() - clicksBefore};
        for (int i = 1; i <= 10; ++i) {
            fake.engine.RunFrame();
            scales.push_back(Scale());
            clicks.push_back(Clicks() - clicksBefore);
        }
        const std::vector<float> want = {1,
                                         1 + 0.2f / 3,
                                         1 + 0.4f / 3,
                                         1.2f,
                                         1.2f - 0.2f / 6,
                                         1.2f - 0.4f / 6,
                                         1.2f - 0.6f / 6,
                                         1.2f - 0.8f / 6,
                                         1.2f - 1.0f / 6,
                                         1.2f - 1.0f / 6,
                                         1.2f - 1.0f / 6};
        ASSERT_EQ(scales.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(scales[i], want[i], 1e-4f) << "frame " << i;
        ASSERT_EQ(actedAt.size(), 1u);
        EXPECT_EQ(actedAt[0], tap + 3);
        EXPECT_EQ(clicks, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
        EXPECT_FALSE(button->running);
        EXPECT_EQ(MainState::state, c.state) << "the button itself leaves the state alone";
        // Back at rest for the next case.
        button->node().SetActive(false);
        button->node().SetActive(true);
    }
}

TEST_F(CanvasButton, TapsDuringTheSequenceAreIgnored) {
    const std::uint64_t first = Tap();  // frame 0; the sequence runs until frame 9
    while (Frame() < first + 7)
        fake.engine.RunFrame();
    Tap();  // taps in frame 8: still running
    EXPECT_EQ(Frame(), first + 9);
    Tap();  // frame 10: ready again
    for (int i = 0; i < 12; ++i)
        fake.engine.RunFrame();
    ASSERT_EQ(actedAt.size(), 2u);
    EXPECT_EQ(actedAt[0], first + 3);
    EXPECT_EQ(actedAt[1], first + 13);
    EXPECT_EQ(Clicks(), 2);
    // Two quick taps inside 0.15 s act once.
    actedAt.clear();
    Tap();
    Tap();
    for (int i = 0; i < 12; ++i)
        fake.engine.RunFrame();
    EXPECT_EQ(actedAt.size(), 1u);
}

TEST_F(CanvasButton, ShownAgainItRestsAtFullSizeAndFromTheBackgroundItTakesTapsAtOnce) {
    Tap();
    fake.engine.RunFrame();  // growing
    EXPECT_GT(Scale(), 1);
    button->node().SetActive(false);  // hiding ends the sequence before it acts
    button->node().SetActive(true);
    EXPECT_EQ(button->node().localScale, Vec3(1, 1, 1));
    EXPECT_FALSE(button->running);
    for (int i = 0; i < 12; ++i)
        fake.engine.RunFrame();
    EXPECT_TRUE(actedAt.empty());
    EXPECT_EQ(Scale(), 1);

    // Sent away mid-sequence: the button takes taps again at once (its running sequence
    // plays on to its end).
    Tap();
    fake.platform.next.toBackground = true;
    fake.engine.RunFrame();
    EXPECT_FALSE(button->running);
    for (int i = 0; i < 12; ++i)
        fake.engine.RunFrame();
    EXPECT_EQ(actedAt.size(), 1u);
}

// A world button whose click is counted.
struct CountingButton : tessel::OnClickButton {
    int clicked = 0;
    void ClickedButton() override { ++clicked; }
};

class WorldButton : public ::testing::Test {
  protected:
    fakes::FakeEngine fake{{540, 960}};  // camera half-height 5: 96 px a unit
    CountingButton* button = nullptr;
    const engine::Vec2 on{270, 480}, off{20, 20};

    void SetUp() override {
        fake.Load([this](engine::Scene& s) {
            s.CreateNode("Camera").AddComponent<engine::Camera>().halfHeight = 5;
            auto& n = s.CreateNode("Button");
            n.AddComponent<engine::PointerArea>().size = {2, 2};
            button = &n.AddComponent<CountingButton>();
        });
        fake.platform.Move(off);
        fake.engine.RunFrame();
    }
    float Scale() const { return button->node().localScale.x; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fake.engine.RunFrame();
    }
};

TEST_F(WorldButton, SlidingOffBeforeReleaseShrinksBackWithoutAClick) {
    fake.platform.Press(on);
    Frames(3);
    const float grown = Scale();
    EXPECT_GT(grown, 1.05f);
    EXPECT_LT(grown, 1.2f);
    fake.platform.Move(off);
    Frames(1);
    fake.platform.Release();
    Frames(30);
    EXPECT_EQ(button->clicked, 0);
    // The shrink started from where the grow stood and ends just short of rest, no snap.
    EXPECT_LT(Scale(), 1.02f);
    EXPECT_GE(Scale(), 1.0f);
    EXPECT_FALSE(button->running);
}

TEST_F(WorldButton, ReleasingOnItClicksOnceAndGrowsThenShrinks) {
    fake.platform.Press(on);
    Frames(12);  // fully grown, short of 1.2 by the last step
    EXPECT_NEAR(Scale(), 1.2f - 0.2f / 6, 1e-4f);
    fake.platform.Release();
    Frames(1);
    EXPECT_EQ(button->clicked, 1);
    EXPECT_TRUE(button->running);
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        peak = std::max(peak, Scale());
    }
    EXPECT_EQ(button->clicked, 1) << "one release, one click";
    EXPECT_FALSE(button->running);
    EXPECT_GT(peak, 1.16f);
    EXPECT_LT(Scale(), 1.02f);
    // Leaving while it plays does not cut the sequence; afterwards it does shrink as usual.
    fake.platform.Press(on);
    Frames(1);
    fake.platform.Release();
    Frames(1);
    EXPECT_EQ(button->clicked, 2);
    fake.platform.Move(off);
    Frames(2);
    EXPECT_TRUE(button->running);
    Frames(30);
    EXPECT_FALSE(button->running);
}

}  // namespace
