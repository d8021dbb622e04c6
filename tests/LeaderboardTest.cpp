// The daily leaderboard from the game's side, on the headless clock with a scripted server:
// what is sent after a game over, what waits in the store, the name, the game-over line and
// the day's board.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/CommandLine.h"
#include "engine/Network.h"
#include "game/board/PlayMode.h"
#include "game/flow/GameMode.h"
#include "game/flow/Leaderboard.h"
#include "game/flow/PlayerName.h"
#include "game/flow/RunQueue.h"
#include "game/rules/Run.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/net/ServerAddress.h"

namespace {

using engine::NetAnswer;
using engine::NetRequest;
using nlohmann::json;
using platform::ScriptedNetwork;
using testing_support::ButtonOf;
using testing_support::GameDriver;
using testing_support::Has;
using testing_support::LostSave;
using testing_support::StepUntil;
using testing_support::TapButton;
using testing_support::TempStore;

// The date is written as year, month and day in one number. The name test also uses kDay - 1,
// which is a real date only because this one isn't the first of a month.
constexpr int kDay = 20261223;
// Long and unlike other text in the state, so finding it in the dumped state can only mean that
// the token leaked there.
constexpr const char* kToken = "tok3n-Secret-0123456789abcdef";
// Matches what FakeServer answers: rank 12 of 340 with percentile 4. \xC2\xB7 is the middle dot in
// UTF-8, and the space after it ends the hex escape, which would otherwise take in further hex
// digits.
constexpr const char* kRankLine = "#12 of 340 today \xC2\xB7 top 4 %";

// Gives the run as JSON text with an empty move list, which RunQueue takes as well formed: it
// wants a mode, a version and an array of moves. The scripted server replays nothing, so moves and
// score need not agree.
std::string RunOf(const char* mode, int dayOrLevel, std::uint32_t seed, int score) {
    json run = {
        {"version", 1}, {"mode", mode}, {"seed", seed}, {"moves", json::array()}, {"score", score}};
    // A daily names its day and a challenge its level. The mode is wrapped in a string so that the
    // characters are compared and not two pointers.
    run[std::string(mode) == "daily" ? "day" : "level"] = dayOrLevel;
    return run.dump();
}

// A daily of `day` kept as a game in which nothing fits: it ends as soon as the game starts.
void KeepLostDaily(engine::KeyValueStore& kv, int day = kDay) {
    // One seed goes both into the save's own key and into the run, so the two describe the same
    // deal. The store takes an int, hence the cast there.
    const auto seed = tessel::DailySeed(day);
    // Must be written before the game boots, since the save is read at the start. timeplay gets
    // past the tutorial, and playmode 1 makes the start resume the daily and not the normal game.
    kv.SetMany({{"timeplay", 1},
                {"dailygamedata", LostSave()},
                {"dailygame", 1},
                {"dailygameseed", static_cast<int>(seed)},
                {"dailygamedate", day},
                {"dailygamerun", RunOf("daily", day, seed, 120)},
                {"playmode", 1}});
}

// The challenge twin of KeepLostDaily: the same save under the challenge's own keys, with a level
// in place of the date and playmode 2.
void KeepLostChallenge(engine::KeyValueStore& kv, int level = 1) {
    const auto seed = tessel::ChallengeSeed(level);
    kv.SetMany({{"timeplay", 1},
                {"challengegamedata", LostSave()},
                {"challengegame", 1},
                {"challengegameseed", static_cast<int>(seed)},
                {"challengegamelevel", level},
                {"challengegamerun", RunOf("challenge", level, seed, 120)},
                {"playmode", 2}});
}

// The leaderboard as a test wants it: players get an id and the token, runs with that token
// are ranked 12th of 340, the day's board has ten rows; `runAnswer` overrides the runs' answer.
struct FakeServer {
    std::optional<NetAnswer> runAnswer;
    // Numbers the ids, so the first player to register is p1, the id that later checks look for in
    // the run's body and the board's query.
    int registered = 0;

