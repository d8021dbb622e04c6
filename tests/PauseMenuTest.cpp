// The pause menu in the whole game on the headless platform: opening and closing it by its
// buttons and the back key, what it refuses, restart, the sound switch and quitting.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "game/board/CubeUnit.h"
#include "game/board/MainState.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/PauseScript.h"
#include "platform/store/SqliteStore.h"

namespace {

using testing_support::BoardView;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::TempStore;

constexpr int kFps = 60;

void MarkPlayedBefore(GameDriver& g) {
    g.session().store().SetInt("timeplay", 1);
}

std::optional<json> FindButton(const json& s, const std::string& panel, const std::string& name) {
    for (const auto& b : s["buttons"])
        if (b["panel"] == panel && b["name"] == name)
            return b;
    return std::nullopt;
}

// Centre of a listed button on screen.
float CentreX(const json& button) {
    return button["screen"][0].get<float>() + button["screen"][2].get<float>() / 2;
}

// A tap on a listed button: press and release on its centre, one frame each.
void Tap(GameDriver& g, const std::string& panel, const std::string& name) {
    const json s = g.State();
    const auto b = FindButton(s, panel, name);
    ASSERT_TRUE(b) << panel << "/" << name << " is not listed";
    const float x = CentreX(*b);
    const float y = (*b)["screen"][1].get<float>() + (*b)["screen"][3].get<float>() / 2;
    g.Do("press " + std::to_string(x) + " " + std::to_string(y));
    g.Step(1);
    g.Do("release");
    g.Step(1);
    g.Step(3);  // the button acts once it has grown, 0.05 s after the tap
}

bool HasPanel(const json& s, const std::string& name) {
    for (const auto& p : s["panels"])
        if (p == name)
            return true;
    return false;
}

int Count(const std::vector<std::string>& sounds, const std::string& name) {
    int n = 0;
    for (const auto& s : sounds)
        n += s == name;
    return n;
}

void Open(GameDriver& g, bool byBack) {
    if (byBack) {
        g.Do("back");
        g.Step(1);
    } else {
        Tap(g, "ingame", "pauseButton");
    }
}

void Close(GameDriver& g, bool byBack) {
    if (byBack) {
        g.Do("back");
        g.Step(1);
    } else {
        Tap(g, "pause", "resumeButton");
    }
}

// Drops the first tray piece that fits on the first place it fits.
void DropAny(GameDriver& g) {
    if (!DropFirstFit(g, g.State(), 14, 30))
        FAIL() << "nothing fits";
}

// Blocks drawn anywhere in view (not parked at the pool's place below the world).
int BlocksInView(GameDriver& g) {
    int n = 0;
    for (engine::Component* c : g.session().engine().activeScene()->components())
        if (auto* cube = dynamic_cast<tessel::CubeUnit*>(c))
            n += cube->node().activeInHierarchy() && cube->node().WorldPosition().y > -50;
    return n;
}

int TrayBlocks(const json& s) {
    int n = 0;
    for (const auto& slot : s["tray"])
        n += static_cast<int>(slot["blocks"].size());
    return n;
}

struct OpenClose {
    bool openByBack;
    bool closeByBack;
};

class PauseOpenClose : public ::testing::TestWithParam<OpenClose> {};

// The menu slides in from the left and settles in the middle; closing resumes play at once
// while it slides on to the right and is gone after 0.4 s.
TEST_P(PauseOpenClose, OpensSlidingInAndClosesSlidingOut) {
    const OpenClose how = GetParam();
    GameDriver g;
    MarkPlayedBefore(g);
    json s = g.Boot();
    const float middle = s["screen"][0].get<float>() / 2;
    EXPECT_FALSE(HasPanel(s, "pause"));
    EXPECT_FALSE(FindButton(s, "pause", "resumeButton"));
    g.TakeSounds();

    Open(g, how.openByBack);
    s = g.State();
    EXPECT_EQ(s["state"], "Pause");
    EXPECT_TRUE(HasPanel(s, "pause"));
    // One click, whether the button or the back key opened it.
    EXPECT_EQ(Count(g.TakeSounds(), "SoundClick"), 1);
    // Mid-slide the panel is still left of the middle and moving right.
    float lastX = -1e9f;
    for (int f = 0; f < 4; ++f) {
        const auto resume = FindButton(g.State(), "pause", "resumeButton");
        ASSERT_TRUE(resume);
        EXPECT_LT(CentreX(*resume), middle - 5);
        EXPECT_GT(CentreX(*resume), lastX);
        lastX = CentreX(*resume);
        g.Step(2);
    }
    g.Step(kFps / 2);
    s = g.State();
    for (const char* name : {"resumeButton", "restartButton", "soundButton", "rateButton",
                             "moreButton", "quitButton"}) {
        const auto b = FindButton(s, "pause", name);
        ASSERT_TRUE(b) << name;
        EXPECT_NEAR(CentreX(*b), middle, 0.5f) << name << " settled in the middle";
    }
    EXPECT_FALSE(FindButton(s, "ingame", "pauseButton")) << "the menu covers the game";

    Close(g, how.closeByBack);
    s = g.State();
    EXPECT_EQ(s["state"], "Ingame") << "play resumes as the menu starts to close";
    g.Step(6);
    const auto leaving = FindButton(g.State(), "pause", "resumeButton");
    ASSERT_TRUE(leaving) << "still fading out";
    EXPECT_GT(CentreX(*leaving), middle + 5) << "it leaves to the right";
    g.Step(kFps * 4 / 10);
    s = g.State();
    EXPECT_FALSE(HasPanel(s, "pause"));
    EXPECT_TRUE(FindButton(s, "ingame", "pauseButton"));
    EXPECT_EQ(s["state"], "Ingame");

    // And it opens again the same way once it is gone.
    Open(g, how.openByBack);
    EXPECT_EQ(g.State()["state"], "Pause");
}

INSTANTIATE_TEST_SUITE_P(ButtonOrBack, PauseOpenClose,
                         ::testing::Values(OpenClose{false, false}, OpenClose{true, true},
                                           OpenClose{false, true}, OpenClose{true, false}));

TEST(PauseMenu, QuickSecondPressesOpenOnceAndAResumeDuringTheOpeningIsRefused) {
    GameDriver g;
    MarkPlayedBefore(g);
    g.Boot();
    g.TakeSounds();

    // Back twice 0.1 s apart: the second press is inside the back key's guard.
    g.Do("back");
    g.Step(6);
    g.Do("back");
    g.Step(1);
    EXPECT_EQ(g.State()["state"], "Pause");
    EXPECT_EQ(Count(g.TakeSounds(), "SoundClick"), 1);

    // Past the guard but while the menu still opens: the menu refuses to close.
    g.Step(6);
    g.Do("back");
    g.Step(1);
    EXPECT_EQ(g.State()["state"], "Pause");
    EXPECT_EQ(Count(g.TakeSounds(), "SoundClick"), 0);

    g.Step(kFps / 2);
    g.Do("back");
    g.Step(1);
    EXPECT_EQ(g.State()["state"], "Ingame");
    // Reopening while it still closes is refused too.
    g.Step(14);
    g.Do("back");
    g.Step(1);
    EXPECT_EQ(g.State()["state"], "Ingame");
    EXPECT_EQ(Count(g.TakeSounds(), "SoundClick"), 0);
}

TEST(PauseMenu, PauseButtonPressedTwiceQuicklyOpensOnce) {
    GameDriver g;
    MarkPlayedBefore(g);
    g.Boot();
    g.TakeSounds();
    tessel::PauseScript& pause = *tessel::MainCanvas::Main()->pauseScript;
    pause.PauseGame();
    g.Step(2);
    pause.PauseGame();
    g.Step(1);
    EXPECT_EQ(g.State()["state"], "Pause");
    EXPECT_EQ(Count(g.TakeSounds(), "SoundClick"), 1);
}

// Neither the pause button nor the back key opens the menu in the tutorial or while a game
// over plays out.
TEST(PauseMenu, RefusedInTheTutorialAndDuringTheGameOverSequence) {
    for (const bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "waiting");
        GameDriver g;
        if (!tutorial)
            MarkPlayedBefore(g);
        json s = g.Boot();
        ASSERT_EQ(s["typePlay"], tutorial ? "Tutorial" : "Normal");
        if (!tutorial)
            tessel::MainState::state = tessel::MainState::State::Waiting;
        const std::string expected = tutorial ? "Ingame" : "Waiting";
        g.TakeSounds();
        for (const bool byBack : {false, true}) {
            Open(g, byBack);
            g.Step(30);
            s = g.State();
            EXPECT_EQ(s["state"], expected);
            EXPECT_FALSE(HasPanel(s, "pause"));
        }
        // The button clicks as any button does; the menu's own click stays away.
        EXPECT_EQ(Count(g.TakeSounds(), "SoundClick"), 1);
    }
}

