// The game against the leaderboard's own routes over a private Redis on 127.0.0.1, through
// the desktop's real network client: a daily played to its end is replayed and ranked, and the
// day's board shows it.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "GameDriver.h"
#include "ServerFixture.h"
#include "platform/net/HttpNetwork.h"
#include "platform/net/ServerAddress.h"

namespace {

using nlohmann::json;
using testing_support::BoardView;
using testing_support::ButtonOf;
using testing_support::GameDriver;
using testing_support::StepUntil;
using testing_support::TapButton;

class LeaderboardLive : public server_test::ServerFixture {
  protected:
    std::unique_ptr<GameDriver> Game() {
        const auto address =
            platform::ParseServerAddress("http://127.0.0.1:" + std::to_string(port_));
        EXPECT_TRUE(address);
        return std::make_unique<GameDriver>(std::string(), 21, 360, 640, /*ads=*/false,
                                            std::make_unique<platform::HttpNetwork>(*address));
    }
};

// First fitting place of the first piece that fits, until nothing fits.
json PlayToTheEnd(GameDriver& g) {
    for (int move = 0; move < 400; ++move) {
        const json s = g.State();
        if (s["state"] != "Ingame")
            break;
        const bool moved = DropFirstFit(g, s, 14, 20);
        if (!moved)
            g.Step(20);
    }
    return StepUntil(g, [](const json& s) {
        return s["state"] == "GameOver" && !ButtonOf(s, "gameover", "playButton").is_null();
    });
}

TEST_F(LeaderboardLive, APlayedDailyIsReplayedRankedAndOnTheBoard) {
    auto g = Game();
    g->session().store().SetString("playername", "Ada");
    g->session().store().SetInt("timeplay", 1);  // past the tutorial
    g->Boot();
    ASSERT_EQ(g->Do("mode daily 20261226"), "ok");  // the server's today
    g->Step(60);
    json s = PlayToTheEnd(*g);
    const int score = s["score"];
    ASSERT_GT(score, 0);

    // The answer comes off the frame; a few hundred frames are far more than loopback needs.
    s = StepUntil(
        *g, [](const json& st) { return !st["leaderboard"]["last"].is_null(); }, 3000);
    EXPECT_EQ(s["leaderboard"]["last"], json({{"rank", 1}, {"of", 1}, {"percentile", 100}}));
    EXPECT_EQ(s["leaderboard"]["pending"], 0);
    EXPECT_EQ(s["gameOver"]["leaderboard"], "#1 of 1 today \xC2\xB7 top 100 %");
    const std::string id = g->session().store().GetString("playerid");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Redis({"ZSCORE", "daily:20261226", id}), std::to_string(score));

    TapButton(*g, "gameover", "todayButton", 2);
    s = StepUntil(
        *g,
        [](const json& st) {
            const json& today = st["leaderboard"]["today"];
            return today.is_object() && !today["rows"].empty();
        },
        3000);
    EXPECT_EQ(s["leaderboard"]["today"]["rows"][0], json({"#1", "Ada", std::to_string(score)}));
    EXPECT_EQ(s["leaderboard"]["today"]["own"], json({"#1", "You", std::to_string(score)}));
}

}  // namespace