    // The two POST routes are matched exactly, the board by its beginning, because its path goes
    // on with the day and a query. What fits none of them gets the 404 at the end.
    NetAnswer operator()(const NetRequest& r) {
        if (r.method == "POST" && r.path == "/api/players") {
            ++registered;
            return {201, json{{"id", "p" + std::to_string(registered)}, {"token", kToken}}.dump()};
        }
        if (r.method == "POST" && r.path == "/api/runs") {
            // Checked before runAnswer, so a stale token gets 401 even when a test has set another
            // answer. The game has to register again to get past it.
            if (r.token != kToken)
                return {401, R"({"error":"unknown player"})"};
            if (runAnswer)
                return *runAnswer;
            // The score is echoed from the run that was sent, while rank, count and percentile are
            // fixed, so tests can compare them with constants.
            const json body = json::parse(r.body);
            return {
                201,
                json{{"score", body["run"]["score"]}, {"rank", 12}, {"of", 340}, {"percentile", 4}}
                    .dump()};
        }
        if (r.method == "GET" && r.path.starts_with("/api/boards/daily/")) {
            json top = json::array();
            // Scores fall from 999 for rank 1 to 990 for rank 10.
            for (int i = 1; i <= 10; ++i)
                top.push_back(
                    {{"rank", i}, {"name", "Player " + std::to_string(i)}, {"score", 1000 - i}});
            // The player's rank of 12 lies outside the ten rows, so the game can show it only as a
            // separate own row.
            return {200, json{{"count", 340},
                              {"top", top},
                              {"player", {{"rank", 12}, {"score", 120}, {"percentile", 4}}}}
                             .dump()};
        }
        return {404, R"({"error":"not found"})"};
    }
};

// A game on the headless clock whose way to the leaderboard is a scripted one it owns.
struct Game {
    // Not owning: the driver takes over the network, so this pointer is good only as long as g
    // lives.
    ScriptedNetwork* net = nullptr;
    std::unique_ptr<GameDriver> g;

