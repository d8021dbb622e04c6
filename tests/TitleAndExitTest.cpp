// The title, the exit wait and the back key where no screen of play is up: the whole game on the
// headless platform, reached through the automation's exit control.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameDriver.h"

namespace {

using testing_support::GameDriver;
using testing_support::json;

// The exit wait of main.json: 0.5 s, 30 frames at 60 fps.
constexpr int kExitFrames = 30;

bool HasPanel(const json& s, const std::string& name) {
    for (const auto& p : s["panels"])
        if (p == name)
            return true;
    return false;
}

json Button(const json& s, const std::string& panel, const std::string& name) {
    for (const auto& b : s["buttons"])
        if (b["panel"] == panel && b["name"] == name)
            return b;
    ADD_FAILURE() << "no button " << panel << "/" << name;
    return {};
}

class TitleAndExit : public ::testing::Test {
  protected:
    void SetUp() override {
        g.session().store().SetInt("timeplay", 1);  // no tutorial
        g.Boot();
    }
    // Taps a screen point: down in one frame, up in the next.
    void Tap(float x, float y) {
        ASSERT_EQ(g.Do("press " + std::to_string(x) + " " + std::to_string(y)), "ok");
        g.Step(1);
        ASSERT_EQ(g.Do("release"), "ok");
        g.Step(1);
        g.Step(3);  // a button acts once it has grown, 0.05 s after the tap
    }
    void ToTitle() {
        ASSERT_EQ(g.Do("exit home"), "ok");
        g.Step(kExitFrames + 2);
        ASSERT_EQ(g.State()["state"], "Home");
    }
    GameDriver g;
};

TEST_F(TitleAndExit, ExitWaitHoldsItsStateForItsDurationThenLands) {
    for (const std::string target : {"gameover", "home"}) {
        SCOPED_TRACE(target);
        ASSERT_EQ(g.Do("exit " + target), "ok");
        g.Step(1);
        EXPECT_EQ(g.State()["state"], "Exit");
        g.Step(kExitFrames - 3);
        EXPECT_EQ(g.State()["state"], "Exit");
        g.Step(4);
        EXPECT_EQ(g.State()["state"], target == "home" ? "Home" : "GameOver");
    }
}

TEST_F(TitleAndExit, ExitControlRefusesWhatItDoesNotKnow) {
    for (const char* bad : {"exit", "exit title", "exit home now"})
        EXPECT_EQ(g.Do(bad).rfind("error: ", 0), 0u) << bad;
    EXPECT_EQ(g.State()["state"], "Ingame");
}

TEST_F(TitleAndExit, TitleShowsItsMoreButtonAndATapOutsideItStartsPlay) {
    ToTitle();
    json s = g.State();
    EXPECT_TRUE(HasPanel(s, "title"));
    const json more = Button(s, "title", "moreButton");
    ASSERT_FALSE(more.is_null());

    // The maker's other games: a link, and the title stays.
    Tap(more["screen"][0].get<float>() + more["screen"][2].get<float>() / 2,
        more["screen"][1].get<float>() + more["screen"][3].get<float>() / 2);
    s = g.State();
    EXPECT_EQ(s["state"], "Home");
    EXPECT_EQ(s["opened"].size(), 1u);

    // Anywhere else: the click, play at once, the title cross-faded away.
    g.TakeSounds();
    Tap(s["screen"][0].get<float>() / 2, s["screen"][1].get<float>() * 0.6f);
    EXPECT_EQ(g.State()["state"], "Ingame");
    const auto sounds = g.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SoundClick"), 1);
    g.Step(60);
    s = g.State();
    EXPECT_FALSE(HasPanel(s, "title"));
    EXPECT_TRUE(HasPanel(s, "ingame"));
}

TEST_F(TitleAndExit, BackQuitsFromTheTitleOnly) {
    ASSERT_EQ(g.Do("exit home"), "ok");
    g.Step(5);
    ASSERT_EQ(g.Do("back"), "ok");  // during the wait: nothing
    g.Step(1);
    EXPECT_FALSE(g.session().quit());
    EXPECT_EQ(g.State()["state"], "Exit");
    g.Step(kExitFrames);
    ASSERT_EQ(g.State()["state"], "Home");
    ASSERT_EQ(g.Do("back"), "ok");
    g.Step(1);
    EXPECT_TRUE(g.session().quit());
}

TEST_F(TitleAndExit, BackPressWithNothingToDoStillStartsTheGuard) {
    ASSERT_EQ(g.Do("exit home"), "ok");
    g.Step(kExitFrames - 3);
    ASSERT_EQ(g.Do("back"), "ok");  // in Exit: no action, but the 0.2 s guard starts
    g.Step(1);
    g.Step(5);
    ASSERT_EQ(g.State()["state"], "Home");
    ASSERT_EQ(g.Do("back"), "ok");  // about 0.1 s later: ignored
    g.Step(1);
    EXPECT_FALSE(g.session().quit());
    g.Step(10);
    ASSERT_EQ(g.Do("back"), "ok");  // past the guard
    g.Step(1);
    EXPECT_TRUE(g.session().quit());
}

}  // namespace