TEST(PauseMenu, RestartGivesACleanNewGameUnderTheCoverAndDealsSevenTenthsLater) {
    GameDriver g;
    MarkPlayedBefore(g);
    g.Boot();
    DropAny(g);
    DropAny(g);
    json s = g.State();
    ASSERT_GT(BoardView(s["board"]).Filled(), 0);
    ASSERT_GT(s["score"].get<int>(), 0);
    const int scoreBefore = s["score"];
    const int shownBefore = s["ads"]["interstitialsShown"];

    Open(g, false);
    g.Step(kFps / 2);
    // Sent away and back while paused: the game is saved.
    g.Do("background");
    g.Step(1);
    g.Do("foreground");
    g.Step(1);
    ASSERT_EQ(g.session().store().GetInt("continue"), 1);

    Tap(g, "pause", "restartButton");
    s = g.State();
    EXPECT_EQ(s["ads"]["interstitialsShown"], shownBefore + 1);
    EXPECT_EQ(s["state"], "Pause") << "until the screen is covered";

    // Frame by frame until the new game begins, which happens while the cover is up.
    json before;
    int frames = 0;
    for (; frames < kFps && BoardView(s["board"]).Filled() > 0; ++frames) {
        before = s;
        g.Step(1);
        s = g.State();
    }
    ASSERT_EQ(BoardView(s["board"]).Filled(), 0) << "the new game began";
    EXPECT_TRUE(HasPanel(before, "cover")) << "the old game was covered when it went";
    EXPECT_EQ(TrayBlocks(s), 0);
    EXPECT_EQ(BlocksInView(g), 0) << "every block went back to the pool";
    EXPECT_EQ(g.session().store().GetInt("continue"), 0);
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["best"], scoreBefore) << "the score given up still counts as the best";
    EXPECT_FALSE(HasPanel(s, "pause"));
    EXPECT_FALSE(HasPanel(s, "cover")) << "the new game shows at once";

    int dealt = 0;
    for (; dealt < 2 * kFps && TrayBlocks(s) == 0; ++dealt) {
        g.Step(1);
        s = g.State();
    }
    EXPECT_NEAR(dealt, kFps * 7 / 10, 1) << "three pieces 0.7 s after the new game begins";
    for (const auto& slot : s["tray"])
        EXPECT_EQ(slot["state"], "Show");
}

