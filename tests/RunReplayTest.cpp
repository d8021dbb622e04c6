// Daily and challenge games played through the automation: the rules core plays alongside and
// must agree after every move, and the run the game keeps replays to the same score.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "game/board/ColorControl.h"
#include "game/flow/GamePlay.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/rules/Game.h"
#include "game/rules/Replay.h"
#include "game/rules/Run.h"

namespace {

using tessel::rules::Cell;
using tessel::rules::Game;
using tessel::rules::ModeKind;
using tessel::rules::Move;
using tessel::rules::MoveError;
using testing_support::BoardView;
using testing_support::GameDriver;
using testing_support::json;

json Booted(GameDriver& g) {
    g.session().store().SetInt("timeplay", 1);
    return g.Boot();
}

// Starts the mode and gives the colour the first piece of its first deal will take.
int StartMode(GameDriver& g, const std::string& mode) {
    EXPECT_EQ(g.Do("mode " + mode), "ok") << mode;
    const int firstColour = tessel::MainObjControl::Instant()->colorControl->count;
    g.Step(60);  // the first deal comes 0.7 s after a game starts
    return firstColour;
}

// What the player sees against what the core holds: every cell with its colour, every slot's
// piece with its turns, colour and blocks, the score and the deals so far.
void ExpectSame(const json& s, const Game& core, int afterMove) {
    SCOPED_TRACE("after move " + std::to_string(afterMove));
    const json& cells = s["board"]["cells"];
    ASSERT_EQ(s["board"]["rows"], core.board.rows());
    ASSERT_EQ(s["board"]["cols"], core.board.cols());
    for (int r = 0; r < core.board.rows(); ++r) {
        for (int c = 0; c < core.board.cols(); ++c) {
            ASSERT_EQ(cells[r][c].get<int>(), core.board.At({r, c})) << "cell " << r << "," << c;
        }
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const json& slot = s["tray"][i];
        const auto& piece = core.tray[i];
        ASSERT_EQ(slot["state"] != "Null", piece.has_value()) << "slot " << i;
        if (!piece) {
            continue;
        }
        EXPECT_EQ(slot["type"], tessel::rules::Name(piece->type())) << "slot " << i;
        EXPECT_EQ(slot["rotateTime"], piece->turns()) << "slot " << i;
        EXPECT_EQ(slot["color"], piece->colour()) << "slot " << i;
        json blocks = json::array();
        for (std::size_t b = 0; b < piece->size(); ++b) {
            blocks.push_back({piece->FromMain(b).row, piece->FromMain(b).col});
        }
        EXPECT_EQ(slot["blocks"], blocks) << "slot " << i;
    }
    EXPECT_EQ(s["score"], core.score);
    EXPECT_EQ(s["mode"]["deal"], core.dealCount);
}

std::vector<Move> LegalMoves(const Game& game) {
    std::vector<Move> legal;
    for (int slot = 0; slot < 3; ++slot) {
        for (int r = 0; r < game.board.rows(); ++r) {
            for (int c = 0; c < game.board.cols(); ++c) {
                if (game.Check({slot, r, c}) == MoveError::None) {
                    legal.push_back({slot, r, c});
                }
            }
        }
    }
    return legal;
}

std::string SaveKeyOf(ModeKind kind) {
    return kind == ModeKind::Daily ? "dailygamedata" : "challengegamedata";
}

struct SideBySide {
    const char* mode;
    ModeKind kind;
    std::uint32_t seed;
    std::uint64_t gameSeed;
};

class CoreAlongsideTest : public ::testing::TestWithParam<SideBySide> {};

// Random moves anywhere they fit: the game on screen and the core make the same deals, boards,
// colours and scores, and end together.
TEST_P(CoreAlongsideTest, TheGameAndTheCoreAgreeAfterEveryMove) {
    const SideBySide& p = GetParam();
    GameDriver g({}, p.gameSeed, 360, 640, false);
    Booted(g);
    const int firstColour = StartMode(g, p.mode);
    Game core = Game::Start(p.kind, p.seed, firstColour);
    ASSERT_NO_FATAL_FAILURE(ExpectSame(g.State(), core, -1));
    std::mt19937 pick(static_cast<unsigned>(p.gameSeed));
    int moves = 0;
    while (!core.Over() && moves < 300) {
        const std::vector<Move> legal = LegalMoves(core);
        ASSERT_FALSE(legal.empty());
        const Move move = legal[pick() % legal.size()];
        g.Drop(move.slot, {move.row, move.col}, 6);
        g.Step(2);
        ASSERT_TRUE(core.Apply(move).ok());
        ++moves;
        ASSERT_NO_FATAL_FAILURE(ExpectSame(g.State(), core, moves));
        // The save written after the move is the core's saved text, while the game goes on.
        if (!core.Over()) {
            ASSERT_EQ(g.session().store().GetString(SaveKeyOf(p.kind)), core.SaveText())
                << "after move " << moves;
        }
    }
    const std::string state = g.State()["state"];
    EXPECT_TRUE(core.Over()) << "played to the end";
    EXPECT_TRUE(state == "Waiting" || state == "GameOver") << state;
    EXPECT_GE(moves, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, CoreAlongsideTest,
    ::testing::Values(
        SideBySide{"daily 20261223", ModeKind::Daily, tessel::rules::DailySeed(20261223), 3},
        SideBySide{"daily 20270101", ModeKind::Daily, tessel::rules::DailySeed(20270101), 8},
        SideBySide{"daily 20250615", ModeKind::Daily, tessel::rules::DailySeed(20250615), 21},
        SideBySide{"challenge 1", ModeKind::Challenge, tessel::rules::ChallengeSeed(1), 5},
        SideBySide{"daily 20240229", ModeKind::Daily, tessel::rules::DailySeed(20240229), 34},
        SideBySide{"challenge 1", ModeKind::Challenge, tessel::rules::ChallengeSeed(1), 13},
        SideBySide{"challenge 1", ModeKind::Challenge, tessel::rules::ChallengeSeed(1), 55}));

// The rules game the game on screen plays on, as its flow holds it.
const Game& PlayedGame() {
    return tessel::MainObjControl::Instant()->gamePlay->game();
}

int OutsideChanges() {
    return tessel::MainObjControl::Instant()->gamePlay->OutsideChanges();
}

std::string SaveTextKey(const std::string& mode) {
    if (mode.rfind("daily", 0) == 0) {
        return "dailygamedata";
    }
    if (mode.rfind("challenge", 0) == 0) {
        return "challengegamedata";
    }
    return "continuedata";
}

// Random moves the flow's own game allows, `moves` of them or to the end; each one is checked
// against what the board, the tray and the score show.
int PlayAgainstTheFlowsGame(GameDriver& g, std::mt19937& pick, int moves, int& played) {
    for (int i = 0; i < moves && !PlayedGame().Over(); ++i) {
        const std::vector<Move> legal = LegalMoves(PlayedGame());
        if (legal.empty()) {
            ADD_FAILURE() << "a game not over has a move";
            return played;
        }
        const Move move = legal[pick() % legal.size()];
        const int before = PlayedGame().score;
        g.Drop(move.slot, {move.row, move.col}, 6);
        g.Step(2);
        ++played;
        EXPECT_GT(PlayedGame().score, before) << "after move " << played;
        ExpectSame(g.State(), PlayedGame(), played);
        if (testing::Test::HasFatalFailure()) {
            return played;
        }
    }
    return played;
}

struct FlowGame {
    const char* mode;  // "" for the normal game the start opens
    std::uint64_t gameSeed;
    int movesBeforeRestore;  // 0: no restore
    int moves;
};

class FlowGameTest : public ::testing::TestWithParam<FlowGame> {};

// The game the flow holds is the one the player sees after every move, in a normal game, a
// daily, a challenge and games sent away and started again; nothing but the game itself ever
// changed the board, the tray or the score.
TEST_P(FlowGameTest, TheFlowsGameIsWhatTheBoardAndTrayShow) {
    const FlowGame& p = GetParam();
    const std::string mode = p.mode;
    testing_support::TempStore store;
    std::mt19937 pick(static_cast<unsigned>(p.gameSeed));
    int played = 0;
    std::optional<GameDriver> g;
    g.emplace(store.path, p.gameSeed, 360, 640, false);
    Booted(*g);
    if (!mode.empty()) {
        StartMode(*g, mode);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectSame(g->State(), PlayedGame(), -1));
    if (p.movesBeforeRestore > 0) {
        ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(*g, pick, p.movesBeforeRestore, played));
        ASSERT_FALSE(PlayedGame().Over());
        const Game left = PlayedGame();
        EXPECT_EQ(OutsideChanges(), 0);
        EXPECT_EQ(g->Do("background"), "ok");
        g->Step(2);
        const std::string saved = g->session().store().GetString(SaveTextKey(mode));
        EXPECT_EQ(saved, left.SaveText());
        g.reset();
        g.emplace(store.path, p.gameSeed, 360, 640, false);
        g->Boot();
        // The restored game is the one left, the tray's colours and the deal count included
        // (the rotation of the colours to come starts afresh with the program), and is saved
        // again as the same text.
        Game back = PlayedGame();
        back.nextColour = left.nextColour;
        EXPECT_EQ(back, left);
        EXPECT_EQ(g->session().store().GetString(SaveTextKey(mode)), saved);
        ASSERT_NO_FATAL_FAILURE(ExpectSame(g->State(), PlayedGame(), played));
    }
    ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(*g, pick, p.moves, played));
    EXPECT_GE(played, 8);
    EXPECT_EQ(OutsideChanges(), 0);
}

