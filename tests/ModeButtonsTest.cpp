// The mode buttons of the game-over screen and the pause menu, pressed like a finger: the
// challenge list, the daily deal, the statistics panel and the line naming the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameDriver.h"
#include "app/Session.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UiText.h"
#include "game/board/PlayMode.h"
#include "game/flow/GameMode.h"
#include "game/flow/ModeLabel.h"
#include "game/flow/StatsScript.h"

namespace {

using testing_support::ButtonOf;
using testing_support::GameDriver;
using testing_support::Has;
using testing_support::json;
using testing_support::LostSave;
using testing_support::StepUntil;
using testing_support::TapButton;

// The date is written as year, month and day in one number, shown below as "Daily 2026-12-23".
// Fixing it keeps seeds and labels independent of the day the tests run.
constexpr int kDay = 20261223;

// Row 0 full but for its first cell; the single block of slot 0 completes it for 11 points.
std::string OneLineSave(int score) {
    // The save holds 64 cells, row 0 first, each an ID and a dash with 9 for empty, then the score
    // and the three slots joined by plus signs. For a score of 289 it starts "9-4-4-4-" and ends
    // "+289+O0-0+I3-0+I3-0".
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r == 0 && c > 0) ? "4-" : "9-";
    return cells + "+" + std::to_string(score) + "+O0-0+I3-0+I3-0";
}

// Returns the first component in the active scene that is a T or derives from it, or null if there
// is none. The scene owns it, so look it up again after a scene change.
template <typename T>
T* Find(GameDriver& g) {
    for (engine::Component* c : g.session().engine().activeScene()->components())
        if (auto* found = dynamic_cast<T*>(c))
            return found;
    return nullptr;
}

// A missing label gives a text of its own, so that expecting "" proves the label is there and
// blank.
std::string ModeShown(GameDriver& g) {
    const tessel::ModeLabel* label = Find<tessel::ModeLabel>(g);
    return label && label->text ? label->text->text() : "<no label>";
}

// A level that is not listed gives a null json, not some other level's entry.
json LevelOf(const json& s, int index) {
    for (const json& l : s["levels"])
        if (l["index"] == index)
            return l;
    return nullptr;
}

// Boots into a game that has just been lost, the date fixed, and waits for the game-over
// screen to take taps.
json AtGameOver(GameDriver& g, int maxLevel) {
    // The store is filled before the first step, so that the game boots from these values. Mode
    // keys set by the caller survive, because none of them is written here.
    engine::KeyValueStore& store = g.session().store();
    store.SetInt("timeplay", 1);
    store.SetInt("maxlevel", maxLevel);
    store.SetInt("star1", 2);
    store.SetMany({{"continuedata", LostSave()}, {"continue", 1}});
    // GameMode does not exist until its scene is up, so the date is set from inside the condition,
    // at each check, as soon as Main() gives one. The wait also needs the button: the GameOver
    // state alone does not mean that the screen takes taps.
    return StepUntil(g, [](const json& s) {
        if (tessel::GameMode* mode = tessel::GameMode::Main())
            mode->today = [] { return kDay; };
        return s["state"] == "GameOver" && !ButtonOf(s, "gameover", "levelsButton").is_null();
    });
}

GameDriver Quiet() {
    return GameDriver({}, 11, 360, 640, /*ads=*/false);
}

TEST(ModeButtons, TheChallengeListStartsAnOpenLevelAndALockedOneRefuses) {
    GameDriver g = Quiet();
    // With maxlevel at 3, level 3 is the last open one and level 4 the first locked one.
    json s = AtGameOver(g, 3);
    EXPECT_EQ(ModeShown(g), "") << "nothing named in a normal game";

    s = TapButton(g, "gameover", "levelsButton");
    ASSERT_TRUE(Has(s["panels"], "levels"));
    EXPECT_EQ(LevelOf(s, 1)["stars"], 2);
    EXPECT_EQ(LevelOf(s, 3)["open"], true);
    EXPECT_EQ(LevelOf(s, 4)["open"], false);

    s = TapButton(g, "levels", "level4", 30);
    EXPECT_EQ(s["mode"]["kind"], "normal") << "a locked level starts nothing";
    EXPECT_EQ(s["state"], "GameOver");
    EXPECT_TRUE(Has(s["panels"], "levels"));

    s = TapButton(g, "levels", "level3", 60);
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_EQ(s["mode"]["kind"], "challenge");
    EXPECT_EQ(s["mode"]["level"], 3);
    EXPECT_EQ(s["mode"]["target"], 350);
    // The seed comes from the level number alone, so each game of level 3 has the same one.
    EXPECT_EQ(s["mode"]["seed"], tessel::ChallengeSeed(3));
    EXPECT_FALSE(Has(s["panels"], "levels")) << "the list closes once the level starts";
    EXPECT_FALSE(Has(s["panels"], "gameover"));
    EXPECT_EQ(ModeShown(g), "Challenge 3 \u00b7 target 350");
}