    explicit Game(const std::string& storePath = {}, bool online = true) {
        auto network = std::make_unique<ScriptedNetwork>();
        // Taken before the move below, which leaves `network` empty.
        net = network.get();
        // Set before the driver exists, so requests made during boot are already answered. Offline
        // it stays unset, and requests are recorded but get no answer.
        if (online)
            net->respond = FakeServer{};
        g = std::make_unique<GameDriver>(storePath, 11, 360, 640, /*ads=*/false,
                                         std::move(network));
    }
    engine::KeyValueStore& store() { return g->session().store(); }
    // The game-over screen up and taking taps.
    json Over() {
        // The state alone is not enough: the button is null while it is absent or covered, and a
        // tap would then miss. Boots the kept game on the way, so the store has to be filled
        // before this is called.
        return StepUntil(*g, [](const json& s) {
            return s["state"] == "GameOver" && !ButtonOf(s, "gameover", "playButton").is_null();
        });
    }
    json State() { return g->State(); }
    std::vector<NetRequest> Sent(const std::string& path) const {
        std::vector<NetRequest> out;
        // Compares the path up to its query, so "/api/boards/daily/20261223?player=p1" is found as
        // "/api/boards/daily/20261223". Without a '?', find gives npos and substr keeps the whole
        // path. Requests stay in the order they were sent.
        for (const NetRequest& r : net->sent())
            if (r.path.substr(0, r.path.find('?')) == path)
                out.push_back(r);
        return out;
    }
};

// --- values -------------------------------------------------------------------------------

TEST(PlayerName, KeepsTheRuleAfterTrimming) {
    struct Case {
        const char* typed;
        std::optional<std::string> kept;
    };
    // The limit of 16 counts after trimming: 16 characters with two blanks on each side are kept,
    // 17 are refused. Blanks alone trim to nothing and are refused too. Letters are ASCII only, so
    // the two-byte letter in the Zo case fails.
    const Case cases[] = {
        {"Ada", "Ada"},
        {"  Ada Lovelace  ", "Ada Lovelace"},
        {"x_y-z 09", "x_y-z 09"},
        {"1234567890123456", "1234567890123456"},
        {"  1234567890123456  ", "1234567890123456"},
        {"12345678901234567", std::nullopt},
        {"", std::nullopt},
        {"    ", std::nullopt},
        {"Ada!", std::nullopt},
        {"A\tB", std::nullopt},
        {"Zo\xC3\xAB", std::nullopt},
        {"a'; DROP", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tessel::CleanName(c.typed), c.kept) << '"' << c.typed << '"';
}

TEST(ServerAddress, OnlyHttpOrHttpsWithAHost) {
    struct Case {
        const char* url;
        const char* base;  // nullptr: refused
        const char* prefix;
    };
    // A path keeps its leading slash and loses the trailing one, so "/tessel/" becomes "/tessel"
    // and a bare "/" becomes empty. Ports 0 and 65536 sit just outside the valid range. User info,
    // a query, blanks and line breaks refuse the whole address.
    const Case cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080", ""},
        {"https://example.org/", "https://example.org", ""},
        {"https://example.org/tessel/", "https://example.org", "/tessel"},
        {"http://localhost", "http://localhost", ""},
        {"ftp://example.org", nullptr, ""},
        {"example.org", nullptr, ""},
        {"http://", nullptr, ""},
        {"http://:80", nullptr, ""},
        {"http://host:0", nullptr, ""},
        {"http://host:65536", nullptr, ""},
        {"http://user:pw@host", nullptr, ""},
        {"http://host/a?b=c", nullptr, ""},
        {"http://host/a b", nullptr, ""},
        {"http://host\r\nX: y", nullptr, ""},
    };
    for (const Case& c : cases) {
        const auto a = platform::ParseServerAddress(c.url);
        if (!c.base) {
            EXPECT_FALSE(a) << c.url;
            continue;
        }
        // ASSERT and not EXPECT: it leaves the test before an empty result is dereferenced below.
        ASSERT_TRUE(a) << c.url;
        EXPECT_EQ(a->schemeHostPort, c.base);
        EXPECT_EQ(a->prefix, c.prefix);
    }
}

TEST(RunQueue, ReadsDefensivelyAndKeepsTheNewest) {
    const std::string daily = RunOf("daily", kDay, 7, 40);
    const std::string challenge = RunOf("challenge", 3, 9, 80);
    struct Case {
        std::string text;
        std::size_t size;
    };
    // Text that is not one whole JSON array gives an empty queue, even when a good run stands in
    // it, as with the missing bracket. Inside a valid array each item is judged alone: the
    // normal-mode run is dropped and its two neighbours stay.
    const Case cases[] = {
        {"", 0},
        {"garbage", 0},
        {"{}", 0},
        {"[" + daily, 0},
        {"[1, \"x\", null, {}]", 0},
        {"[" + daily + "," + challenge + "]", 2},
        {"[" + daily + R"(, {"mode":"normal","version":1,"moves":[]}, )" + challenge + "]", 2},
        {R"([{"mode":"daily","version":1,"moves":{}}])", 0},
        {R"([{"mode":"daily","moves":[]}])", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tessel::RunQueue::Parse(c.text).Size(), c.size) << c.text;

    tessel::RunQueue q = tessel::RunQueue::Parse("[" + daily + "," + challenge + "]");
    EXPECT_EQ(tessel::RunQueue::Parse(q.Text()).Text(), q.Text());
    EXPECT_EQ(q.Front(), json::parse(daily).dump());
    // The queue already holds two runs, so adding kMaxRuns more overflows it by two. Those two
    // leave from the front, which makes the run with score 0, the first one added here, the new
    // front.
    for (std::size_t i = 0; i < tessel::RunQueue::kMaxRuns; ++i)
        ASSERT_TRUE(q.Add(RunOf("daily", kDay, 7, static_cast<int>(i))));
    EXPECT_EQ(q.Size(), tessel::RunQueue::kMaxRuns);
    EXPECT_EQ(json::parse(q.Front())["score"], 0) << "the two oldest went";
    EXPECT_FALSE(q.Add("not a run"));
}

TEST(Leaderboard, AnswersAreReadDefensively) {
    // A rank has to lie between 1 and the number of players, and numbers have to be numbers: rank
    // 0, rank 4 of 3 and a score given as text are each refused whole.
    EXPECT_FALSE(tessel::ParseRankAnswer(""));
    EXPECT_FALSE(tessel::ParseRankAnswer(R"({"score":1,"rank":0,"of":3,"percentile":1})"));
    EXPECT_FALSE(tessel::ParseRankAnswer(R"({"score":1,"rank":4,"of":3,"percentile":1})"));
    EXPECT_FALSE(tessel::ParseRankAnswer(R"({"score":"1","rank":1,"of":3,"percentile":1})"));
    const auto ok = tessel::ParseRankAnswer(R"({"score":10,"rank":2,"of":3,"percentile":50.5})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->rank, 2);
    EXPECT_EQ(ok->of, 3);
    EXPECT_DOUBLE_EQ(ok->percentile, 50.5);

    EXPECT_FALSE(tessel::ParseBoardAnswer(R"({"count":1,"top":[{"rank":"x"}]})"));
    // The JSON escape is a control character. It is taken out first and the rest cut to 16, which
    // ends the name in "na". A null player is no error: the board is read without an own row.
    const auto board = tessel::ParseBoardAnswer(
        R"({"count":2,"top":[{"rank":1,"name":"A\u0007bc very long name here","score":5}],"player":null})");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->top.at(0).name, "Abc very long na") << "printable, at most 16";
    EXPECT_FALSE(board->player);

    // The share is rounded up: 12 of 340 is 3.53 % and gives 4, 1 of 340 gives 1 and not 0, while
    // 17 of 340 is exactly 5 and stays 5.
    const std::pair<std::pair<int, int>, int> tops[] = {
        {{1, 340}, 1}, {{12, 340}, 4}, {{17, 340}, 5}, {{340, 340}, 100}, {{1, 1}, 100}};
    for (const auto& [at, top] : tops)
        EXPECT_EQ(tessel::TopPercent(at.first, at.second), top) << at.first << "/" << at.second;
}

// --- the game ------------------------------------------------------------------------------

// A daily that ends goes to the server as the game kept it, with the player's token; the
// answer is the line under the score and the state's `last`; the token is shown nowhere.
TEST(Leaderboard, ADailyGameOverSendsItsRunAndShowsTheRank) {
    Game game;
    // With a name in the store the game registers by itself at the game over, and no name panel
    // gets in the way.
    game.store().SetString("playername", "Ada");
    KeepLostDaily(game.store());
    const json s = game.Over();

    ASSERT_EQ(game.Sent("/api/players").size(), 1u);
    EXPECT_EQ(json::parse(game.Sent("/api/players")[0].body), json({{"name", "Ada"}}));
    const auto runs = game.Sent("/api/runs");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].token, kToken);
    const json body = json::parse(runs[0].body);
    EXPECT_EQ(body["player"], "p1");
    // The run is read from the live game and compared as parsed JSON, so the order of the keys
    // doesn't matter. The pointer and the run are checked first because both are dereferenced
    // below.
    const tessel::GameMode* mode = tessel::GameMode::Main();
    ASSERT_TRUE(mode && mode->run());
    EXPECT_EQ(body["run"], json::parse(tessel::rules::FormatRun(*mode->run())));
    EXPECT_EQ(body["run"]["day"], kDay);

