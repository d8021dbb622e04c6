// Each mode keeps its own game; the tray's colours and the best come back with a saved game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "engine/Scene.h"
#include "engine/UiText.h"
#include "game/board/PlayMode.h"
#include "game/board/SaveText.h"
#include "game/flow/ModeLabel.h"
#include "platform/store/SqliteStore.h"

namespace {

using testing_support::BoardView;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::TempStore;

constexpr int kFps = 60;

// What a player sees of a game: the cells with their colours, the score, the best, and each
// tray piece with its turns and colour.
json Seen(const json& s) {
    json tray = json::array();
    for (const auto& slot : s["tray"])
        tray.push_back(slot["state"] == "Null"
                           ? json("-")
                           : json::array({slot["type"], slot["rotateTime"], slot["color"]}));
    return {{"cells", s["board"]["cells"]},
            {"score", s["score"]},
            {"tray", tray},
            {"mode", json::array({s["mode"]["kind"], s["mode"]["seed"], s["mode"]["level"]})}};
}

json Booted(GameDriver& g) {
    g.session().store().SetInt("timeplay", 1);
    return g.Boot();
}

// The first lit piece on its first free place, `moves` times or until the game ends.
json Play(GameDriver& g, int moves) {
    for (int i = 0; i < moves; ++i) {
        const json s = g.State();
        if (s["state"] != "Ingame")
            break;
        const bool moved = DropFirstFit(g, s, 14, 40);  // the score has counted up
        if (!moved)
            break;
    }
    return g.State();
}

// Twelve frames: acted, and the button is back at rest for the next tap.
void Tap(GameDriver& g, const std::string& panel, const std::string& name) {
    testing_support::TapButton(g, panel, name, 12);
}

// Back to normal play as a player can: the command, or the Normal pill of the pause menu.
void BackToNormal(GameDriver& g, bool byPill) {
    if (byPill) {
        Tap(g, "ingame", "pauseButton");
        g.Step(30);
        Tap(g, "pause", "normalButton");
    } else {
        ASSERT_EQ(g.Do("mode normal"), "ok");
    }
    g.Step(kFps);
}

bool Fresh(const json& s) {
    return s["score"] == 0 && BoardView(s["board"]).Filled() == 0;
}

std::string ModeLine(GameDriver& g) {
    for (engine::Component* c : g.session().engine().activeScene()->components())
        if (auto* label = dynamic_cast<tessel::ModeLabel*>(c))
            return label->text ? label->text->text() : "";
    ADD_FAILURE() << "no mode label";
    return {};
}

// --- a game per mode -----------------------------------------------------------------------

TEST(KeptGames, LeavingANormalGameForAnotherModeAndComingBackRestoresIt) {
    for (const char* other : {"daily 20261223", "challenge 1"}) {
        for (bool byPill : {false, true}) {
            SCOPED_TRACE(std::string(other) + (byPill ? " / Normal pill" : " / mode normal"));
            GameDriver g({}, 6);
            Booted(g);
            const json normal = Seen(Play(g, 5));
            ASSERT_GT(normal["score"].get<int>(), 0);
            const std::string normalText = g.session().store().GetString("continuedata");

            ASSERT_EQ(g.Do(std::string("mode ") + other), "ok");
            g.Step(kFps);
            json s = g.State();
            EXPECT_TRUE(Fresh(s)) << "the other mode starts afresh";
            EXPECT_NE(s["mode"]["kind"], "normal");
            const json away = Seen(Play(g, 3));
            EXPECT_EQ(g.session().store().GetString("continuedata"), normalText)
                << "the normal game keeps its text and keys while another mode is played";
            EXPECT_EQ(g.session().store().GetInt("continue"), 1);

            BackToNormal(g, byPill);
            s = g.State();
            EXPECT_EQ(Seen(s), normal) << "the normal game comes back exactly";
            EXPECT_EQ(s["state"], "Ingame");
            EXPECT_EQ(s["panels"], json::array({"ingame"}));

            // And the other mode's game waits for it in turn.
            ASSERT_EQ(g.Do(std::string("mode ") + other), "ok");
            g.Step(kFps);
            EXPECT_EQ(Seen(g.State()), away);
        }
    }
}

// The same deal of the day or level started again from itself starts from the beginning (it
// deals the same on every start); the normal game is never thrown away by its own control.
TEST(KeptGames, StartingTheRunningModeAgain) {
    GameDriver g({}, 9);
    Booted(g);
    const json normal = Seen(Play(g, 4));
    BackToNormal(g, false);
    EXPECT_EQ(Seen(g.State()), normal);

    ASSERT_EQ(g.Do("mode challenge 1"), "ok");
    g.Step(kFps);
    Play(g, 3);
    ASSERT_EQ(g.Do("mode challenge 1"), "ok");
    g.Step(kFps);
    EXPECT_TRUE(Fresh(g.State()));
    BackToNormal(g, false);
    EXPECT_EQ(Seen(g.State()), normal);
}

// A daily game ended by the system comes back as the daily it was; the normal game set aside
// for it still waits.
TEST(KeptGames, AKilledDailyGameComesBackWithTheNormalGameStillKept) {
    TempStore store;
    json normal, daily;
    {
        GameDriver g(store.path, 4);
        Booted(g);
        normal = Seen(Play(g, 4));
        ASSERT_EQ(g.Do("mode daily 20260101"), "ok");
        g.Step(kFps);
        daily = Seen(Play(g, 3));
    }  // ended without going to the background, as a kill would
    GameDriver g(store.path, 77);
    json s = g.Boot();
    EXPECT_EQ(s["mode"]["kind"], "daily");
    EXPECT_EQ(s["mode"]["date"], 20260101);
    EXPECT_EQ(Seen(s), daily);
    EXPECT_EQ(ModeLine(g), "Daily 2026-01-01");
    BackToNormal(g, true);
    EXPECT_EQ(Seen(g.State()), normal);
}

// A daily game that ends gives up its own save only: the game-over screen's Normal button
// brings the normal game back.
TEST(KeptGames, AFinishedDailyLeavesTheNormalGameKept) {
    GameDriver g({}, 5, 360, 640, /*ads=*/false);  // no card over the game-over screen
    Booted(g);
    const json normal = Seen(Play(g, 3));
    ASSERT_EQ(g.Do("mode daily 20261223"), "ok");
    g.Step(kFps);
    json s = Play(g, 200);
    for (int i = 0; i < 20 && s["state"] != "GameOver"; ++i) {
        g.Step(30);
        s = g.State();
    }
    ASSERT_EQ(s["state"], "GameOver");
    EXPECT_EQ(g.session().store().GetInt("dailygame"), 0) << "the finished daily is not kept";
    EXPECT_EQ(g.session().store().GetInt("continue"), 1) << "the normal game is";
    Tap(g, "gameover", "normalButton");
    g.Step(2 * kFps);
    s = g.State();
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_EQ(Seen(s), normal);
}

// A kept game is a game in play for the statistics; one that gives way to another day's deal
// counts as played, once.
TEST(KeptGames, KeptGamesCountOnceInTheirModesStatistics) {
    GameDriver g({}, 8);
    Booted(g);
    ASSERT_EQ(g.Do("mode daily 20261223"), "ok");
    g.Step(kFps);
    const int dailyScore = Play(g, 3)["score"];
    ASSERT_GT(dailyScore, 0);
    BackToNormal(g, false);
    json s = g.State();
    EXPECT_EQ(s["stats"]["daily"]["played"], 1) << "kept, not finished";
    EXPECT_EQ(s["stats"]["daily"]["best"], dailyScore);
    ASSERT_EQ(g.Do("mode daily 20261224"), "ok");
    g.Step(kFps);
    s = g.State();
    EXPECT_TRUE(Fresh(s));
    EXPECT_EQ(s["stats"]["daily"]["played"], 1) << "the other day's game, given way";
    EXPECT_EQ(g.session().store().GetInt("statdailyplayed"), 1);
    Play(g, 1);
    EXPECT_EQ(g.State()["stats"]["daily"]["played"], 2) << "and today's, in play";
}

TEST(KeptGames, ADailyOfAnotherDayNamesItsOwnDay) {
    GameDriver g;
    Booted(g);
    ASSERT_EQ(g.Do("mode daily 20260101"), "ok");
    g.Step(kFps);
    EXPECT_EQ(ModeLine(g), "Daily 2026-01-01");
    ASSERT_EQ(g.Do("mode daily 20240229"), "ok");
    g.Step(kFps);
    EXPECT_EQ(ModeLine(g), "Daily 2024-02-29");
    BackToNormal(g, false);
    EXPECT_EQ(ModeLine(g), "");
}

// A store written before each mode kept its own game holds a daily game under the normal
// game's keys: it comes back as the daily, and the normal keys are left free. One that had
// ended starts a fresh normal game, as it did.
TEST(KeptGames, AnOlderStoresDailyGameComesBackAsADaily) {
    for (int flag : {1, 0}) {
        SCOPED_TRACE(flag);
        GameDriver g;
        engine::KeyValueStore& kv = g.session().store();
        kv.SetInt("timeplay", 1);
        std::string cells;
        for (int i = 0; i < 64; ++i)
            cells += i == 0 ? "3-" : "9-";
        kv.SetMany({{"continuedata", cells + "+42+O0-0++"},
                    {"continue", flag},
                    {"continuemode", 1},
                    {"continueseed", static_cast<int>(tessel::DailySeed(20261223))},
                    {"continuedeal", 1}});
        const json s = g.Boot();
        if (flag == 0) {
            EXPECT_EQ(s["mode"]["kind"], "normal");
            EXPECT_TRUE(Fresh(s));
            continue;
        }
        EXPECT_EQ(s["mode"]["kind"], "daily");
        EXPECT_EQ(s["mode"]["seed"], tessel::DailySeed(20261223));
        EXPECT_EQ(s["score"], 42);
        EXPECT_EQ(kv.GetInt("dailygame"), 1);
        EXPECT_EQ(kv.GetInt("continue"), 0) << "the daily is not also a normal game";
        BackToNormal(g, false);
        EXPECT_TRUE(Fresh(g.State())) << "no normal game was kept";
    }
}

// --- the tray's colours --------------------------------------------------------------------

TEST(TrayColors, TextReadsBackOrReadsAsNone) {
    using tessel::TrayColors;
    EXPECT_EQ(tessel::FormatTrayColors({3, std::nullopt, 0}), "3-9-0");
    struct Case {
        const char* text;
        TrayColors colors;
    };
    const Case cases[] = {
        {"3-9-0", {3, std::nullopt, 0}},
        {"8-8-8", {8, 8, 8}},
        {"", {}},
        {"3-9", {}},
        {"3-9-0-1", {}},
        {"3-x-0", {}},
        {"3--1-0", {}},
        {"+3-9-0", {}},
        {"12-4-0", {std::nullopt, 4, 0}},  // outside the palette: that slot only
        {"99999999999-4-0", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tessel::ParseTrayColors(c.text, 9), c.colors) << c.text;
    EXPECT_EQ(tessel::ParseTrayColors("5-6-7", 6), (TrayColors{5, std::nullopt, std::nullopt}));
}

TEST(TrayColors, ARestoredTrayComesBackInItsColours) {
    TempStore store;
    json left;
    {
        GameDriver g(store.path, 3);
        Booted(g);
        left = Seen(Play(g, 2));
        const json now = g.State();
        for (const auto& slot : now["tray"])
            if (slot["state"] != "Null") {
                EXPECT_GE(slot["color"].get<int>(), 0);
                EXPECT_LE(slot["color"].get<int>(), 8);
            }
    }
    // Other seeds give other colours from the rotation; the saved ones win, start after start.
    for (std::uint64_t seed : {1u, 2u, 50u}) {
        SCOPED_TRACE(seed);
        GameDriver g(store.path, seed);
        EXPECT_EQ(Seen(g.Boot()), left);
    }
}

TEST(TrayColors, AMissingOrDamagedColourKeyStillRestoresTheGame) {
    for (const char* colors : {"", "junk", "1-2"}) {
        SCOPED_TRACE(colors);
        GameDriver g;
        engine::KeyValueStore& kv = g.session().store();
        kv.SetInt("timeplay", 1);
        std::string cells;
        for (int i = 0; i < 64; ++i)
            cells += i == 9 ? "5-" : "9-";
        kv.SetMany({{"continuedata", cells + "+17+L0-1+I1-0+"}, {"continue", 1}});
        if (*colors != '\0')
            kv.SetString("continuecolors", colors);
        const json s = g.Boot();
        EXPECT_EQ(s["score"], 17);
        EXPECT_EQ(s["board"]["cells"][1][1], 5);
        EXPECT_EQ(s["tray"][0]["type"], "L0");
        EXPECT_EQ(s["tray"][1]["type"], "I1");
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(s["tray"][i]["color"].get<int>(), 0);
            EXPECT_LE(s["tray"][i]["color"].get<int>(), 8);
        }
    }
}

// --- the best with the per-move save -------------------------------------------------------

// Row 0 full but for its first cell; a single block there clears it for 11 points, and the
// count-up runs on for about a second after the drop.
TEST(SavedBest, AGameEndedWhileTheScoreCountsUpNeverComesBackAboveTheBest) {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r == 0 && c > 0) ? "4-" : "9-";
    const std::string text = cells + "+6+O0-0+I3-0+I3-0";
    const int seed = static_cast<int>(tessel::DailySeed(20261223));
    struct Case {
        const char* mode;
        const char* bestKey;
        std::vector<engine::KeyValue> save;
    };
    const Case cases[] = {
        {"normal", "best", {{"continuedata", text}, {"continue", 1}}},
        {"daily",
         "dailybest",
         {{"dailygamedata", text},
          {"dailygame", 1},
          {"dailygameseed", seed},
          {"dailygamedate", 20261223},
          {"playmode", 1}}},
    };
    for (const Case& c : cases) {
        const std::string bestKey =
            c.bestKey + std::string(c.mode == std::string("daily") ? std::to_string(seed) : "");
        for (int framesAfterDrop : {2, 10, 30}) {
            SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(framesAfterDrop));
            TempStore store;
            {
                GameDriver g(store.path);
                engine::KeyValueStore& kv = g.session().store();
                kv.SetInt("timeplay", 1);
                kv.SetInt(bestKey, 13);
                kv.SetMany(c.save);
                const json s = g.Boot();
                ASSERT_EQ(s["mode"]["kind"], c.mode);
                ASSERT_EQ(s["score"], 6);
                g.Drop(0, {0, 0});
                g.Step(framesAfterDrop);
                ASSERT_EQ(g.State()["score"], 17);
            }  // killed mid count-up
            EXPECT_EQ(platform::SqliteStore(store.path).GetInt(bestKey), 17);
            GameDriver g(store.path);
            const json s = g.Boot();
            EXPECT_EQ(s["score"], 17);
            EXPECT_EQ(s["best"], 17);
            EXPECT_EQ(s["bestShown"], "17");
        }
    }
}

// A best above the score stays as it is.
TEST(SavedBest, AHigherBestIsKept) {
    TempStore store;
    {
        GameDriver g(store.path);
        g.session().store().SetInt("best", 5000);
        Booted(g);
        ASSERT_GT(Play(g, 3)["score"].get<int>(), 0);
    }
    EXPECT_EQ(platform::SqliteStore(store.path).GetInt("best"), 5000);
}

}  // namespace
