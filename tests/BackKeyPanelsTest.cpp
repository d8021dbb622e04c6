// The back key with a panel over a screen: it closes that panel alone and leaves the screen
// below as it was. A press that closes an advert's card counts for the 0.2 s guard as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "GameDriver.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"

namespace {

using testing_support::ButtonOf;
using testing_support::GameDriver;
using testing_support::Has;
using testing_support::json;
using testing_support::LostSave;
using testing_support::TapButton;

constexpr int kFps = 60;

void Back(GameDriver& g, int frames) {
    g.Do("back");
    g.Step(frames);
}

// Boots into a game that ends at once; with `untilUp` waits for the game-over screen to take
// taps. Returns the state in which the game was first seen ending.
json Lost(GameDriver& g, bool untilUp = true) {
    engine::KeyValueStore& store = g.session().store();
    store.SetInt("timeplay", 1);
    store.SetInt("maxlevel", 2);
    store.SetMany({{"continuedata", LostSave()}, {"continue", 1}});
    json ended;
    for (int i = 0; i < 20 * kFps; ++i) {
        g.Step(1);
        const json s = g.State();
        if (ended.is_null() && s["state"] == "Waiting")
            ended = s;
        if (!ended.is_null() && (!untilUp || (s["state"] == "GameOver" &&
                                              !ButtonOf(s, "gameover", "playButton").is_null())))
            return ended;
    }
    ADD_FAILURE() << "the game-over screen did not come up";
    return g.State();
}

json StepTo(GameDriver& g, const json& since, double seconds) {
    const double start = since["time"].get<double>();
    json s = g.State();
    while (s["time"].get<double>() - start < seconds - 1e-6) {
        g.Step(1);
        s = g.State();
    }
    return s;
}

void ToGameOver(GameDriver& g) {
    Lost(g);
}

void ToPause(GameDriver& g) {
    g.session().store().SetInt("timeplay", 1);
    g.Boot();
    TapButton(g, "ingame", "pauseButton", kFps / 2);
    ASSERT_EQ(g.State()["state"], "Pause");
}

struct PanelCase {
    const char* name;
    void (*toScreen)(GameDriver&);
    const char* screen;  // the panel below: gameover or pause
    const char* opener;  // the screen's button that opens the panel
    const char* panel;   // as the state names it
    const char* state;   // the game's state throughout
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class BackOverAPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(BackOverAPanel, OneBackClosesJustThePanelAndASecondWithinTheGuardDoesNothing) {
    const PanelCase& c = GetParam();
    GameDriver g({}, 11, 360, 640, /*ads=*/false);
    c.toScreen(g);
    TapButton(g, c.screen, c.opener);
    json s = g.State();
    ASSERT_TRUE(Has(s["panels"], c.panel));
    ASSERT_EQ(s["state"], c.state);

    Back(g, 6);  // 0.1 s later, a second press
    Back(g, kFps);
    s = g.State();
    EXPECT_FALSE(Has(s["panels"], c.panel)) << "the panel is closed";
    EXPECT_TRUE(Has(s["panels"], c.screen)) << "the screen below stays";
    EXPECT_EQ(s["state"], c.state) << "nothing ran under the panel";
    EXPECT_EQ(s["mode"]["kind"], "normal");
    EXPECT_FALSE(ButtonOf(s, c.screen, c.opener).is_null()) << "the screen takes taps again";

    // The next press, well after, acts for the screen as the table says.
    Back(g, 2 * kFps);
    s = g.State();
    EXPECT_FALSE(Has(s["panels"], c.screen));
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_FALSE(Has(s["panels"], c.panel));
}

INSTANTIATE_TEST_SUITE_P(Panels, BackOverAPanel,
                         ::testing::Values(PanelCase{"ListOverGameOver", &ToGameOver, "gameover",
                                                     "levelsButton", "levels", "GameOver"},
                                           PanelCase{"StatsOverGameOver", &ToGameOver, "gameover",
                                                     "statsButton", "stats", "GameOver"},
                                           PanelCase{"ListOverPause", &ToPause, "pause",
                                                     "challengesButton", "levels", "Pause"},
                                           PanelCase{"SettingsOverPause", &ToPause, "pause",
                                                     "settingsButton", "settings", "Pause"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The card comes at 3.5 s and closes by itself 2 s later; the screen is up from 5.55 s. A
// press that closes the card just before counts for the guard: one 0.16 s later is too soon.
TEST(BackOverTheCard, ABackThatClosesTheCardRestartsTheGuard) {
    GameDriver g;  // with the house adverts
    const json ended = Lost(g, /*untilUp=*/false);
    json s = StepTo(g, ended, 5.42);
    ASSERT_TRUE(s["ads"]["interstitial"]) << "the card is up";
    Back(g, 1);
    EXPECT_FALSE(g.State()["ads"]["interstitial"]) << "back closed the card";
    s = StepTo(g, ended, 5.58);
    ASSERT_EQ(s["state"], "GameOver") << "the screen takes try again from here";
    Back(g, kFps);
    s = g.State();
    EXPECT_EQ(s["state"], "GameOver");
    EXPECT_FALSE(tessel::MainCanvas::Main()->lostScript->pressed) << "try again did not run";
    EXPECT_FALSE(ButtonOf(s, "gameover", "playButton").is_null());

    Back(g, 2 * kFps);
    EXPECT_EQ(g.State()["state"], "Ingame") << "a later press is try again";
}

TEST(BackOverTheCard, OverARestartedGameItClosesTheCardAloneAndASecondPressWaits) {
    GameDriver g;
    g.session().store().SetInt("timeplay", 1);
    g.Boot(200);  // the first advert has loaded
    TapButton(g, "ingame", "pauseButton", kFps / 2);
    TapButton(g, "pause", "restartButton", kFps);
    json s = g.State();
    ASSERT_TRUE(s["ads"]["interstitial"]);
    ASSERT_EQ(s["state"], "Ingame");
    Back(g, 6);
    EXPECT_FALSE(g.State()["ads"]["interstitial"]);
    Back(g, kFps);
    s = g.State();
    EXPECT_EQ(s["state"], "Ingame") << "the second press did not pause";
    EXPECT_FALSE(Has(s["panels"], "pause"));
    Back(g, kFps);
    EXPECT_EQ(g.State()["state"], "Pause") << "a later press pauses";
}

}  // namespace