    EXPECT_EQ(s["leaderboard"]["pending"], 0);
    EXPECT_EQ(s["leaderboard"]["last"], json({{"rank", 12}, {"of", 340}, {"percentile", 4}}));
    EXPECT_EQ(s["leaderboard"]["server"], "http://127.0.0.1:9");
    EXPECT_EQ(s["gameOver"]["leaderboard"], kRankLine);
    EXPECT_FALSE(ButtonOf(s, "gameover", "todayButton").is_null());
    EXPECT_EQ(s.dump().find(kToken), std::string::npos) << "the token never shows";
    EXPECT_EQ(game.store().GetString("playertoken"), kToken);
    // An emptied queue is stored as an empty array; the key is not cleared.
    EXPECT_EQ(game.store().GetString("pendingruns"), "[]");
}

// The line under a daily's score for each way the server can answer, and whether the run
// stays to be sent again.
TEST(Leaderboard, TheGameOverLineForEachAnswer) {
    struct Case {
        const char* what;
        std::optional<NetAnswer> answer;  // nullopt: the run is ranked
        const char* line;
        int pending;
    };
    // 400, 413 and 422 judge the run itself, so it is dropped. 429, 503, 404 and status 0 say
    // nothing about the run, so it is kept. A 201 means the server has it: even with an unreadable
    // body it is not sent again, and there is just no rank to show.
    const Case cases[] = {
        {"ranked", std::nullopt, kRankLine, 0},
        {"replay refused", NetAnswer{422, R"({"error":"bad move","move":3})"}, "Not counted", 0},
        {"malformed", NetAnswer{400, R"({"error":"bad json"})"}, "Not counted", 0},
        {"too large", NetAnswer{413, R"({"error":"too large"})"}, "Not counted", 0},
        {"too many", NetAnswer{429, R"({"error":"slow down"})"}, "Not sent yet", 1},
        {"server down", NetAnswer{503, R"({"error":"no redis"})"}, "Not sent yet", 1},
        {"no network", NetAnswer{0, ""}, "Not sent yet", 1},
        {"not the leaderboard", NetAnswer{404, "<html>"}, "Not sent yet", 1},
        {"accepted, answer unreadable", NetAnswer{201, "{"}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        FakeServer server;
        server.runAnswer = c.answer;
        // Replaces the server set by the constructor. This has to happen before Over(), during
        // which the run is sent.
        game.net->respond = server;
        game.store().SetString("playername", "Ada");
        KeepLostDaily(game.store());
        const json s = game.Over();
        EXPECT_EQ(s["gameOver"]["leaderboard"], c.line);
        EXPECT_EQ(s["leaderboard"]["pending"], c.pending);
        EXPECT_EQ(game.Sent("/api/runs").size(), 1u) << "one try per game over";
        // `last` is filled only by a readable rank, so it is null in every case that overrides the
        // answer, the accepted but unreadable one included.
        EXPECT_EQ(s["leaderboard"]["last"].is_null(), c.answer.has_value());
    }
}

// Offline, the run waits in the store across a restart and goes at the next start.
TEST(Leaderboard, OfflineTheRunWaitsAndGoesAtTheNextStart) {
    // Declared outside the block so that the store outlives the first game and the second opens
    // the same one.
    TempStore store;
    std::string kept;
    {
        Game game(store.path, /*online=*/false);
        game.store().SetString("playername", "Ada");
        KeepLostDaily(game.store());
        const json s = game.Over();
        EXPECT_EQ(s["gameOver"]["leaderboard"], "Not sent yet");
        EXPECT_EQ(s["leaderboard"]["pending"], 1);
        // Registration comes first, and without its answer there is no token, so the run itself is
        // not even tried.
        EXPECT_EQ(game.Sent("/api/players").size(), 1u) << "tried, nobody answered";
        EXPECT_TRUE(game.Sent("/api/runs").empty());
        game.g->Step(600);
        EXPECT_EQ(game.net->sent().size(), 1u) << "no retry before the next start";
        kept = game.store().GetString("pendingruns");
    }
    // Stops here if nothing was kept, since kept[0] is read below.
    ASSERT_EQ(tessel::RunQueue::Parse(kept).Size(), 1u);
    Game game(store.path);
    // No new game over is needed: booting alone registers the player and sends the waiting run,
    // and the answer is in by the time Boot returns.
    json s = game.g->Boot();
    EXPECT_EQ(s["leaderboard"]["pending"], 0);
    const auto runs = game.Sent("/api/runs");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(json::parse(runs[0].body)["run"], json::parse(kept)[0]);
    EXPECT_EQ(s["leaderboard"]["last"]["rank"], 12);
}

// A server that does not answer holds nothing up: the game plays on, and the run goes to
// the store until the answer; a late failure says "Not sent yet".
TEST(Leaderboard, AHungServerNeverHoldsTheFrame) {
    Game game;
    game.store().SetString("playername", "Ada");
    // With id and token already known there is no registration, so the one request held back is
    // the run itself.
    game.store().SetMany({{"playerid", "p9"}, {"playertoken", kToken}});
    // Requests now wait until Release(). It has to be set before the game ends, or the run would
    // be answered at once.
    game.net->hold = true;
    KeepLostDaily(game.store());
    json s = game.Over();
    EXPECT_EQ(game.net->waiting(), 1);
    EXPECT_EQ(s["gameOver"]["leaderboard"], "") << "on its way";
    // The run counts as pending from the moment it is sent, so a game ended during the wait would
    // still have it in the store.
    EXPECT_EQ(s["leaderboard"]["pending"], 1);
    const int frame = s["frame"];
    game.g->Step(30);
    EXPECT_EQ(game.State()["frame"], frame + 30);
    // Set before Release(), so the held request gets this empty answer and not the rank from
    // FakeServer.
    game.net->respond = [](const NetRequest&) { return NetAnswer{}; };
    game.net->Release();
    game.g->Step(2);
    s = game.State();
    EXPECT_EQ(s["gameOver"]["leaderboard"], "Not sent yet");
    EXPECT_EQ(s["leaderboard"]["pending"], 1);
}

// Without a name nothing goes; the name panel comes once, over the game-over screen; typed
// keys outside the rule are left out; the name given sends every run that waited.
TEST(Leaderboard, TheNameIsAskedOnceAndNothingGoesWithoutOne) {
    TempStore store;
    {
        Game game(store.path);
        KeepLostDaily(game.store());
        json s = game.Over();
        s = StepUntil(
            *game.g, [](const json& st) { return Has(st["panels"], "name"); }, 30);
        EXPECT_TRUE(game.net->sent().empty()) << "nothing without a name";
        EXPECT_EQ(s["gameOver"]["leaderboard"], "Not sent yet");
        game.g->Do("back");
        game.g->Step(2);
        s = game.State();
        EXPECT_FALSE(Has(s["panels"], "name"));
        EXPECT_EQ(s["state"], "GameOver") << "the back key closed the panel only";
    }
    // Same store, new process state: that the name was already asked for has to come from the
    // store, and so does the first game's waiting run.
    Game game(store.path);
    KeepLostDaily(game.store(), kDay - 1);
    json s = game.Over();
    // Twice the 30 frames within which the panel came up the first time, so its absence means it
    // is not coming.
    game.g->Step(60);
    s = game.State();
    EXPECT_FALSE(Has(s["panels"], "name")) << "asked once";
    EXPECT_TRUE(game.net->sent().empty());
    // One run from each of the two games, for two different days.
    EXPECT_EQ(s["leaderboard"]["pending"], 2);

    // The settings panel changes it: pause menu, Settings, Name.
    TapButton(*game.g, "gameover", "playButton", 400);
    s = StepUntil(*game.g, [](const json& st) { return st["state"] == "Ingame"; });
    TapButton(*game.g, "ingame", "pauseButton", 40);
    TapButton(*game.g, "pause", "settingsButton", 20);
    s = TapButton(*game.g, "settings", "nameButton", 20);
    ASSERT_TRUE(Has(s["panels"], "name"));
    game.g->Do("type Bo!b #1");
    // The typed text reaches the field on the next frame. '!' and '#' are left out and the blank
    // is kept, hence "Bob 1".
    game.g->Step(1);
    EXPECT_EQ(game.State()["leaderboard"]["typing"], "Bob 1");
    game.g->Do("key backspace");
    game.g->Step(1);
    EXPECT_EQ(game.State()["leaderboard"]["typing"], "Bob ");
    // The field holds "Bob " with a blank at its end; confirming trims it, so the kept name is
    // "Bob".
    s = TapButton(*game.g, "name", "okButton", 10);
    EXPECT_FALSE(Has(s["panels"], "name"));
    game.g->Step(5);
    s = game.State();
    EXPECT_EQ(s["leaderboard"]["name"], "Bob");
    EXPECT_EQ(s["leaderboard"]["pending"], 0);
    // Giving the name once registers the player and then sends both waiting runs, with no restart
    // or new game over.
    EXPECT_EQ(game.Sent("/api/runs").size(), 2u);
    EXPECT_EQ(json::parse(game.Sent("/api/players")[0].body)["name"], "Bob");
    const json settingsName = ButtonOf(s, "settings", "nameButton");
    EXPECT_FALSE(settingsName.is_null());
}

// A name panel refuses a name of blanks and stays open; Enter confirms as OK does.
TEST(Leaderboard, TheNamePanelRefusesBlanksAndTakesEnter) {
    Game game;
    KeepLostDaily(game.store());
    game.Over();
    // The panel comes up some frames after the game-over screen starts taking taps, so Over()
    // alone doesn't wait for it.
    json s = StepUntil(
        *game.g, [](const json& st) { return Has(st["panels"], "name"); }, 30);
    game.g->Do("type    ");
    s = TapButton(*game.g, "name", "okButton", 10);
    EXPECT_TRUE(Has(s["panels"], "name"));
    EXPECT_EQ(s["leaderboard"]["name"], "");
    game.g->Do("type Ada");
    game.g->Do("key enter");
    game.g->Step(5);
    s = game.State();
    EXPECT_FALSE(Has(s["panels"], "name"));
    EXPECT_EQ(s["leaderboard"]["name"], "Ada");
    // The run that waited for a name is sent as soon as there is one, and the line changes from
    // "Not sent yet" to the rank.
    EXPECT_EQ(s["gameOver"]["leaderboard"], kRankLine);
}

// Today opens the day's board with the player's own row; the back key closes it first, and
// the next one, past the guard, is try again.
TEST(Leaderboard, TodayShowsTheTopTenAndClosesFirstOnBack) {
    Game game;
    game.store().SetString("playername", "Ada");
    KeepLostDaily(game.store());
    game.Over();
    json s = TapButton(*game.g, "gameover", "todayButton", 10);
    ASSERT_TRUE(Has(s["panels"], "today"));
    const auto boards = game.Sent("/api/boards/daily/" + std::to_string(kDay));
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].path, "/api/boards/daily/20261223?player=p1");
    // A reference into s: it must not be used after s is assigned again below.
    const json& today = s["leaderboard"]["today"];
    ASSERT_EQ(today["rows"].size(), 10u);
    EXPECT_EQ(today["rows"][0], json({"#1", "Player 1", "999"}));
    EXPECT_EQ(today["rows"][9], json({"#10", "Player 10", "990"}));
    EXPECT_EQ(today["own"], json({"#12", "You", "120"}));
    EXPECT_EQ(today["status"], "");
    EXPECT_TRUE(ButtonOf(s, "gameover", "playButton").is_null()) << "covered";

    game.g->Do("back");
    game.g->Step(2);
    s = game.State();
    EXPECT_FALSE(Has(s["panels"], "today"));
    EXPECT_EQ(s["state"], "GameOver");
    // Lets the guard after the first back run out; a second back pressed sooner would not count as
    // try again.
    game.g->Step(15);
    game.g->Do("back");
    s = StepUntil(
        *game.g, [](const json& st) { return st["state"] == "Ingame"; }, 300);
    EXPECT_EQ(s["state"], "Ingame") << "then try again";
}

