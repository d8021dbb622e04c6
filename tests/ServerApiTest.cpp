// The leaderboard's HTTP routes against a real Redis on loopback: players and their tokens,
// who may send a run, the rate limit, the boards, the site, and Redis going away.
#include <chrono>
#include <fstream>

#include "ServerFixture.h"
#include "game/rules/Game.h"
#include "game/rules/Mode.h"
#include "game/rules/Run.h"
#include "server/Secrets.h"

namespace {

using namespace server_test;
using tessel::server::BoardKey;
using ServerApiTest = ServerFixture;

// Parsing without exceptions turns a malformed body into a discarded value, for which contains()
// is false, so a bad answer fails an expectation instead of throwing. The result must hold a
// response, as it is dereferenced unchecked.
json Body(const httplib::Result& answer) {
    return json::parse(answer->body, nullptr, false);
}

// A daily run's header for the fixture's day; its moves are not what these tests look at.
json DailyRun(int day = 20261226) {
    // The empty array is made explicitly so that the field is a JSON list of no moves. Tests that
    // need a run refused before its moves count pass a closed day.
    return {{"version", 1}, {"mode", "daily"},        {"day", day},
            {"seed", 1},    {"moves", json::array()}, {"score", 0}};
}

// A game played to its end by the first move that fits, as a run; `stop` moves early when > 0.
json PlayedRun(tessel::rules::ModeKind mode, int dayOrLevel, int stop = 0) {
    using namespace tessel::rules;
    Run run;
    run.mode = mode;
    // The seed follows from the day or the level. A run carrying another day's seed is refused
    // before its first move, as the otherSeed case below shows.
    if (mode == ModeKind::Daily) {
        run.day = dayOrLevel;
        run.seed = DailySeed(dayOrLevel);
    } else {
        run.level = dayOrLevel;
        run.seed = ChallengeSeed(dayOrLevel);
    }
    Game game = Game::Start(run.mode, run.seed);
    // With `stop` at 0 the game runs to its end. The loop relies on Over() turning true once no
    // piece in the tray fits, because a pass that places nothing changes nothing.
    while (!game.Over() && (stop == 0 || static_cast<int>(run.moves.size()) < stop)) {
        for (int slot = 0; slot < kTraySize; ++slot) {
            // A slot whose piece has been placed is empty and is passed over.
            if (!game.tray[slot])
                continue;
            if (const auto cell = game.board.FirstFit(*game.tray[slot])) {
                // The move is recorded as slot, row, column and then applied, so the list replays
                // in exactly the order it was played.
                run.moves.push_back({slot, cell->row, cell->col});
                game.Apply(run.moves.back());
                // One move per pass: the next pass looks at the tray from slot 0 again, on the
                // changed board.
                break;
            }
        }
    }
    run.score = game.score;
    // Going through FormatRun sends the server the same form of run that the game's own code
    // writes.
    return json::parse(FormatRun(run));
}

// Sends real played games and follows them from the answer to the sorted sets in Redis, then sends
// altered copies that the replay must turn down.
TEST_F(ServerApiTest, ARunIsReplayedAndOnlyItsBestCounts) {
    using tessel::rules::ModeKind;
    const json ada = NewPlayer("Ada");
    const json full = PlayedRun(ModeKind::Daily, 20261226);
    // The first five moves of the same game, since the choice of moves is deterministic; its score
    // is therefore a true but lower one.
    const json part = PlayedRun(ModeKind::Daily, 20261226, 5);
    ASSERT_GT(full["score"], part["score"]);

    auto answer = SendRun(ada, full, ada["token"]);
    ASSERT_EQ(answer->status, 201) << answer->body;
    EXPECT_EQ(Body(answer),
              (json{{"score", full["score"]}, {"rank", 1}, {"of", 1}, {"percentile", 100}}));
    // A lower run is proved and answered with its own score, but the best stays.
    answer = SendRun(ada, part, ada["token"]);
    ASSERT_EQ(answer->status, 201) << answer->body;
    EXPECT_EQ(Body(answer)["score"], part["score"]);
    // Redis gives a score back as text, hence the string comparison.
    EXPECT_EQ(Redis({"ZSCORE", "daily:20261226", ada["id"]}),
              std::to_string(full["score"].get<int>()));

    const json bob = NewPlayer("Bob");
    answer = SendRun(bob, part, bob["token"]);
    // The percentile is the rank as a share of the board: 2 of 2 is 100, just as 1 of 1 was.
    EXPECT_EQ(Body(answer),
              (json{{"score", part["score"]}, {"rank", 2}, {"of", 2}, {"percentile", 100}}));
    // Yesterday's deal still counts; a challenge goes on its own board.
    EXPECT_EQ(SendRun(bob, PlayedRun(ModeKind::Daily, 20261225), bob["token"])->status, 201);
    EXPECT_EQ(SendRun(bob, PlayedRun(ModeKind::Challenge, 4), bob["token"])->status, 201);
    // ZCARD counts players rather than runs, so one entry means that only Bob is on that board.
    EXPECT_EQ(Redis({"ZCARD", "challenge:4"}), 1);
    EXPECT_EQ(Redis({"ZCARD", "daily:20261225"}), 1);

    // What the replay refuses, with the move it stopped at.
    json raised = full;
    // Every move is legal and only the total is wrong, so the replay gets through them all and
    // reports the number of moves.
    raised["score"] = full["score"].get<int>() + 1;
    json moved = full;
    // Move 3 repeats move 0, after moves 0 to 2 have already been replayed.
    moved["moves"][3] = moved["moves"][0];
    json otherSeed = full;
    // Refused before any move is tried, which is reported as -1.
    otherSeed["seed"] = tessel::rules::DailySeed(20261225);
    json offBoard = full;
    offBoard["moves"][1] = json::array({0, 8, 0});
    const std::pair<json, int> refused[] = {
        {raised, static_cast<int>(full["moves"].size())},
        {moved, 3},
        {otherSeed, -1},
        {offBoard, 1},
    };
    // A fresh player with no accepted run, so the missing score checked at the end proves that
    // none of the refused runs was recorded.
    const json cy = NewPlayer("Cy");
    for (const auto& [run, move] : refused) {
        answer = SendRun(cy, run, cy["token"]);
        ASSERT_EQ(answer->status, 422) << run;
        EXPECT_EQ(Body(answer)["move"], move) << answer->body;
        EXPECT_FALSE(Body(answer)["error"].get<std::string>().empty());
    }
    EXPECT_EQ(Redis({"ZSCORE", "daily:20261226", cy["id"]}), nullptr);
}

// Checks what a new player receives, what Redis stores for them, and how bad registration bodies
// are answered.
TEST_F(ServerApiTest, PlayersGetAnIdAndATokenOfWhichOnlyTheHashIsKept) {
    // Outer spaces are trimmed, while the inner space, underscore and hyphen are kept.
    const json ada = NewPlayer("  Ada L_1-x ");
    const std::string id = ada["id"];
    const std::string token = ada["token"];
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(token.size(), 32u);  // 128 bits
    // Names need not be unique; the id tells two players called Ada apart.
    EXPECT_NE(NewPlayer("Ada")["id"], id);
    EXPECT_EQ(Redis({"HGET", "players", id}), "Ada L_1-x");
    EXPECT_EQ(Redis({"HGET", "tokens", id}), tessel::server::Sha256Hex(token));
    // The token itself is nowhere in Redis.
    for (const auto& key : Redis({"KEYS", "*"})) {
        // HVALS works only on hashes and is an error on other types, so other keys yield no values
        // to compare.
        const json values = Redis({"TYPE", key}) == "hash" ? Redis({"HVALS", key}) : json::array();
        for (const auto& value : values)
            EXPECT_NE(value, token) << key;
    }

    // A body that parses to an object but has no usable name is 422; one that is not JSON, or not
    // an object, is 400.
    const std::pair<std::string, int> bodies[] = {
        {R"({"name": ""})", 422},
        {R"({"name": "   "})", 422},
        {R"({"name": "seventeen chars!!"})", 422},
        {R"({"name": "a'); DROP"})", 422},
        {R"({"name": 5})", 422},
        {R"({})", 422},
        {R"({"name": "Ada")", 400},
        {R"(["Ada"])", 400},
        {"", 400},
    };
    for (const auto& [body, status] : bodies) {
        const auto answer = Client().Post("/api/players", body, "application/json");
        // A failed connection gives an empty result, so this has to hold before the status is
        // read.
        ASSERT_TRUE(answer) << body;
        EXPECT_EQ(answer->status, status) << body;
        EXPECT_TRUE(Body(answer).contains("error")) << body;
    }
}

TEST_F(ServerApiTest, ARunNeedsItsOwnPlayersTokenAndAWellFormedBody) {
    const json ada = NewPlayer("Ada");
    const json bob = NewPlayer("Bob");
    // An id of the right length that no player was given.
    const json nobody = {{"id", "0123456789abcdef"}};
    struct Case {
        json player;
        std::string token;
        int status;
    };
    const Case cases[] = {
        {ada, "", 401},
        {ada, "00000000000000000000000000000000", 401},
        {ada, bob["token"], 401},  // Bob's token for Ada's id
        {bob, ada["token"], 401},
        {nobody, ada["token"], 401},
        {{{"id", "../../etc"}}, ada["token"], 401},
    };
    for (const auto& c : cases) {
        const auto answer = SendRun(c.player, DailyRun(), c.token);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status) << c.player << " " << c.token;
        // The same words for an unknown player and for a wrong token, so the answer does not tell
        // which ids exist.
        EXPECT_EQ(Body(answer)["error"], "unknown player or wrong token");
    }
    // Only the right pair gets as far as the run itself.
    EXPECT_EQ(SendRun(ada, DailyRun(20200101), ada["token"])->status, 422);

    // The token is Ada's but no body below names her. The answers are still 400, so a body's shape
    // is checked before its token.
    const httplib::Headers auth = {{"Authorization", "Bearer " + ada["token"].get<std::string>()}};
    const std::pair<std::string, int> bodies[] = {
        {"{", 400},
        {"null", 400},
        {R"({"player": 5, "run": {}})", 400},
        {R"({"player": "x"})", 400},
        {R"({"player": "x", "run": []})", 400},
        {std::string(kMaxBody + 1, ' '), 413},
    };
    for (const auto& [body, status] : bodies) {
        const auto answer = Client().Post("/api/runs", auth, body, "application/json");
        // Only the start of the body goes into the message, as the last one is longer than
        // kMaxBody.
        ASSERT_TRUE(answer) << body.substr(0, 40);
        EXPECT_EQ(answer->status, status) << body.substr(0, 40);
        EXPECT_TRUE(Body(answer).contains("error")) << answer->body;
    }
}

TEST_F(ServerApiTest, OnlyOpenBoardsTakeRuns) {
    const json ada = NewPlayer();
    // Days on either side of the open ones, a thirteenth month, the levels just outside 1 to
    // kLevels, a mode without a board, and a run with no mode at all.
    const json closed[] = {
        DailyRun(20261224),  // two days ago
        DailyRun(20261227),  // tomorrow
        DailyRun(20261301),
        {{"version", 1},
         {"mode", "challenge"},
         {"level", 0},
         {"seed", 1},
         {"moves", json::array()}},
        {{"version", 1},
         {"mode", "challenge"},
         {"level", kLevels + 1},
         {"seed", 1},
         {"moves", json::array()}},
        {{"version", 1}, {"mode", "normal"}, {"seed", 1}, {"moves", json::array()}},
        {{"version", 1}, {"day", 20261226}},
    };
    for (const auto& run : closed) {
        const auto answer = SendRun(ada, run, ada["token"]);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 422) << run;
        // -1 means the run was refused before any move was replayed.
        EXPECT_EQ(Body(answer)["move"], -1) << run;
    }
    // No daily board was even created by the refused runs.
    EXPECT_EQ(Redis({"KEYS", "daily:*"}), json::array());
}