TEST(PauseMenu, TwoQuickRestartsShowOneAdvertAndStartOneCleanGame) {
    GameDriver g;
    MarkPlayedBefore(g);
    g.Boot();
    DropAny(g);
    Open(g, false);
    g.Step(kFps / 2);
    const int shownBefore = g.State()["ads"]["interstitialsShown"];
    // Straight to the menu: a tap after the first would only close the advert's card.
    tessel::PauseScript& pause = *tessel::MainCanvas::Main()->pauseScript;
    pause.Restart();
    g.Step(3);
    pause.Restart();
    g.Step(3 * kFps);
    const json s = g.State();
    EXPECT_EQ(s["ads"]["interstitialsShown"], shownBefore + 1);
    EXPECT_EQ(s["ads"]["bannerRequests"], 2) << "one new game";
    EXPECT_EQ(BoardView(s["board"]).Filled(), 0);
    for (const auto& slot : s["tray"])
        EXPECT_EQ(slot["state"], "Show");
    EXPECT_EQ(BlocksInView(g), TrayBlocks(s)) << "no block is left behind by a second deal";
}

// The switch is stored: a new start of the program shows it on the menu's icon and applies it.
TEST(PauseMenu, SoundSwitchSurvivesARestartOfTheProgram) {
    TempStore store;
    { platform::SqliteStore(store.path).SetInt("timeplay", 1); }
    struct Run {
        bool shownOn;  // what the icon shows after start-up
        bool toggle;
    };
    for (const Run run : {Run{true, true}, Run{false, true}, Run{true, false}}) {
        SCOPED_TRACE(run.shownOn);
        GameDriver g(store.path);
        g.Boot();
        tessel::PauseScript& pause = *tessel::MainCanvas::Main()->pauseScript;
        ASSERT_NE(pause.soundIgame2, nullptr);
        EXPECT_EQ(pause.soundIgame2->sprite, run.shownOn ? pause.soundOn2 : pause.soundOff2);
        if (!run.toggle)
            continue;
        Open(g, false);
        g.Step(kFps / 2);
        g.TakeSounds();
        Tap(g, "pause", "soundButton");
        const bool nowOn = !run.shownOn;
        EXPECT_EQ(g.session().store().GetInt("sound"), nowOn ? 1 : 0);
        EXPECT_EQ(pause.soundIgame2->sprite, nowOn ? pause.soundOn2 : pause.soundOff2);
        // The switch's click and the button's restart the one source: heard once, and only
        // when turned on (the button clicks after its action).
        EXPECT_EQ(Count(g.TakeSounds(), "SoundClick"), nowOn ? 2 : 0)
            << "heard only when turned on";
    }
}