INSTANTIATE_TEST_SUITE_P(Games, FlowGameTest,
                         ::testing::Values(FlowGame{"", 4, 0, 40}, FlowGame{"", 17, 0, 40},
                                           FlowGame{"daily 20261223", 3, 0, 300},
                                           FlowGame{"challenge 1", 13, 0, 300},
                                           FlowGame{"", 9, 6, 30},
                                           FlowGame{"daily 20270101", 8, 5, 300},
                                           FlowGame{"challenge 1", 5, 4, 300}),
                         [](const ::testing::TestParamInfo<FlowGame>& info) {
                             std::string name = *info.param.mode ? info.param.mode : "normal";
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name + "_seed" + std::to_string(info.param.gameSeed) +
                                    (info.param.movesBeforeRestore > 0 ? "_restored" : "");
                         });

// The tutorial's boards and pieces are laid in the flow's game, its practice points dropped
// there too, and the first real game after it is that game dealt on.
TEST(FlowTutorialTest, TheTutorialsStepsAreTheFlowsGame) {
    GameDriver g({}, 11, 360, 640, false);
    json s = g.Boot();
    ASSERT_EQ(s["typePlay"], "Tutorial");
    ASSERT_NO_FATAL_FAILURE(ExpectSame(s, PlayedGame(), 0));
    struct Step {
        testing_support::Cell cell;
        int frames;
    };
    const Step steps[] = {{{3, 2}, 100}, {{5, 2}, 90}, {{3, 3}, 20}};
    int played = 0;
    for (const Step& step : steps) {
        g.Drop(1, step.cell);
        g.Step(step.frames);
        ++played;
        ASSERT_NO_FATAL_FAILURE(ExpectSame(g.State(), PlayedGame(), played));
    }
    EXPECT_EQ(PlayedGame().mode, ModeKind::Normal);
    EXPECT_EQ(PlayedGame().dealCount, 1) << "the first real game's deal";
    std::mt19937 pick(11);
    ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(g, pick, 10, played));
    EXPECT_EQ(OutsideChanges(), 0);
}