TEST_F(ServerApiTest, ThirtyRunsAMinuteThenTooManyUntilTheNextMinute) {
    const json ada = NewPlayer();
    const json bob = NewPlayer("Bob");
    // Puts the test clock ten seconds into a minute, so that the steps below cross the boundary at
    // a known point whatever time the fixture started with.
    now_ = std::chrono::floor<std::chrono::minutes>(now_) + std::chrono::seconds(10);
    // These runs are refused for their old day, yet each still uses up one of the thirty.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(SendRun(ada, DailyRun(20200101), ada["token"])->status, 422) << i;
    EXPECT_EQ(SendRun(ada, DailyRun(20200101), ada["token"])->status, 429);
    // Someone else's runs, and a wrong token, are not held back by Ada's.
    EXPECT_EQ(SendRun(bob, DailyRun(20200101), bob["token"])->status, 422);
    // Ada is over her limit here, and the answer is still 401: the token is checked before the
    // limit.
    EXPECT_EQ(SendRun(ada, DailyRun(20200101), bob["token"])->status, 401);
    // 10 + 49 = 59 seconds, still the same minute; the one second added next starts a new one and
    // a new allowance. The limit follows clock minutes, not the sixty seconds since the first run.
    now_ += std::chrono::seconds(49);
    EXPECT_EQ(SendRun(ada, DailyRun(20200101), ada["token"])->status, 429);
    now_ += std::chrono::seconds(1);
    EXPECT_EQ(SendRun(ada, DailyRun(20200101), ada["token"])->status, 422);
}

