// The demo in the whole game, watched through the automation state: which piece it lifts, where
// it lands, and game after game through the game-over screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "engine/Node.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/Tutorial.h"

namespace {

using testing_support::BoardView;
using testing_support::Cell;
using testing_support::json;

// A demo session; the store says the tutorial was played unless `tutorial`.
class DemoGame {
  public:
    explicit DemoGame(bool tutorial = false, std::optional<int> speed = {},
                      std::uint64_t seed = 5) {
        app::Options o;
        o.headless = o.automation = o.memoryStore = o.demo = true;
        o.demoSpeed = speed;
        o.seed = seed;
        o.width = 360;
        o.height = 640;
        session_.emplace(o);
        session_->engine().log.sink = [this](std::string_view line) { logged.emplace_back(line); };
        if (!tutorial)
            session_->store().SetInt("timeplay", 1);
    }
    std::string Do(const std::string& cmd) { return session_->Execute(cmd); }
    json State() { return json::parse(Do("state")); }
    json Step(int n = 1) {
        EXPECT_EQ(Do("step " + std::to_string(n)), "ok");
        return State();
    }
    // Steps until the main scene runs.
    json Boot() {
        json s = State();
        for (int i = 0; i < 600 && s["scene"] != "MainScene"; ++i)
            s = Step();
        EXPECT_EQ(s["scene"], "MainScene");
        return s;
    }
    app::Session& session() { return *session_; }
    std::vector<std::string> logged;

