// What each mode keeps and shows: the crown's best per mode, the statistics with the game in
// play, and a challenge passed (its notice, sound, label, result and stars).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "engine/Scene.h"
#include "engine/UiText.h"
#include "game/board/PlayMode.h"
#include "game/flow/StatsScript.h"

namespace {

using testing_support::BoardView;
using testing_support::ButtonOf;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::StepUntil;
using testing_support::TapButton;
using testing_support::TempStore;

constexpr int kDay = 20261223;
// This is the argument of the automation command; StartMode puts "mode " in front of it.
const std::string kDaily = "daily " + std::to_string(kDay);

// A day's best is stored under the seed of that day, not under its date, so two days with
// different seeds keep separate records.
std::string DailyBestKey(int day) {
    return "dailybest" + std::to_string(tessel::DailySeed(day));
}

// Row 0 full but for its first cell; the single block of slot 0 completes it for 11 points.
std::string OneLineSave(int score) {
    // Cells run from row 0 upwards, 9 standing for empty, followed by the score and the three
    // slots. The 11 points turn 139 into 150, 30 into 41 and 5990 into 6001.
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r == 0 && c > 0) ? "4-" : "9-";
    return cells + "+" + std::to_string(score) + "+O0-0+I3-0+I3-0";
}

// Every line has a gap; one block fits in the corner for 1 point, and then nothing fits.
std::string LastMoveSave(int score) {
    // The empty cells are the diagonal plus (0, 1) and (1, 0), which makes a two by two hole in
    // the corner. A block on (0, 0) completes neither row 0, still open at (0, 1), nor column 0,
    // still open at (1, 0). What remains is three cells of the corner and single gaps, too little
    // for the other two pieces.
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r == c || (r == 0 && c == 1) || (r == 1 && c == 0)) ? "9-" : "2-";
    return cells + "+" + std::to_string(score) + "+O0-0+O2-0+O2-0";
}

// Writes a kept challenge game into the store, and has to run before Boot, which restores it. The
// seed must be the level's own, so it is worked out here and not left to the caller.
void SeedChallenge(engine::KeyValueStore& store, int level, const std::string& save) {
    store.SetInt("timeplay", 1);
    store.SetMany({{"continuedata", save},
                   {"continue", 1},
                   {"continuemode", 2},
                   {"continuelevel", level},
                   {"continueseed", static_cast<int>(tessel::ChallengeSeed(level))}});
}

// Gives a null json when the level is not in the list.
json LevelOf(const json& s, int index) {
    for (const json& l : s["levels"])
        if (l["index"] == index)
            return l;
    return nullptr;
}

// The first lit piece on its first free place; the count-up is let run out. False when
// nothing fits.
bool PlayOne(GameDriver& g) {
    // Tests wrap this call in ASSERT_TRUE, so that none goes on to compare scores after a move
    // that never happened.
    return DropFirstFit(g, g.State(), 14, 150);
}

json StartMode(GameDriver& g, const std::string& mode) {
    // EXPECT is used because a fatal ASSERT can stand only in a function returning void, and this
    // one returns the new state.
    EXPECT_EQ(g.Do("mode " + mode), "ok") << mode;
    g.Step(60);
    return g.State();
}

// The best is checked twice, as the game's number and as the text on the crown, so a label that
// was not refreshed fails even when the number is right.
void ExpectCrown(const json& s, int best, const std::string& when) {
    EXPECT_EQ(s["best"], best) << when;
    EXPECT_EQ(s["bestShown"], std::to_string(best)) << when;
}

// --- the crown ------------------------------------------------------------------------------