// Going from mode to mode keeps each mode's game and brings it back; the day's deal started
// again from itself, and try again after a game over, start from nothing. The flow's game is
// what the board and the tray show through all of it.
TEST(FlowModesTest, KeptGamesNewGamesAndTryAgainAreTheFlowsGame) {
    GameDriver g({}, 23, 360, 640, false);
    Booted(g);
    std::mt19937 pick(23);
    int played = 0;
    const auto settle = [&](const char* when) {
        SCOPED_TRACE(when);
        ExpectSame(g.State(), PlayedGame(), played);
    };
    ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(g, pick, 4, played));
    const std::string normalLeft = PlayedGame().SaveText();
    StartMode(g, "daily 20261223");
    ASSERT_NO_FATAL_FAILURE(settle("a fresh daily"));
    EXPECT_EQ(PlayedGame().mode, ModeKind::Daily);
    EXPECT_EQ(PlayedGame().dealCount, 1);
    ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(g, pick, 4, played));
    const std::string dailyLeft = PlayedGame().SaveText();
    StartMode(g, "normal");
    ASSERT_NO_FATAL_FAILURE(settle("the normal game kept"));
    EXPECT_EQ(PlayedGame().mode, ModeKind::Normal);
    EXPECT_EQ(PlayedGame().SaveText(), normalLeft);
    ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(g, pick, 3, played));
    StartMode(g, "daily 20261223");
    ASSERT_NO_FATAL_FAILURE(settle("the daily kept"));
    EXPECT_EQ(PlayedGame().SaveText(), dailyLeft);
    // The same day again is its deal from the start.
    StartMode(g, "daily 20261223");
    ASSERT_NO_FATAL_FAILURE(settle("the daily from its start"));
    EXPECT_EQ(PlayedGame().score, 0);
    EXPECT_EQ(PlayedGame().board.Filled(), 0);
    EXPECT_EQ(PlayedGame().dealCount, 1);
    ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(g, pick, 300, played));
    ASSERT_TRUE(PlayedGame().Over());
    g.Step(400);
    ASSERT_EQ(g.State()["state"], "GameOver");
    tessel::MainCanvas::Main()->lostScript->TryAgainButton();
    g.Step(400);
    ASSERT_NO_FATAL_FAILURE(settle("tried again"));
    EXPECT_EQ(g.State()["state"], "Ingame");
    EXPECT_EQ(PlayedGame().score, 0);
    EXPECT_EQ(PlayedGame().dealCount, 1);
    ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(g, pick, 3, played));
    EXPECT_EQ(OutsideChanges(), 0);
}