TEST(Leaderboard, TodayOfflineSaysSo) {
    Game game(std::string(), /*online=*/false);
    KeepLostDaily(game.store());
    game.Over();
    // No name is stored here, so the name panel comes up over the game-over screen and has to be
    // closed before the Today button can be tapped.
    StepUntil(
        *game.g, [](const json& st) { return Has(st["panels"], "name"); }, 30);
    game.g->Do("back");  // the name panel
    game.g->Step(15);
    json s = TapButton(*game.g, "gameover", "todayButton", 10);
    ASSERT_TRUE(Has(s["panels"], "today"));
    EXPECT_EQ(s["leaderboard"]["today"]["status"], "Can't reach the leaderboard");
    EXPECT_TRUE(s["leaderboard"]["today"]["rows"].empty());
}

// A challenge's run goes too, without the daily's line and button.
TEST(Leaderboard, AChallengeIsSentWithoutTheDailysLine) {
    Game game;
    game.store().SetString("playername", "Ada");
    KeepLostChallenge(game.store());
    const json s = game.Over();
    const auto runs = game.Sent("/api/runs");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(json::parse(runs[0].body)["run"]["mode"], "challenge");
    // The scripted server does rank this run, so the line is empty because of the mode and not for
    // lack of an answer.
    EXPECT_EQ(s["gameOver"]["leaderboard"], "");
    EXPECT_TRUE(ButtonOf(s, "gameover", "todayButton").is_null());
}

