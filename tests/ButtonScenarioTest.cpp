// UI buttons of the screens through the automation commands: a tap zooms the button, runs its
// action once it has grown and clicks, also with the game's clock stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameDriver.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "game/flow/InGameScript.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"

namespace {

using nlohmann::json;
using testing_support::GameDriver;

// The reported button of that name, or null.
json ButtonOf(const json& state, const std::string& name) {
    for (const json& b : state["buttons"])
        if (b["name"] == name)
            return b;
    return nullptr;
}

void Press(GameDriver& g, const json& button) {
    const float x = button["screen"][0].get<float>() + button["screen"][2].get<float>() / 2;
    const float y = button["screen"][1].get<float>() + button["screen"][3].get<float>() / 2;
    g.Do("press " + std::to_string(x) + " " + std::to_string(y));
}

bool HasPause(const json& s) {
    for (const json& p : s["panels"])
        if (p == "pause")
            return true;
    return false;
}

int Count(const json& sounds, const std::string& name) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

TEST(ButtonScenario, PauseButtonZoomsThenPausesOnceWithAClickAtAnyClockSpeed) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        GameDriver g;
        g.session().store().SetInt("timeplay", 1);
        json s = g.Boot();
        ASSERT_EQ(s["state"], "Ingame");
        g.session().engine().time.timeScale = timeScale;
        const json rest = ButtonOf(s, "pauseButton");
        ASSERT_FALSE(rest.is_null());
        const float x = rest["screen"][0].get<float>() + rest["screen"][2].get<float>() / 2;
        const float y = rest["screen"][1].get<float>() + rest["screen"][3].get<float>() / 2;
        const float restWidth = rest["screen"][2];

        g.Do("press " + std::to_string(x) + " " + std::to_string(y));
        g.Step(1);
        g.Do("release");
        g.Step(1);  // the tap
        g.State();
        g.Step(2);  // growing
        s = g.State();
        EXPECT_EQ(s["state"], "Ingame") << "not before it has grown";
        EXPECT_EQ(Count(s["sounds"], "SoundClick"), 0);
        const json grown = ButtonOf(s, "pauseButton");
        ASSERT_FALSE(grown.is_null());
        EXPECT_NEAR(grown["screen"][2].get<float>(), restWidth * (1 + 0.4f / 3), 0.5f);

        g.Step(1);  // 0.05 s after the tap
        s = g.State();
        EXPECT_EQ(s["state"], "Pause");
        EXPECT_EQ(Count(s["sounds"], "SoundClick"), 1) << "one tap, one click";
        g.Step(30);
        s = g.State();
        EXPECT_EQ(s["state"], "Pause");
        EXPECT_EQ(Count(s["sounds"], "SoundClick"), 0) << "one tap, one action";
    }
}

// With the menu up (the game paused), a menu button behaves the same: zoom, act once, click.
TEST(ButtonScenario, MenuButtonWhilePausedZoomsThenResumesOnceWithAClick) {
    GameDriver g;
    g.session().store().SetInt("timeplay", 1);
    g.Boot();
    g.Do("back");
    g.Step(40);
    json s = g.State();
    ASSERT_EQ(s["state"], "Pause");
    const json resume = ButtonOf(s, "resumeButton");
    ASSERT_FALSE(resume.is_null());
    Press(g, resume);
    g.Step(1);
    g.Do("release");
    g.Step(3);  // the tap and two frames of growing
    s = g.State();
    EXPECT_EQ(s["state"], "Pause");
    EXPECT_EQ(Count(s["sounds"], "SoundClick"), 0);
    EXPECT_GT(ButtonOf(s, "resumeButton")["screen"][2].get<float>(),
              resume["screen"][2].get<float>() * 1.1f);
    // A second tap while it grows is ignored.
    Press(g, ButtonOf(s, "resumeButton"));
    g.Step(1);
    s = g.State();
    EXPECT_EQ(s["state"], "Ingame") << "0.05 s after the tap";
    EXPECT_EQ(Count(s["sounds"], "SoundClick"), 1);
    g.Do("release");
    g.Step(30);
    s = g.State();
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_FALSE(HasPause(s)) << "resumed once, not reopened";
}

// The game-over screen's decorations move while it waits for try again.
TEST(ButtonScenario, GameOverTrophyWobblesGlowBreathesRaysTurnAndPlayBreathes) {
    GameDriver g;
    g.session().store().SetInt("timeplay", 1);
    g.Boot();
    tessel::MainCanvas& canvas = *tessel::MainCanvas::Main();
    canvas.inGameScript->isOverBest = true;
    canvas.inGameScript->scoreInt = 40;
    canvas.lostScript->GameOver(true);
    for (int i = 0; i < 600 && g.State()["state"] != "GameOver"; ++i)
        g.Step(10);
    ASSERT_EQ(g.State()["state"], "GameOver");
    engine::Node& screen = canvas.lostScript->node();
    engine::Node* trophy = screen.Find("Trophy");
    engine::Node* glow = screen.Find("Glow");
    engine::Node* rays = screen.Find("Rays");
    engine::Node* face = screen.Find("playButton")->Find("Face");
    ASSERT_TRUE(trophy && glow && rays && face);
    float maxTurn = 0, minGlow = 9, maxGlow = 0, minFace = 9, maxFace = 0;
    const float raysStart = rays->localEuler.z;
    for (int f = 0; f < 240; ++f) {
        g.Step(1);
        maxTurn = std::max(maxTurn, std::abs(trophy->localEuler.z));
        minGlow = std::min(minGlow, glow->localScale.x);
        maxGlow = std::max(maxGlow, glow->localScale.x);
        minFace = std::min(minFace, face->localScale.x);
        maxFace = std::max(maxFace, face->localScale.x);
    }
    EXPECT_GT(maxTurn, 6) << "the trophy wobbles";
    EXPECT_LT(minGlow, 0.95f) << "the glow spreads and comes back";
    EXPECT_GT(maxGlow, 1.08f);
    EXPECT_LT(minFace, 1.01f) << "the play button breathes";
    EXPECT_GT(maxFace, 1.04f);
    EXPECT_GT(std::abs(rays->localEuler.z - raysStart), 30) << "the rays turn behind the mark";
    EXPECT_TRUE(g.State()["gameOver"]["newBest"]);
}

// The screen's pop and the finger's zoom sit on different nodes: showing a button resets its
// zoom, and the screen's squashed start must survive that.
TEST(ButtonScenario, GameOverButtonsPopFromTheirSquashedStart) {
    GameDriver g;
    g.session().store().SetInt("timeplay", 1);
    g.Boot();
    tessel::MainCanvas& canvas = *tessel::MainCanvas::Main();
    canvas.inGameScript->scoreInt = 40;
    canvas.lostScript->GameOver(true);
    engine::Node& more = *canvas.lostScript->moreButton;
    float narrowest = 9;
    for (int f = 0; f < 600 && g.State()["state"] != "GameOver"; ++f) {
        g.Step(1);
        if (more.activeInHierarchy())
            narrowest = std::min(narrowest, more.localScale.x);
    }
    ASSERT_EQ(g.State()["state"], "GameOver");
    EXPECT_LT(narrowest, 0.5f) << "popped in from its squashed start";
    g.Step(30);  // the last pop outlasts the screen's own timeline
    EXPECT_FLOAT_EQ(more.localScale.x, 1);
    EXPECT_FLOAT_EQ(more.Find("Tap")->localScale.x, 1);
}

}  // namespace