// A move of the flow's game that would clear a line, if any.
std::optional<Move> ClearingMove(const Game& game) {
    for (const Move& move : LegalMoves(game)) {
        Game copy = game;
        if (copy.Apply(move).lines > 0) {
            return move;
        }
    }
    return std::nullopt;
}

// The app sent away while a held piece lights the lines it would fill: the lit blocks wear the
// piece's colour only on screen, and the game saved is the game, in the blocks' own colours.
TEST(FlowSaveTest, AGameSavedWhileLinesAreLitKeepsTheBlocksOwnColours) {
    for (const std::uint64_t seed : {5u, 12u, 40u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameDriver g({}, seed, 360, 640, false);
        Booted(g);
        std::mt19937 pick(static_cast<unsigned>(seed));
        int played = 0;
        std::optional<Move> clearing;
        while (!(clearing = ClearingMove(PlayedGame())) && played < 60) {
            ASSERT_NO_FATAL_FAILURE(PlayAgainstTheFlowsGame(g, pick, 1, played));
            ASSERT_FALSE(PlayedGame().Over());
        }
        ASSERT_TRUE(clearing.has_value()) << "a line to clear within 60 moves";
        const Game game = PlayedGame();
        const json before = g.State();
        const json held = g.Aim(clearing->slot, {clearing->row, clearing->col});
        ASSERT_NE(held["board"]["cells"], before["board"]["cells"]) << "the lines are lit";
        EXPECT_EQ(g.Do("background"), "ok");
        g.Step(2);
        EXPECT_EQ(g.session().store().GetString("continuedata"), game.SaveText());
        const std::optional<Game> saved = Game::FromSaveText(
            g.session().store().GetString("continuedata"), ModeKind::Normal, 0, 0);
        ASSERT_TRUE(saved.has_value());
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                EXPECT_EQ(saved->board.At({r, c}), before["board"]["cells"][r][c].get<int>())
                    << r << "," << c;
            }
        }
        EXPECT_EQ(g.Do("foreground"), "ok");
        EXPECT_EQ(g.Do("release"), "ok");
        g.Step(30);
        EXPECT_EQ(OutsideChanges(), 0);
    }
}