// A server that forgot the player (its data went) gets the name again, and the run follows.
TEST(Leaderboard, AnUnknownPlayerRegistersAgain) {
    Game game;
    game.store().SetString("playername", "Ada");
    // Both are set so that the game takes itself for registered and tries the run first. The 401
    // then leads to one registration and a second try with the new token.
    game.store().SetMany({{"playerid", "old"}, {"playertoken", "stale-token"}});
    KeepLostDaily(game.store());
    const json s = game.Over();
    const auto runs = game.Sent("/api/runs");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].token, "stale-token");
    EXPECT_EQ(runs[1].token, kToken);
    EXPECT_EQ(game.Sent("/api/players").size(), 1u);
    EXPECT_EQ(s["leaderboard"]["pending"], 0);
    EXPECT_EQ(s["gameOver"]["leaderboard"], kRankLine);
}

// Damaged kept runs are dropped, the good ones go.
TEST(Leaderboard, ADamagedQueueIsReadDefensively) {
    // The second value is how many runs should be sent. In the last text only the first item
    // counts: "junk" is no object, and the third has neither version nor moves.
    const std::pair<std::string, std::size_t> cases[] = {
        {"[{\"mode\":", 0},
        {"12", 0},
        {"[" + RunOf("daily", kDay, 5, 9) + ",\"junk\",{\"mode\":\"daily\"}]", 1}};
    for (const auto& [kept, good] : cases) {
        SCOPED_TRACE(kept);
        Game game;
        game.store().SetString("playername", "Ada");
        // The queue is read at the start, so the text has to be in place before Boot(). No lost
        // game is kept here, so whatever is sent comes from this text.
        game.store().SetString("pendingruns", kept);
        json s = game.g->Boot();
        EXPECT_EQ(game.Sent("/api/runs").size(), good);
        EXPECT_EQ(s["leaderboard"]["pending"], 0);
        EXPECT_EQ(game.store().GetString("pendingruns"), "[]");
    }
}