// Fills a board directly through Record, then reads it back over HTTP to check ranks, ties, the
// page size and which addresses are refused.
TEST_F(ServerApiTest, BoardsKeepEachPlayersBestAndRankTiesTogether) {
    std::vector<json> players;
    for (const auto* name : {"Ada", "Bob", "Cy", "Dee", "Eve"})
        players.push_back(NewPlayer(name));
    const BoardKey day{BoardKey::Kind::Daily, 20261226};
    // In player order: Ada and Cy tie on 300, and Dee starts last with 100.
    const long long scores[] = {300, 500, 300, 100, 900};
    for (std::size_t i = 0; i < players.size(); ++i)
        board_->Record(day, players[i]["id"], scores[i]);
    // A lower score never replaces a higher one; a higher one does.
    const auto kept = board_->Record(day, players[1]["id"], 50);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->score, 500);
    EXPECT_EQ(kept->rank, 2);
    EXPECT_EQ(kept->of, 5);
    // Dee goes from 100 to 400 and passes both players on 300, leaving only 900 and 500 ahead of
    // her.
    const auto raised = board_->Record(day, players[3]["id"], 400);
    EXPECT_EQ(raised->score, 400);
    EXPECT_EQ(raised->rank, 3);

    const std::string ada = players[0]["id"];
    const auto answer = Client().Get("/api/boards/daily/20261226?top=4&player=" + ada);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    const json page = Body(answer);
    // The count covers the whole board, although only four rows were asked for.
    EXPECT_EQ(page["count"], 5);
    ASSERT_EQ(page["top"].size(), 4u);
    const std::pair<long long, long long> expected[] = {{1, 900}, {2, 500}, {3, 400}, {4, 300}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(page["top"][i]["rank"], expected[i].first) << i;
        EXPECT_EQ(page["top"][i]["score"], expected[i].second) << i;
    }
    EXPECT_EQ(page["top"][0]["name"], "Eve");
    // Three players are ahead of Ada, so she is fourth, and 4 of 5 makes 80 percent.
    EXPECT_EQ(page["player"], (json{{"rank", 4}, {"score", 300}, {"percentile", 80}}));
    // Ada and Cy tie for fourth.
    const json all = Body(Client().Get("/api/boards/daily/20261226"));
    EXPECT_EQ(all["top"].size(), 5u);
    // The fifth row still has rank 4: a rank is one more than the number of better scores, not the
    // position in the list.
    EXPECT_EQ(all["top"][4]["rank"], 4);
    // No player was named in this request.
    EXPECT_EQ(all["player"], nullptr);

    // A known player without a score on this board gets null rather than an error, and a board
    // nobody has played is an empty page, not a 404.
    const json empty = Body(Client().Get("/api/boards/challenge/3?player=" + ada));
    EXPECT_EQ(empty, (json{{"count", 0}, {"top", json::array()}, {"player", nullptr}}));
    // A bad `top` on a real board is 422. A board that cannot exist is 404: a seven-digit day, 30
    // February, a level out of range, or a mode without boards.
    const std::pair<std::string, int> wrong[] = {
        {"/api/boards/daily/20261226?top=0", 422}, {"/api/boards/daily/20261226?top=101", 422},
        {"/api/boards/daily/20261226?top=x", 422}, {"/api/boards/daily/2026122", 404},
        {"/api/boards/daily/20260230", 404},       {"/api/boards/challenge/0", 404},
        {"/api/boards/challenge/21", 404},         {"/api/boards/normal/1", 404},
    };
    for (const auto& [path, status] : wrong) {
        const auto bad = Client().Get(path);
        ASSERT_TRUE(bad) << path;
        EXPECT_EQ(bad->status, status) << path;
        EXPECT_TRUE(Body(bad).contains("error")) << path;
    }
    // 100 is the largest page allowed, as 101 was refused above; asking for more rows than the
    // board has is fine.
    EXPECT_EQ(Body(Client().Get("/api/boards/daily/20261226?top=100"))["top"].size(), 5u);
}