// The first lit piece on its first free place until the game ends.
void PlayToGameOver(GameDriver& g) {
    for (int i = 0; i < 400; ++i) {
        const json s = g.State();
        if (s["state"] != "Ingame") {
            break;
        }
        ASSERT_TRUE(DropFirstFit(g, s, 6, 2)) << "a game in play has a piece that fits";
    }
    g.Step(400);  // through the game-over sequence
    ASSERT_EQ(g.State()["state"], "GameOver");
}

struct Verdict {
    int exitCode = -1;
    json answer;
};

// The program replays the run with its rules alone; "-" hands it the run on standard input.
Verdict ReplayByProgram(const std::string& run, bool viaStdin = false) {
    const auto dir = std::filesystem::temp_directory_path();
    std::string tag = std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(tag.begin(), tag.end(), '/', '_');
    const std::string in = (dir / ("tessel-run-" + tag + ".json")).string();
    const std::string out = (dir / ("tessel-verdict-" + tag + ".json")).string();
    {
        std::ofstream file(in);
        file << run;
    }
    const std::string cmd = std::string(TESSEL_BINARY) +
                            (viaStdin ? " --replay - < '" + in + "'" : " --replay '" + in + "'") +
                            " > '" + out + "'";
    const int status = std::system(cmd.c_str());
    Verdict v;
    if (WIFEXITED(status)) {
        v.exitCode = WEXITSTATUS(status);
    }
    std::ifstream answer(out);
    std::string line;
    std::getline(answer, line);
    v.answer = json::parse(line, nullptr, false);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return v;
}

// A move of the run that lands on an occupied cell, the piece otherwise inside the board.
json WithOccupiedMove(const json& run, std::size_t k) {
    const tessel::rules::RunRead read = tessel::rules::ReadRun(run.dump());
    EXPECT_TRUE(read.run.has_value());
    Game game = Game::Start(read.run->mode, read.run->seed);
    for (std::size_t i = 0; i < k; ++i) {
        EXPECT_TRUE(game.Apply(read.run->moves[i]).ok());
    }
    json changed = run;
    const int slot = read.run->moves[k].slot;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (game.Check({slot, r, c}) == MoveError::Occupied) {
                changed["moves"][k] = {slot, r, c};
                return changed;
            }
        }
    }
    ADD_FAILURE() << "no occupied cell for move " << k;
    return changed;
}

class RunScenarioTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RunScenarioTest, ARunPlayedToGameOverReplaysToItsScore) {
    GameDriver g({}, 17, 360, 640, false);
    Booted(g);
    StartMode(g, GetParam());
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(g));
    const int score = g.State()["score"];
    ASSERT_GT(score, 0);
    const std::string line = g.Do("run");
    const json run = json::parse(line, nullptr, false);
    ASSERT_TRUE(run.is_object()) << line;
    EXPECT_EQ(run["version"], 1);
    EXPECT_EQ(run["score"], score);
    const std::string kind = std::string(GetParam()).substr(0, std::string(GetParam()).find(' '));
    EXPECT_EQ(run["mode"], kind);
    EXPECT_EQ(run.contains("day"), kind == "daily");
    EXPECT_EQ(run.contains("level"), kind == "challenge");
    const std::size_t moves = run["moves"].size();
    ASSERT_GE(moves, 4u);

    const Verdict valid = ReplayByProgram(line);
    EXPECT_EQ(valid.exitCode, 0);
    EXPECT_EQ(valid.answer["valid"], true) << valid.answer.dump();
    EXPECT_EQ(valid.answer["score"], score);
    EXPECT_EQ(valid.answer["moves"], moves);
    EXPECT_EQ(valid.answer["over"], true);
    EXPECT_GE(valid.answer["lines"].get<int>(), 0);
    EXPECT_EQ(ReplayByProgram(line, true).answer, valid.answer);

    const std::size_t k = moves / 2;
    const Verdict occupied = ReplayByProgram(WithOccupiedMove(run, k).dump());
    EXPECT_EQ(occupied.exitCode, 1);
    EXPECT_EQ(occupied.answer["valid"], false);
    EXPECT_EQ(occupied.answer["move"], k);
    EXPECT_NE(occupied.answer["reason"].get<std::string>().find("occupied"), std::string::npos)
        << occupied.answer.dump();

    json raised = run;
    raised["score"] = score + 1;
    const Verdict claimed = ReplayByProgram(raised.dump());
    EXPECT_EQ(claimed.exitCode, 1);
    EXPECT_EQ(claimed.answer["valid"], false);
    EXPECT_EQ(claimed.answer["move"], moves);

    // The finished game's run stays until the next game starts.
    g.Step(30);
    EXPECT_EQ(g.Do("run"), line);
}