// --server is kept in the store for the next starts; an address that is not one is refused.
TEST(Leaderboard, TheServerGivenIsKept) {
    const char* bad[] = {"tessel", "--server", "ftp://x"};
    EXPECT_FALSE(app::ParseCommandLine(3, bad).options);
    const char* good[] = {"tessel", "--server", "http://127.0.0.1:1"};
    const auto parsed = app::ParseCommandLine(3, good);
    ASSERT_TRUE(parsed.options);
    ASSERT_EQ(parsed.options->server, "http://127.0.0.1:1");

    TempStore store;
    // The order matters: the first round is given the address and stores it, the second gets none
    // and can know it only from the store.
    for (bool given : {true, false}) {
        app::Options o = *parsed.options;
        o.automation = o.headless = true;
        o.storePath = store.path;
        if (!given)
            o.server.reset();
        // This state is static and outlives a Session, so without the reset the second round would
        // not begin as a fresh start does.
        tessel::MainState::ResetToStart();
        // Lives for one round only, so the first session has closed the store before the second
        // opens it.
        app::Session session(o);
        for (int i = 0; i < 10; ++i)
            session.Execute("step 20");
        EXPECT_EQ(json::parse(session.Execute("state"))["leaderboard"]["server"],
                  "http://127.0.0.1:1");
    }
}

}  // namespace