TEST(ModeCrown, ShowsAndKeepsTheBestOfTheModeBeingPlayed) {
    GameDriver g;
    engine::KeyValueStore& store = g.session().store();
    store.SetInt("timeplay", 1);
    // Only the normal game and level 2 have a record to begin with. The day and level 1 have no
    // key yet, and must show 0 rather than the 136 of the game before.
    store.SetInt("best", 136);
    store.SetInt("levelbest2", 90);
    ExpectCrown(g.Boot(), 136, "a normal game");

    json s = StartMode(g, kDaily);
    ExpectCrown(s, 0, "a day never played");
    ASSERT_TRUE(PlayOne(g));
    s = g.State();
    const int dayScore = s["score"];
    ASSERT_GT(dayScore, 0);
    ExpectCrown(s, dayScore, "the day's best follows the day's score");
    // The record is in the store right after the move, while the game is still going on, so it
    // does not wait for the game to end.
    EXPECT_EQ(store.GetInt(DailyBestKey(kDay)), dayScore);
    EXPECT_EQ(store.GetInt("best"), 136) << "the normal best is not the day's";

    ExpectCrown(StartMode(g, "challenge 1"), 0, "a level never played");
    ASSERT_TRUE(PlayOne(g));
    const int levelScore = g.State()["score"];
    EXPECT_EQ(store.GetInt("levelbest1"), levelScore);
    EXPECT_EQ(store.GetInt(DailyBestKey(kDay)), dayScore) << "nor is the level's";

    store.SetInt("maxlevel", 2);
    // From here each switch must load the record of the mode it enters: 90 as stored before the
    // boot, the day's score from earlier in this test, 0 for a day under another key, then 136
    // again.
    ExpectCrown(StartMode(g, "challenge 2"), 90, "the level's own best");
    ExpectCrown(StartMode(g, kDaily), dayScore, "the same day again");
    ExpectCrown(StartMode(g, "daily 20261224"), 0, "another day");
    ExpectCrown(StartMode(g, "normal"), 136, "back to the normal game");
    EXPECT_EQ(store.GetInt("best"), 136);
}

TEST(ModeCrown, ARestoredGameShowsTheBestOfItsMode) {
    struct Case {
        int kind;  // as stored: 1 daily, 2 challenge
        int crown;
    };
    // The records 77, 55 and 500 all differ, so the number on the crown tells which key was read.
    for (const Case c : {Case{1, 77}, Case{2, 55}}) {
        SCOPED_TRACE("mode " + std::to_string(c.kind));
        GameDriver g;
        engine::KeyValueStore& store = g.session().store();
        // Both kinds store the same level and differ in continuemode and the seed, which has to
        // fit the kind.
        store.SetMany({{"timeplay", 1},
                       {"best", 500},
                       {DailyBestKey(kDay), 77},
                       {"levelbest1", 55},
                       {"continuedata", OneLineSave(30)},
                       {"continue", 1},
                       {"continuemode", c.kind},
                       {"continuelevel", 1},
                       {"continueseed", static_cast<int>(c.kind == 1 ? tessel::DailySeed(kDay)
                                                                     : tessel::ChallengeSeed(1))}});
        json s = g.Boot();
        ASSERT_EQ(s["score"], 30);
        ExpectCrown(s, c.crown, "restored");
        g.Drop(0, {0, 0});  // 41
        g.Step(120);
        // The move brings 30 to 41, below both 77 and 55, so the crown must stay where it was and
        // not follow the score.
        ExpectCrown(g.State(), std::max(c.crown, 41), "after a move");
        EXPECT_EQ(store.GetInt("best"), 500);
    }
}

// --- statistics -----------------------------------------------------------------------------

const tessel::StatsScript* StatsPanel(GameDriver& g) {
    // Null means that the scene has no such component; the caller checks this before reading
    // values.
    for (engine::Component* c : g.session().engine().activeScene()->components())
        if (const auto* found = dynamic_cast<const tessel::StatsScript*>(c))
            return found;
    return nullptr;
}