TEST(ModeButtons, TheDailyDealAndTheListFromGameOverAndFromThePause) {
    GameDriver g = Quiet();
    // Level 2 has to be open, as it is started from the pause menu further down.
    AtGameOver(g, 2);
    json s = TapButton(g, "gameover", "dailyButton", 60);
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_EQ(s["mode"]["kind"], "daily");
    // The button takes its day from the hook that AtGameOver installed, hence kDay and not the
    // real date.
    EXPECT_EQ(s["mode"]["seed"], tessel::DailySeed(kDay));
    EXPECT_EQ(ModeShown(g), "Daily 2026-12-23");

    // The list over the pause menu closes back onto it.
    s = TapButton(g, "ingame", "pauseButton", 40);
    ASSERT_EQ(s["state"], "Pause");
    s = TapButton(g, "pause", "challengesButton");
    EXPECT_TRUE(Has(s["panels"], "levels"));
    EXPECT_TRUE(ButtonOf(s, "pause", "resumeButton").is_null()) << "the list covers the menu";
    s = TapButton(g, "levels", "closeButton");
    EXPECT_FALSE(Has(s["panels"], "levels"));
    EXPECT_EQ(s["state"], "Pause");
    // Opening and closing the list must leave the daily game in play as it was.
    EXPECT_EQ(s["mode"]["kind"], "daily");

    s = TapButton(g, "pause", "challengesButton");
    s = TapButton(g, "levels", "level2", 60);
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_EQ(s["mode"]["level"], 2);
    EXPECT_FALSE(Has(s["panels"], "pause"));

    // And the daily deal again from the pause: a fresh game of today's deal.
    s = TapButton(g, "ingame", "pauseButton", 40);
    s = TapButton(g, "pause", "dailyButton", 60);
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_EQ(s["mode"]["kind"], "daily");
    // Deal 1 with a score of 0 is where a day's game begins.
    EXPECT_EQ(s["mode"]["deal"], 1);
    EXPECT_EQ(s["score"], 0);
}

TEST(ModeButtons, AChallengeReachingItsTargetShowsTheNextLevelOpenWithItsStars) {
    GameDriver g = Quiet();
    engine::KeyValueStore& store = g.session().store();
    store.SetInt("timeplay", 1);
    // A continuemode of 2 means a challenge, and the stored seed is the one that belongs to the
    // stored level.
    store.SetMany({{"continuedata", OneLineSave(289)},
                   {"continue", 1},
                   {"continuemode", 2},
                   {"continuelevel", 1},
                   {"continueseed", static_cast<int>(tessel::ChallengeSeed(1))}});
    json s = g.Boot();
    ASSERT_EQ(s["mode"]["kind"], "challenge");
    // The block completes row 0 for 11 points, and 289 + 11 = 300. Twice the target earns all
    // three stars.
    g.Drop(0, {0, 0});  // 300: twice the target of 150
    g.Step(30);
    s = TapButton(g, "ingame", "pauseButton", 40);
    s = TapButton(g, "pause", "challengesButton");
    ASSERT_TRUE(Has(s["panels"], "levels"));
    EXPECT_EQ(LevelOf(s, 1)["stars"], 3);
    // maxlevel was not stored in this test, so level 2 can be open only because level 1 was just
    // passed.
    EXPECT_EQ(LevelOf(s, 2)["open"], true);
    EXPECT_EQ(LevelOf(s, 2)["stars"], 0);
    EXPECT_EQ(LevelOf(s, 3)["open"], false);
    EXPECT_FALSE(ButtonOf(s, "levels", "level2").is_null());
}

TEST(ModeButtons, TheStatisticsPanelShowsTheStoredFiguresOfTheLastGamesMode) {
    GameDriver g = Quiet();
    engine::KeyValueStore& store = g.session().store();
    // Four daily games totalling 1000 are on record. The 90 normal games are there to show up if
    // the panel read the wrong mode, and a continuemode of 1 makes the game about to be lost a
    // daily one.
    store.SetMany({{"statdailyplayed", 4},
                   {"statdailytotal", 1000},
                   {"statdailybest", 400},
                   {"statdailylines", 3},
                   {"statdailystreak", 5},
                   {"statnormalplayed", 90},
                   {"continuemode", 1},
                   {"continueseed", static_cast<int>(tessel::DailySeed(kDay))}});
    AtGameOver(g, 1);  // a lost daily game of 120 points
    json s = TapButton(g, "gameover", "statsButton");
    ASSERT_TRUE(Has(s["panels"], "stats"));
    EXPECT_TRUE(ButtonOf(s, "gameover", "playButton").is_null()) << "the panel covers the screen";
    const tessel::StatsScript* stats = Find<tessel::StatsScript>(g);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->titleText->text(), "Daily statistics");
    // The lost game makes it 5 played and 1120 in total, so the average is 224. Its 120 points
    // leave the best at 400, and it adds neither lines nor streak. The loop below runs over the
    // panel's rows, so this table needs an entry for each of them.
    const char* expected[] = {"5", "224", "400", "3", "5"};  // 1120 over 5 games
    for (std::size_t i = 0; i < stats->values.size(); ++i)
        EXPECT_EQ(stats->values[i]->text(), expected[i]) << "row " << i + 1;
    s = TapButton(g, "stats", "closeButton");
    EXPECT_FALSE(Has(s["panels"], "stats"));
    EXPECT_FALSE(ButtonOf(s, "gameover", "playButton").is_null());

    // The automation command opens and closes the same panel.
    EXPECT_EQ(g.Do("panel stats"), "ok");
    EXPECT_TRUE(Has(g.State()["panels"], "stats"));
    EXPECT_EQ(g.Do("panel none"), "ok");
    EXPECT_FALSE(Has(g.State()["panels"], "stats"));
}

}  // namespace
