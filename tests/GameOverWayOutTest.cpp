// Leaving the game-over screen while its final score still counts up, and the mode buttons of
// that screen while the game is still ending.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>

#include "GameDriver.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiRect.h"
#include "game/flow/GameMode.h"

namespace {

using testing_support::ButtonOf;
using testing_support::GameDriver;
using testing_support::Has;
using testing_support::json;
using testing_support::LostSave;
using testing_support::TapButton;

constexpr int kFps = 60;
// LostSave's count-up takes thirty steps of 0.05 s from 4.95 s, to about 6.45 s.

std::string Pt(float x, float y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Taps a point whether or not a button is listed there, which is how the tests reach buttons that
// are not up yet. The frame that handles the release is part of `settle`, so a tap takes settle +
// 1 frames.
void TapAt(GameDriver& g, float x, float y, int settle) {
    g.Do("press " + Pt(x, y));
    g.Step(1);
    g.Do("release");
    g.Step(settle);
}

// A fresh start whose restored game ends in its first frame; the game-over sequence is under
// way when this returns, `Waiting` seen in the state.
json Lost(GameDriver& g) {
    // The save is written before the first step, so the game finds it when it starts.
    engine::KeyValueStore& store = g.session().store();
    store.SetInt("timeplay", 1);
    store.SetInt("maxlevel", 2);
    store.SetMany({{"continuedata", LostSave()}, {"continue", 1}});
    for (int i = 0; i < 600; ++i) {
        g.Step(1);
        const json s = g.State();
        if (s["state"] == "Waiting")
            return s;
    }
    // ADD_FAILURE marks the test failed but does not leave the function; the fatal assertions
    // cannot be used where a value is returned. The caller gets the latest state.
    ADD_FAILURE() << "the saved game did not end";
    return g.State();
}

// Ads are off, so the tests here can tap during the sequence without waiting for a card to close.
GameDriver Quiet() {
    return GameDriver({}, 11, 360, 640, /*ads=*/false);
}

// Steps to `seconds` after the game ended (`since` the state that first showed `Waiting`).
json StepTo(GameDriver& g, const json& since, double seconds) {
    const double start = since["time"].get<double>();
    json s = g.State();
    // The small allowance keeps rounding in the summed frame times from costing one frame too
    // many. If the moment has already passed, no frame is stepped.
    while (s["time"].get<double>() - start < seconds - 1e-6) {
        g.Step(1);
        s = g.State();
    }
    return s;
}

// The centre of a game-over button in screen pixels, found in the scene whether shown or not.
engine::Vec2 PlaceOf(GameDriver& g, const char* name) {
    const engine::Node* screen = g.session().engine().activeScene()->root().Find("GameOver");
    const engine::Node* button = screen ? screen->Find(name) : nullptr;
    const auto* rect = button ? button->GetComponent<engine::UiRect>() : nullptr;
    // The check does not stop the test, so a missing button still needs a value to return: the
    // default point.
    EXPECT_NE(rect, nullptr) << name;
    return rect ? rect->ScreenBox().center : engine::Vec2{};
}

constexpr const char* kModeButtons[] = {"levelsButton", "dailyButton", "statsButton"};

TEST(GameOverButtons, TheModeButtonsPopInWithTheLastOfTheRowNotWithThePanel) {
    GameDriver g = Quiet();
    const json ended = Lost(g);
    std::map<std::string, double> firstListed;
    json s = ended;
    for (int i = 0; i < 7 * kFps && s["state"] != "GameOver"; ++i) {
        g.Step(1);
        s = g.State();
        const double t = s["time"].get<double>() - ended["time"].get<double>();
        for (const json& b : s["buttons"])
            if (b["panel"] == "gameover")
                firstListed.try_emplace(b["name"].get<std::string>(), t);
    }
    ASSERT_EQ(s["state"], "GameOver");
    ASSERT_TRUE(firstListed.count("soundButton"));
    for (const char* name : kModeButtons) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(firstListed.count(name)) << "listed by the time the screen is up";
        // Exact equality is sound here: buttons first listed in the same state were stored with
        // the same `t`.
        EXPECT_EQ(firstListed[name], firstListed["soundButton"]) << "with the sound button";
        EXPECT_GE(firstListed[name], 5.45);
        EXPECT_LE(firstListed[name], 5.55);
    }
}

TEST(GameOverButtons, TapsOnTheModeButtonsWhileTheGameStillEndsAreIgnored) {
    for (const char* name : kModeButtons) {
        SCOPED_TRACE(name);
        GameDriver g = Quiet();
        const json ended = Lost(g);
        // The panel is in from about 4.6 s and the buttons are listed from 5.45 s at the earliest,
        // so each tap begins in between. A tap takes 7 frames, about 0.12 s: the last ends near
        // 5.52 s, still before the screen is up at about 5.55 s.
        for (const double at : {4.8, 5.2, 5.4}) {
            StepTo(g, ended, at);
            // Looked up again for each tap, so the point is where the button stands at that
            // moment.
            const engine::Vec2 p = PlaceOf(g, name);
            TapAt(g, p.x, p.y, 6);
            const json s = g.State();
            EXPECT_EQ(s["state"], "Waiting") << at << " s";
            EXPECT_FALSE(Has(s["panels"], "levels")) << at << " s";
            EXPECT_FALSE(Has(s["panels"], "stats")) << at << " s";
            EXPECT_EQ(s["mode"]["kind"], "normal") << at << " s";
            EXPECT_EQ(s["notice"], "") << "nothing to refuse: the tap did not reach the button";
        }
        // Once the screen is up the same button acts.
        StepTo(g, ended, 5.6);
        ASSERT_EQ(g.State()["state"], "GameOver");
        TapButton(g, "gameover", name, 30);
        const json s = g.State();
        // Each mode button leaves a different trace, a panel or the daily mode, so one condition
        // serves all three.
        const bool acted =
            Has(s["panels"], "levels") || Has(s["panels"], "stats") || s["mode"]["kind"] == "daily";
        EXPECT_TRUE(acted);
    }
}

// Each way out of a game-over screen while its count-up still sounds.
struct WayOut {
    const char* name;
    // Starts leaving the screen; the test itself then waits for the new game to begin.
    void (*leave)(GameDriver&);
};

void PrintTo(const WayOut& way, std::ostream* os) {
    *os << way.name;
}

void ByTryAgain(GameDriver& g) {
    TapButton(g, "gameover", "playButton");
}
void ByDaily(GameDriver& g) {
    TapButton(g, "gameover", "dailyButton");
}
void ByALevel(GameDriver& g) {
    TapButton(g, "gameover", "levelsButton");
    TapButton(g, "levels", "level1");
}
// Leaves by a command instead of a tap, so the sound must stop without any button of the screen
// being pressed.
void ByTheModeCommand(GameDriver& g) {
    EXPECT_EQ(g.Do("mode daily"), "ok");
}

class LeaveMidCountUp : public ::testing::TestWithParam<WayOut> {};

TEST_P(LeaveMidCountUp, TheCountUpSoundStopsWithTheScreen) {
    GameDriver g = Quiet();
    const json ended = Lost(g);
    // Just after the screen is up at about 5.55 s and well before the count-up ends at about 6.45
    // s. The assertions that follow make sure the sound is really playing; without them its
    // absence later would prove nothing.
    json s = StepTo(g, ended, 5.6);
    ASSERT_EQ(s["state"], "GameOver");
    ASSERT_TRUE(Has(s["playing"], "SoundScore")) << "the count-up still runs";
    ASSERT_NE(s["gameOver"]["scoreShown"], "120");

    GetParam().leave(g);
    // Waits up to 3 s, since the ways out need not reach the new game equally fast.
    for (int i = 0; i < 3 * kFps && g.State()["state"] != "Ingame"; ++i)
        g.Step(1);
    ASSERT_EQ(g.State()["state"], "Ingame") << "a new game began";
    EXPECT_FALSE(Has(g.State()["panels"], "gameover"));
    g.Step(kFps);  // 1 s into the new game
    s = g.State();
    EXPECT_FALSE(Has(s["playing"], "SoundScore")) << s["playing"].dump();
    EXPECT_EQ(s["state"], "Ingame");
}

INSTANTIATE_TEST_SUITE_P(Ways, LeaveMidCountUp,
                         ::testing::Values(WayOut{"TryAgain", &ByTryAgain},
                                           WayOut{"Daily", &ByDaily}, WayOut{"Level", &ByALevel},
                                           WayOut{"ModeCommand", &ByTheModeCommand}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameOverButtons, TheCountUpSoundStopsAtItsEndWhenNobodyLeaves) {
    GameDriver g = Quiet();
    const json ended = Lost(g);
    // 5.2 s is inside the count-up, which starts at about 4.95 s, before the state turns to
    // "GameOver". 7.0 s is past its end at about 6.45 s.
    json s = StepTo(g, ended, 5.2);
    EXPECT_TRUE(Has(s["playing"], "SoundScore"));
    s = StepTo(g, ended, 7.0);
    EXPECT_EQ(s["gameOver"]["scoreShown"], "120");
    EXPECT_FALSE(Has(s["playing"], "SoundScore"));
}

}  // namespace