// A game counts as played from its first move, and once only, however often it is left and
// resumed. The test follows one normal game and one daily game through switches and a restart,
// comparing the count with what the crown shows at each stage.
TEST(ModeStatistics, CountTheGameInPlayAndTheNormalBestIsTheCrowns) {
    GameDriver g({}, 11, 360, 640, /*ads=*/false);
    g.session().store().SetInt("timeplay", 1);
    g.Boot();
    ASSERT_TRUE(PlayOne(g));
    ASSERT_TRUE(PlayOne(g));
    json s = g.State();
    const int first = s["score"];
    // This points into s, so it may be used only until s is assigned again further down.
    const json* normal = &s["stats"]["normal"];
    EXPECT_EQ((*normal)["played"], 1) << "the first game, still in play";
    EXPECT_EQ((*normal)["best"], s["best"]) << "the crown's best";
    EXPECT_EQ((*normal)["best"], first);
    // With a single game played, the average is simply that game's score.
    EXPECT_DOUBLE_EQ((*normal)["average"].get<double>(), first);

    // The panel reads the same figures.
    ASSERT_EQ(g.Do("panel stats"), "ok");
    const tessel::StatsScript* panel = StatsPanel(g);
    ASSERT_NE(panel, nullptr);
    // The rows start with games played, average and best, so index 0 is the count and index 2 the
    // best.
    EXPECT_EQ(panel->values[0]->text(), "1");
    EXPECT_EQ(panel->values[2]->text(), std::to_string(first));
    ASSERT_EQ(g.Do("panel none"), "ok");

    // Left for a daily game: kept, it counts once, as played.
    s = StartMode(g, kDaily);
    EXPECT_EQ(s["stats"]["normal"]["played"], 1);
    EXPECT_EQ(s["stats"]["normal"]["best"], first);
    // The switch alone does not count. The same figure becomes 1 below, after the first piece is
    // placed.
    EXPECT_EQ(s["stats"]["daily"]["played"], 0) << "a daily game without a move";
    ASSERT_TRUE(PlayOne(g));
    s = g.State();
    const int daily = s["score"];
    EXPECT_EQ(s["stats"]["daily"]["played"], 1);
    EXPECT_EQ(s["stats"]["daily"]["best"], daily);
    EXPECT_EQ(s["stats"]["daily"]["best"], s["best"]) << "the crown shows the day's best";
    EXPECT_EQ(s["stats"]["normal"]["played"], 1);

    // Back to the kept normal game, still the same one; then given up by a restart from the
    // pause menu.
    s = StartMode(g, "normal");
    // The score from before the switch proves that the kept game was resumed; a new one would
    // start at 0.
    EXPECT_EQ(s["score"], first);
    EXPECT_EQ(s["stats"]["daily"]["played"], 1) << "the daily kept in turn";
    EXPECT_EQ(s["stats"]["normal"]["best"], s["best"]);
    ASSERT_TRUE(PlayOne(g));
    s = g.State();
    EXPECT_EQ(s["stats"]["normal"]["played"], 1);
    EXPECT_EQ(s["stats"]["normal"]["best"], s["best"]);
    TapButton(g, "ingame", "pauseButton", 40);
    s = TapButton(g, "pause", "restartButton", 120);
    ASSERT_EQ(s["state"], "Ingame");
    ASSERT_EQ(s["score"], 0);
    // The game given up stays in the count, while the new one has no move yet and adds nothing.
    // The next piece placed brings the count to 2.
    EXPECT_EQ(s["stats"]["normal"]["played"], 1) << "the restarted game counted once";
    ASSERT_TRUE(PlayOne(g));
    s = g.State();
    EXPECT_EQ(s["stats"]["normal"]["played"], 2);
    EXPECT_EQ(s["stats"]["normal"]["best"], s["best"]);
}

TEST(ModeStatistics, AGameThatEndsCountsOnceAndStaysCountedAfterARestart) {
    // The store is declared outside the block because both drivers use its path. The first driver
    // is destroyed at the closing brace, before the second one opens the same data.
    TempStore store;
    {
        GameDriver g(store.path);
        g.session().store().SetMany(
            {{"timeplay", 1}, {"continuedata", LastMoveSave(100)}, {"continue", 1}});
        json s = g.Boot();
        // No move has been made in this run, yet the restored game, with its 100 points, counts
        // already.
        EXPECT_EQ(s["stats"]["normal"]["played"], 1) << "the restored game, in play";
        EXPECT_EQ(s["stats"]["normal"]["best"], 100);
        g.Drop(0, {0, 0});
        s = StepUntil(g, [](const json& st) { return st["state"] == "GameOver"; });
        EXPECT_EQ(s["stats"]["normal"]["played"], 1);
        // The last move is worth 1 point, so the finished game ends on 101, which becomes the
        // best.
        EXPECT_EQ(s["stats"]["normal"]["best"], 101);
        EXPECT_EQ(s["stats"]["normal"]["best"], s["best"]);
        // From the game-over screen to a daily game: the finished game is not counted again.
        s = StartMode(g, kDaily);
        EXPECT_EQ(s["stats"]["normal"]["played"], 1);
    }
    GameDriver g(store.path);
    const json s = g.Boot();
    // After the restart the figures can come only from the store, so the finished game must have
    // been written there, and once.
    EXPECT_EQ(s["stats"]["normal"]["played"], 1);
    EXPECT_EQ(s["stats"]["normal"]["best"], 101);
}