// Pausing freezes nothing: the score of the last drop still counts up under the menu.
TEST(PauseMenu, WhatAlreadyMovesKeepsMovingWhileTheMenuIsOpen) {
    GameDriver g;
    MarkPlayedBefore(g);
    const json s = g.Boot();
    const auto at = BoardView(s["board"]).FirstFit(s["tray"][0]["blocks"]);
    ASSERT_TRUE(at);
    g.Drop(0, *at);
    tessel::MainCanvas::Main()->pauseScript->PauseGame();
    json now = g.State();
    ASSERT_EQ(now["state"], "Pause");
    ASSERT_GT(now["score"].get<int>(), 0);
    EXPECT_EQ(now["scoreShown"], "0") << "the count-up has not begun when the menu opens";
    g.Step(kFps * 3 / 2);
    now = g.State();
    EXPECT_EQ(now["state"], "Pause");
    EXPECT_EQ(now["scoreShown"], std::to_string(now["score"].get<int>()));
}

// Quitting from the menu goes the way closing the window does: the game hears "to the
// background" first, so the running game and a new best are saved, and the next start has it.
// Quitting at once after a drop catches the best before its count-up could store it.
TEST(PauseMenu, QuitFromTheMenuSavesTheRunningGameAndTheBest) {
    for (const bool duringCountUp : {false, true}) {
        SCOPED_TRACE(duringCountUp ? "during the count-up" : "settled");
        TempStore store;
        { platform::SqliteStore(store.path).SetInt("timeplay", 1); }
        json saved;
        {
            GameDriver g(store.path, 5);
            g.Boot();
            DropAny(g);
            if (duringCountUp) {
                const json s = g.State();
                const auto at = BoardView(s["board"]).FirstFit(s["tray"][1]["blocks"]);
                ASSERT_TRUE(at);
                g.Drop(1, *at);
            }
            Open(g, true);
            tessel::PauseScript& pause = *tessel::MainCanvas::Main()->pauseScript;
            if (duringCountUp) {
                ASSERT_TRUE(tessel::MainCanvas::Main()->inGameScript->scoreRuning);
                saved = g.State();
                pause.Exit();  // the quit button's handler, before the menu has settled
                g.Step(1);
            } else {
                g.Step(kFps / 2);
                saved = g.State();
                Tap(g, "pause", "quitButton");
            }
            ASSERT_GT(saved["score"].get<int>(), 0);
            EXPECT_TRUE(g.session().engine().quitRequested());
        }
        {
            platform::SqliteStore file(store.path);
            EXPECT_EQ(file.GetInt("continue"), 1);
            EXPECT_FALSE(file.GetString("continuedata").empty());
            EXPECT_EQ(file.GetInt("best"), saved["score"].get<int>());
        }
        GameDriver g(store.path, 9);
        const json s = g.Boot();
        EXPECT_EQ(s["board"]["cells"], saved["board"]["cells"]);
        EXPECT_EQ(s["score"], saved["score"]);
        EXPECT_EQ(s["best"], saved["score"]);
    }
}

}  // namespace