TEST_F(ServerApiTest, RedisGoneIsA503WithinTwoSecondsAndComesBackByItself) {
    const json ada = NewPlayer();
    // Written before the kill, so that there is a score to look for after the restart.
    board_->Record({BoardKey::Kind::Challenge, 2}, ada["id"], 120);
    EXPECT_EQ(Client().Get("/healthz")->status, 200);
    // SIGKILL gives Redis no chance to save on its way out.
    redis_->Stop(SIGKILL);
    const auto started = std::chrono::steady_clock::now();
    // The four requests run one after another and share the two seconds, so none of them may wait
    // long for the dead server.
    const httplib::Result answers[] = {
        Client().Get("/healthz"),
        Client().Post("/api/players", R"({"name": "Bob"})", "application/json"),
        SendRun(ada, DailyRun(), ada["token"]),
        Client().Get("/api/boards/challenge/2"),
    };
    for (const auto& answer : answers) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 503);
        EXPECT_TRUE(Body(answer).contains("error"));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    // The same Redis again, from its append-only file.
    ASSERT_TRUE(redis_->Start());
    int status = 0;
    // The server may need a few tries to reconnect. The sleeps add up to at most one second, and
    // the loop ends at the first 200.
    for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
        status = Client().Get("/healthz")->status;
        if (status != 200)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, 200);
    const json page = Body(Client().Get("/api/boards/challenge/2"));
    EXPECT_EQ(page["count"], 1);
    EXPECT_EQ(page["top"][0]["score"], 120);
    // 422 rather than 401: Ada's token came back with the restart as well as her score.
    EXPECT_EQ(SendRun(ada, DailyRun(20200101), ada["token"])->status, 422);
}