// --- a challenge passed ---------------------------------------------------------------------

TEST(ChallengePassed, TheTargetReachedIsToldOnceWithASoundAndTheLabelMarksIt) {
    GameDriver g;
    // 139 + 11 is exactly 150, which shows that meeting the target is enough and that it need not
    // be exceeded.
    SeedChallenge(g.session().store(), 1, OneLineSave(139));
    json s = g.Boot();
    EXPECT_EQ(s["mode"]["label"], "Challenge 1 \u00b7 target 150");
    EXPECT_FALSE(s["mode"]["passed"]);
    // Taking the sounds also empties the list, so nothing heard during the boot gets into the
    // count after the drop.
    g.TakeSounds();
    g.Drop(0, {0, 0});  // 150: the target
    g.Step(2);
    s = g.State();
    EXPECT_EQ(s["notice"], "Target reached \u00b7 level 2 open");
    EXPECT_TRUE(s["mode"]["passed"]);
    EXPECT_EQ(s["mode"]["label"], "Challenge 1 \u00b7 target 150 \u00b7 passed");
    std::vector<std::string> sounds = g.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SounReady"), 1);

    // Further points past the target say nothing more.
    g.Step(200);
    // The first notice has to be gone before the next move, or its old text could be taken for a
    // second announcement.
    ASSERT_EQ(g.State()["notice"], "");
    ASSERT_TRUE(PlayOne(g));
    s = g.State();
    EXPECT_EQ(s["notice"], "");
    sounds = g.TakeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SounReady"), 0);
    // The notice is passing, but the mark on the label stays for the rest of this game.
    EXPECT_EQ(s["mode"]["label"], "Challenge 1 \u00b7 target 150 \u00b7 passed");

    // A fresh game of the level starts unpassed.
    s = StartMode(g, "challenge 1");
    EXPECT_FALSE(s["mode"]["passed"]);
    EXPECT_EQ(s["mode"]["label"], "Challenge 1 \u00b7 target 150");
}

TEST(ChallengePassed, TheLastLevelHasNoNextToOpen) {
    GameDriver g;
    g.session().store().SetInt("maxlevel", 20);
    SeedChallenge(g.session().store(), 20, OneLineSave(5990));
    // The move takes 5990 to 6001, past the target of 6000. There is no level 21 to open, so the
    // notice ends differently.
    json s = g.Boot();
    ASSERT_EQ(s["mode"]["level"], 20);
    ASSERT_EQ(s["mode"]["target"], 6000);
    g.Drop(0, {0, 0});
    g.Step(2);
    EXPECT_EQ(g.State()["notice"], "Target reached \u00b7 every level done");
}