INSTANTIATE_TEST_SUITE_P(Modes, RunScenarioTest,
                         ::testing::Values("daily 20261223", "challenge 1"));

TEST(RunCommandTest, OnlyDailyAndChallengeGamesKeepARun) {
    GameDriver g({}, 4, 360, 640, false);
    g.Boot();
    // The first start ever is the tutorial.
    EXPECT_EQ(g.Do("run").rfind("error: the tutorial", 0), 0u) << g.Do("run");
    GameDriver normal({}, 4, 360, 640, false);
    Booted(normal);
    EXPECT_EQ(normal.Do("run").rfind("error: a normal game has no run", 0), 0u);
    EXPECT_EQ(normal.Do("run now"), "error: run takes no arguments");
    StartMode(normal, "daily 20261224");
    const json fresh = json::parse(normal.Do("run"));
    EXPECT_EQ(fresh["day"], 20261224);
    EXPECT_EQ(fresh["seed"], tessel::rules::DailySeed(20261224));
    EXPECT_EQ(fresh["moves"], json::array());
    EXPECT_EQ(fresh["score"], 0);
    // A move is kept as the slot and the main block's cell, row 0 at the bottom.
    const json s = normal.State();
    const BoardView board(s["board"]);
    const auto at = board.FirstFit(s["tray"][1]["blocks"]);
    ASSERT_TRUE(at.has_value());
    normal.Drop(1, *at, 6);
    normal.Step(2);
    const json after = json::parse(normal.Do("run"));
    EXPECT_EQ(after["moves"], json::array({json::array({1, at->r, at->c})}));
    EXPECT_EQ(after["score"], normal.State()["score"]);
    // Another game of the mode starts its own run.
    StartMode(normal, "daily 20261224");
    EXPECT_EQ(json::parse(normal.Do("run"))["moves"], json::array());
}

// A daily game sent away and started again comes back with its run.
TEST(RunCommandTest, ARestoredGameKeepsItsRun) {
    testing_support::TempStore store;
    std::string before;
    {
        GameDriver g(store.path, 9, 360, 640, false);
        Booted(g);
        StartMode(g, "challenge 1");
        for (int i = 0; i < 3; ++i) {
            DropFirstFit(g, g.State(), 6, 2);
        }
        before = g.Do("run");
        ASSERT_EQ(json::parse(before)["moves"].size(), 3u);
        EXPECT_EQ(g.Do("background"), "ok");
        g.Step(2);
    }
    GameDriver again(store.path, 9, 360, 640, false);
    again.Boot();
    ASSERT_EQ(again.State()["mode"]["kind"], "challenge");
    EXPECT_EQ(again.Do("run"), before);
    EXPECT_TRUE(tessel::rules::ReplayText(before).valid);
    // Played on to its end, the restored game's run is the whole game's.
    ASSERT_NO_FATAL_FAILURE(PlayToGameOver(again));
    const std::string whole = again.Do("run");
    EXPECT_EQ(whole.rfind(before.substr(0, before.find("]],") + 1), 0), 0u) << whole;
    const tessel::rules::ReplayResult result = tessel::rules::ReplayText(whole);
    EXPECT_TRUE(result.valid) << result.reason;
    EXPECT_TRUE(result.over);
    EXPECT_EQ(result.score, again.State()["score"]);
    EXPECT_GT(result.moves, 3);
}

TEST(ReplayOptionTest, AnUnreadableRunIsNamed) {
    const std::string cmd =
        std::string(TESSEL_BINARY) + " --replay /nonexistent/run.json 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string err;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) {
        err += buf;
    }
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(err.find("/nonexistent/run.json"), std::string::npos) << err;
}

}  // namespace