TEST_F(ServerApiTest, ARedisThatStopsAnsweringCostsARequestUnderTwoSeconds) {
    const json ada = NewPlayer();
    // A stopped process keeps its connections open but never replies, so nothing is refused and
    // only a timeout can end the wait. That is a different path from a killed Redis.
    redis_->Signal(SIGSTOP);
    for (const auto* path : {"/healthz", "/api/boards/challenge/2"}) {
        // Each request has its own two seconds here, since each may have to wait out a timeout.
        const auto started = std::chrono::steady_clock::now();
        const auto answer = Client().Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 503) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << path;
    }
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(SendRun(ada, DailyRun(), ada["token"])->status, 503);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // Redis carries on where it stopped, and the very next request must succeed, without the
    // retries a restart is allowed.
    redis_->Signal(SIGCONT);
    EXPECT_EQ(Client().Get("/healthz")->status, 200);
}

TEST_F(ServerApiTest, EveryOtherRequestIsAJsonErrorWithItsCode) {
    // A known path with the wrong method is 405 and an unknown path is 404, both with a JSON body.
    // /index.html is unknown here, while SiteServerTest, with a site directory of its own, gets an
    // answer for it.
    const std::tuple<std::string, std::string, int> requests[] = {
        {"GET", "/api/players", 405},
        {"DELETE", "/api/runs", 405},
        {"PUT", "/healthz", 405},
        {"GET", "/api/nothing", 404},
        {"POST", "/api/nothing", 404},
        {"GET", "/index.html", 404},
        {"PATCH", "/api/boards/daily/20261226", 405},
    };
    for (const auto& [method, path, status] : requests) {
        // Built by hand so that one loop can send any method.
        httplib::Request req;
        req.method = method;
        req.path = path;
        const auto answer = Client().send(req);
        ASSERT_TRUE(answer) << method << " " << path;
        EXPECT_EQ(answer->status, status) << method << " " << path;
        EXPECT_TRUE(Body(answer).contains("error")) << method << " " << path;
    }
}