  private:
    std::optional<app::Session> session_;
};

bool Held(const json& s) {
    return s["drag"]["state"] == "Drag";
}

// What the demo should do, from a state it has not yet acted on: the first lit slot whose
// piece fits somewhere, else slot 2; its first place, lowest row then leftmost column.
struct Move {
    int slot;
    std::optional<Cell> place;
};
Move Expected(const json& s) {
    const BoardView board(s["board"]);
    for (int i = 0; i < 2; ++i) {
        const json& slot = s["tray"][i];
        if (slot["state"] == "Show" && board.FirstFit(slot["blocks"]))
            return {i, board.FirstFit(slot["blocks"])};
    }
    return {2, board.FirstFit(s["tray"][2]["blocks"])};
}

TEST(DemoScenario, LiftsTheFirstLitFittingPieceAndDropsItOnTheLowestLeftmostPlace) {
    DemoGame g;
    json before = g.Boot();
    ASSERT_EQ(before["typePlay"], "Normal");
    EXPECT_TRUE(before["demo"]["running"]);
    int moves = 0;
    for (int frame = 0; frame < 20000 && moves < 25 && before["state"] == "Ingame"; ++frame) {
        json now = g.Step();
        if (!Held(before) && Held(now)) {
            const Move move = Expected(before);
            const json piece = before["tray"][move.slot]["blocks"];
            // Let the demo glide and drop.
            while (Held(now))
                now = g.Step();
            SCOPED_TRACE("move " + std::to_string(moves));
            EXPECT_EQ(now["drag"]["selected"], move.slot);
            ASSERT_TRUE(move.place);
            EXPECT_EQ(now["drag"]["cell"], json::array({move.place->r, move.place->c}));
            BoardView expected(before["board"]);
            expected.Place(piece, *move.place);
            EXPECT_EQ(BoardView(now["board"]).Occupied(), expected.Occupied());
            ++moves;
        }
        before = now;
    }
    EXPECT_GE(moves, 10);
}

TEST(DemoScenario, PlaysTheTutorialThroughToNormalPlay) {
    DemoGame g(true);
    json s = g.Boot();
    ASSERT_EQ(s["typePlay"], "Tutorial");
    // Each tutorial step opens only after its piece went where the tutorial wants it.
    // Its finger goes while the demo holds the piece, as it does for a player's press.
    const engine::Node& finger = *tessel::MainObjControl::Instant()->tutorial->finger;
    bool fingerWhileHeld = false;
    for (int i = 0; i < 2000 && s["typePlay"] == "Tutorial"; ++i) {
        s = g.Step();
        fingerWhileHeld = fingerWhileHeld || (Held(s) && finger.activeSelf());
    }
    EXPECT_EQ(s["typePlay"], "Normal");
    EXPECT_FALSE(fingerWhileHeld);
    g.Step(300);
    EXPECT_FALSE(finger.activeSelf()) << "no finger left over the normal game";
}

// At a game over the demo waits 2.2 s after its drop, notes it, waits 8.5 s and presses try
// again; the next game then starts and the demo goes on playing it.
TEST(DemoScenario, GameAfterGameThroughTheGameOverScreen) {
    DemoGame g;
    json s = g.Boot();
    for (int game = 1; game <= 2; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        for (int i = 0; i < 40000 && s["state"] != "GameOver"; ++i)
            s = g.Step();
        ASSERT_EQ(s["state"], "GameOver");
        const double over = s["time"];
        EXPECT_EQ(s["drag"]["state"], "Free");
        const int games = s["demo"]["games"], presses = s["demo"]["tryAgain"];
        while (s["demo"]["games"] == games)
            s = g.Step();
        const double noted = s["time"];
        EXPECT_NEAR(noted - over, 2.2, 0.15);
        EXPECT_EQ(s["demo"]["games"], game);
        EXPECT_EQ(g.logged.size(), static_cast<std::size_t>(game));
        EXPECT_EQ(g.logged.back(), "Wait game over");
        while (s["demo"]["tryAgain"] == presses) {
            EXPECT_EQ(s["state"], "GameOver");
            EXPECT_NE(std::find(s["panels"].begin(), s["panels"].end(), "gameover"),
                      s["panels"].end());
            s = g.Step();
        }
        EXPECT_NEAR(s["time"].get<double>() - noted, 8.5, 0.15);
        // Try again starts a new game on an empty board, which the demo plays.
        for (int i = 0; i < 1000 && s["state"] != "Ingame"; ++i)
            s = g.Step();
        ASSERT_EQ(s["state"], "Ingame");
        for (int i = 0; i < 1000 && !Held(s); ++i)
            s = g.Step();
        ASSERT_TRUE(Held(s));
        EXPECT_EQ(s["score"], 0);
        EXPECT_EQ(BoardView(s["board"]).Filled(), 0);
    }
}

TEST(DemoScenario, DemoSpeedSetsTheTimeScale) {
    DemoGame fast(false, 12);
    fast.Boot();
    fast.Step(2);
    EXPECT_FLOAT_EQ(fast.session().engine().time.timeScale, 12.0f);
    DemoGame authored;
    authored.Boot();
    authored.Step(2);
    EXPECT_FLOAT_EQ(authored.session().engine().time.timeScale, 6.0f) << "demo.timeScale";
}

TEST(DemoScenario, NoDemoWithoutTheOption) {
    testing_support::GameDriver g;
    const json s = g.Boot();
    EXPECT_EQ(s["demo"], json::parse(R"({"running":false,"games":0,"tryAgain":0})"));
    EXPECT_FLOAT_EQ(g.session().engine().time.timeScale, 1.0f);
}

// The level panel, opened by automation over the stored levels and stars, and closed again.
TEST(LevelPanelScenario, OpensWithTheStoredLevelsAndCloses) {
    testing_support::GameDriver g;
    EXPECT_EQ(g.Do("panel levels").rfind("error: ", 0), 0u) << "not before the game runs";
    engine::KeyValueStore& store = g.session().store();
    store.SetInt("timeplay", 1);
    store.SetInt("maxlevel", 5);
    store.SetInt("star1", 2);
    store.SetInt("star2", 3);
    store.SetInt("star3", 9);
    json s = g.Boot();
    EXPECT_EQ(std::find(s["panels"].begin(), s["panels"].end(), "levels"), s["panels"].end());
    ASSERT_EQ(g.Do("panel levels"), "ok");
    g.Step(1);
    s = g.State();
    EXPECT_NE(std::find(s["panels"].begin(), s["panels"].end(), "levels"), s["panels"].end());
    ASSERT_EQ(s["levels"].size(), 20u);
    const int stars[] = {2, 3, 3, 1, 0};
    for (int i = 0; i < 20; ++i) {
        const json& b = s["levels"][i];
        EXPECT_EQ(b["index"], i + 1);
        EXPECT_EQ(b["open"], i < 5);
        EXPECT_EQ(b["stars"], i < 5 ? stars[i] : 0);
    }
    EXPECT_EQ(store.GetInt("star4"), 1) << "a star never stored is stored as one";
    // The panel keeps the finger off the tray below it.
    const json& slot = s["tray"][0];
    g.Do("press " + std::to_string(slot["screen"][0].get<float>()) + " " +
         std::to_string(slot["screen"][1].get<float>()));
    g.Step(2);
    EXPECT_EQ(g.State()["drag"]["state"], "Free");
    g.Do("release");
    g.Step(1);
    EXPECT_EQ(g.Do("panel none"), "ok");
    g.Step(1);
    s = g.State();
    EXPECT_EQ(std::find(s["panels"].begin(), s["panels"].end(), "levels"), s["panels"].end());
    for (const char* bad : {"panel", "panel pause", "panel levels now"})
        EXPECT_EQ(g.Do(bad).rfind("error: ", 0), 0u) << bad;
}

}  // namespace