TEST(ChallengePassed, TheGameOverScreenSaysPassedOrNotWithTheStarsEarned) {
    struct Case {
        int mode;   // 0 normal, 2 challenge 1 (target 150)
        int score;  // before the last move, which adds 1
        bool passed;
        int stars;
        std::string result;
    };
    // The last move adds 1, so the passing cases start one point short of a threshold: 150 is the
    // target, 225 one and a half times it and 300 twice it, for one, two and three stars. Landing
    // exactly on a threshold earns the star. The normal game also ends on 300 and must earn
    // nothing.
    const Case cases[] = {{2, 100, false, 0, "Level 1 not passed"},
                          {2, 149, true, 1, "Level 1 passed"},
                          {2, 224, true, 2, "Level 1 passed"},
                          {2, 299, true, 3, "Level 1 passed"},
                          {0, 299, false, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " score " + std::to_string(c.score));
        GameDriver g;
        if (c.mode == 2)
            SeedChallenge(g.session().store(), 1, LastMoveSave(c.score));
        else
            g.session().store().SetMany(
                {{"timeplay", 1}, {"continuedata", LastMoveSave(c.score)}, {"continue", 1}});
        g.Boot();
        g.Drop(0, {0, 0});
        const json s = StepUntil(g, [](const json& st) { return st["state"] == "GameOver"; });
        EXPECT_EQ(s["gameOver"]["passed"], c.passed);
        EXPECT_EQ(s["gameOver"]["stars"], c.stars);
        EXPECT_EQ(s["score"], c.score + 1);
        // What the screen shows: the result line and the lit stars, in challenges only.
        const engine::Node* panel =
            g.session().engine().activeScene()->root().Find("Canvas")->Find("GameOver");
        ASSERT_NE(panel, nullptr);
        const engine::Node* result = panel->Find("Panel")->Find("Result");
        const engine::Node* stars = panel->Find("Panel")->Find("ScorePane")->Find("Stars");
        ASSERT_TRUE(result && stars);
        EXPECT_EQ(result->activeInHierarchy(), c.mode == 2);
        EXPECT_EQ(stars->activeInHierarchy(), c.mode == 2);
        // The title and the result line take turns: a normal game shows the title, a challenge the
        // result in its place.
        EXPECT_EQ(panel->Find("Panel")->Find("Title")->activeInHierarchy(), c.mode != 2);
        if (c.mode != 2)
            continue;
        EXPECT_EQ(result->GetComponent<engine::UiText>()->text(), c.result);
        // Each lit star adds 1, as true converts to 1. A node is active in the hierarchy only if
        // its parents are too, so this counts what is really on the screen.
        int lit = 0;
        for (int i = 1; i <= 3; ++i)
            lit += stars->Find("Star" + std::to_string(i))->Find("Lit")->activeInHierarchy();
        EXPECT_EQ(lit, c.stars);
    }
}

// The list is read once in the session that won the level and once in a new session that knows
// only the store. The two must agree, so a win may not leave the list out of date until the next
// start.
TEST(ChallengePassed, ALevelWonInPlayLooksAsItDoesAfterARestart) {
    TempStore store;
    json inPlay;
    {
        GameDriver g(store.path);
        SeedChallenge(g.session().store(), 1, OneLineSave(139));
        g.Boot();
        // The list seen first, level 1 its newest and starless.
        ASSERT_EQ(g.Do("panel levels"), "ok");
        g.Step(2);
        ASSERT_EQ(LevelOf(g.State(), 1)["starPlaces"], 0);
        ASSERT_EQ(g.Do("panel none"), "ok");
        g.Drop(0, {0, 0});  // 150: one star
        g.Step(30);
        ASSERT_EQ(g.Do("panel levels"), "ok");
        g.Step(2);
        // The rows are copied to a variable outside the block, since the driver they come from is
        // gone by the time of the comparison.
        inPlay = g.State()["levels"];
    }
    GameDriver g(store.path);
    g.Boot();
    ASSERT_EQ(g.Do("panel levels"), "ok");
    g.Step(2);
    const json afterRestart = g.State()["levels"];
    // LevelOf expects a whole state, so the bare list is wrapped in an object with a "levels" key.
    // Level 1 is compared first, which makes a failure there easier to read than one in the full
    // list at the end.
    EXPECT_EQ(LevelOf({{"levels", inPlay}}, 1), LevelOf({{"levels", afterRestart}}, 1));
    EXPECT_EQ(LevelOf({{"levels", inPlay}}, 1)["stars"], 1);
    // The level had no star places before it was won. One star earned brings out all three places,
    // the missing two shown dark.
    EXPECT_EQ(LevelOf({{"levels", inPlay}}, 1)["starPlaces"], 3) << "one gold, two dark";
    EXPECT_EQ(inPlay, afterRestart);
}

}  // namespace