// The same server fixture, but with a small site on disk to serve and a file just outside it that
// must stay out of reach.
class SiteServerTest : public ServerFixture {
  protected:
    fs::path SiteDir() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's files. TearDown builds the same names again to remove them, so the two must
        // match.
        const fs::path site =
            fs::temp_directory_path() / ("tessel-site-" + std::to_string(getpid()));
        fs::create_directories(site);
        std::ofstream(site / "index.html") << "<!doctype html>";
        std::ofstream(site / "tessel.wasm") << "\0asm";
        // Placed beside the site directory, so that a single step up from the site would reach it.
        std::ofstream(site.parent_path() / ("tessel-secret-" + std::to_string(getpid()))) << "key";
        return site;
    }
    void TearDown() override {
        // The fixture is torn down first, while the files it was given still exist.
        ServerFixture::TearDown();
        fs::remove_all(fs::temp_directory_path() / ("tessel-site-" + std::to_string(getpid())));
        fs::remove(fs::temp_directory_path() / ("tessel-secret-" + std::to_string(getpid())));
    }
};

TEST_F(SiteServerTest, ServesTheAppWithTypesAndRevalidation) {
    const auto index = Client().Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->status, 200);
    EXPECT_EQ(index->body, "<!doctype html>");
    EXPECT_EQ(index->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // A browser may keep the page but has to ask again before using it, which is what the ETag is
    // for.
    EXPECT_EQ(index->get_header_value("Cache-Control"), "no-cache");
    const std::string etag = index->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // The tag came from "/" and is accepted for /index.html, as both name the same page. A match
    // gives 304 and no body.
    const auto again = Client().Get("/index.html", {{"If-None-Match", etag}});
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());
    EXPECT_EQ(Client().Get("/tessel.wasm")->get_header_value("Content-Type"), "application/wasm");
    const std::string secret = "tessel-secret-" + std::to_string(getpid());
    // The same step up written three ways: plain, with encoded dots and with an encoded slash. The
    // last two look harmless until they are decoded.
    for (const std::string& path :
         std::vector<std::string>{"/../" + secret, "/%2e%2e/" + secret, "/..%2f" + secret}) {
        const auto answer = Client().Get(path);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 404) << path;
        // The file's content is looked for as well, so that a 404 carrying it would still fail.
        EXPECT_EQ(answer->body.find("key"), std::string::npos) << path;
    }
    EXPECT_EQ(Client().Post("/index.html", "x", "text/plain")->status, 405);
}

}  // namespace
