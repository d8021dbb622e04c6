// Runs as JSON and their replay by the rules alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/Game.h"
#include "game/rules/Replay.h"
#include "game/rules/Run.h"

namespace {

using tessel::rules::Cell;
using tessel::rules::Game;
using tessel::rules::ModeKind;
using tessel::rules::Move;
using tessel::rules::ReadRun;
using tessel::rules::Replay;
using tessel::rules::ReplayResult;
using tessel::rules::ReplayText;
using RunValue = tessel::rules::Run;

// The expected text and the header cases below spell out these digits as literals, so a change
// here has to be made there too.
constexpr int kDay = 20261223;

// A daily game played first fit to its end, as a run.
RunValue PlayedRun(ModeKind mode = ModeKind::Daily, int dayOrLevel = kDay) {
    // The seed is derived from the day or level, not chosen freely, because Replay refuses a run
    // whose seed does not belong to its header.
    RunValue run;
    run.mode = mode;
    if (mode == ModeKind::Daily) {
        run.day = dayOrLevel;
        run.seed = tessel::rules::DailySeed(dayOrLevel);
    } else {
        run.level = dayOrLevel;
        run.seed = tessel::rules::ChallengeSeed(dayOrLevel);
    }
    Game game = Game::Start(mode, run.seed);
    // Each pass makes one move: the lowest slot whose piece fits is played, and the break starts
    // the search again at slot 0. The loop relies on Over() becoming true once no piece in the
    // tray fits; otherwise it would never end.
    while (!game.Over()) {
        for (int slot = 0; slot < 3; ++slot) {
            const auto& piece = game.tray[static_cast<std::size_t>(slot)];
            if (piece) {
                if (const auto at = game.board.FirstFit(*piece)) {
                    // The move is recorded first and then applied from the run itself, so what is
                    // replayed later is exactly what was played here.
                    run.moves.push_back({slot, at->row, at->col});
                    EXPECT_TRUE(game.Apply(run.moves.back()).ok());
                    break;
                }
            }
        }
    }
    run.score = game.score;
    return run;
}

TEST(RulesRunTest, ARunIsWrittenAsOneLineAndReadBack) {
    RunValue run;
    run.day = kDay;
    run.seed = tessel::rules::DailySeed(kDay);
    run.moves = {{0, 1, 2}, {2, 0, 7}};
    run.score = 9;
    const std::string text = tessel::rules::FormatRun(run);
    // The text is compared as a whole, so member order and the absence of spaces are part of what
    // is fixed here.
    EXPECT_EQ(text, "{\"version\":1,\"mode\":\"daily\",\"day\":20261223,\"seed\":" +
                        std::to_string(run.seed) + ",\"moves\":[[0,1,2],[2,0,7]],\"score\":9}");
    // ReadRun gives an optional run. An empty one is unequal to any run, so a failed read fails
    // this check as well.
    EXPECT_EQ(ReadRun(text).run, run);
    RunValue challenge = run;
    challenge.mode = ModeKind::Challenge;
    // The challenge text carries no day, so a run that kept its day could not equal the one read
    // back.
    challenge.day = 0;
    challenge.level = 4;
    const std::string challengeText = tessel::rules::FormatRun(challenge);
    EXPECT_NE(challengeText.find("\"level\":4"), std::string::npos);
    EXPECT_EQ(challengeText.find("\"day\""), std::string::npos);
    EXPECT_EQ(ReadRun(challengeText).run, challenge);
    // Spaces, another member order and members we do not know are fine.
    const std::string loose = " { \"score\" : 9 , \"moves\" : [ [0, 1, 2] , [2,0,7] ], \"seed\": " +
                              std::to_string(run.seed) +
                              ", \"mode\": \"daily\", \"day\": 20261223, \"version\": 1, "
                              "\"client\": {\"build\": [1, 2.5, null, true]} }\n";
    EXPECT_EQ(ReadRun(loose).run, run);
}

TEST(RulesRunTest, APlayedRunReplaysValid) {
    for (const RunValue& run : {PlayedRun(), PlayedRun(ModeKind::Challenge, 3)}) {
        const ReplayResult result = Replay(run);
        EXPECT_TRUE(result.valid) << result.reason;
        EXPECT_EQ(result.score, run.score);
        EXPECT_EQ(result.moves, static_cast<int>(run.moves.size()));
        EXPECT_TRUE(result.over);
        EXPECT_EQ(tessel::rules::FormatReplayResult(result),
                  "{\"valid\":true,\"score\":" + std::to_string(run.score) +
                      ",\"moves\":" + std::to_string(run.moves.size()) +
                      ",\"lines\":" + std::to_string(result.lines) + ",\"over\":true}");
        // The same run once more, this time by way of its text, so writing and reading must not
        // change the outcome.
        EXPECT_EQ(ReplayText(tessel::rules::FormatRun(run)).score, run.score);
    }
    // A game not played to its end is valid too, and says so.
    RunValue part = PlayedRun();
    // Cutting the moves makes the old score a false claim. The three moves left are played again
    // below to get the score that belongs to them.
    part.moves.resize(3);
    Game game = Game::Start(ModeKind::Daily, part.seed);
    for (const Move& m : part.moves) {
        game.Apply(m);
    }
    part.score = game.score;
    const ReplayResult partial = Replay(part);
    EXPECT_TRUE(partial.valid);
    EXPECT_FALSE(partial.over);
}

TEST(RulesRunTest, EveryWrongMoveIsNamedWithItsIndex) {
    const RunValue played = PlayedRun();
    // The cases below change moves up to index 5, and the search for an occupied cell reads
    // moves[5].
    ASSERT_GT(played.moves.size(), 6u);
    struct Case {
        const char* why;
        std::size_t index;
        Move move;
        const char* reason;
    };
    // Replays the start to learn the board at move 5.
    Game at5 = Game::Start(ModeKind::Daily, played.seed);
    // Moves 0 to 4 are applied, which leaves the board and tray just as move 5 meets them.
    for (std::size_t i = 0; i < 5; ++i) {
        at5.Apply(played.moves[i]);
    }
    Move occupied{};
    bool found = false;
    for (int r = 0; r < 8 && !found; ++r) {
        for (int c = 0; c < 8 && !found; ++c) {
            const Move m{played.moves[5].slot, r, c};
            // Check is asked, rather than the board, because the case needs a placement that the
            // rules themselves call Occupied for this piece. A filled cell near the edge may be
            // refused for another reason.
            if (at5.Check(m) == tessel::rules::MoveError::Occupied) {
                occupied = m;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    // Each case gives the index of the move to replace, the wrong move and a fragment of the
    // expected reason. Rows and columns run from 0 to 7, so row 8 and row -1 are just outside;
    // slots run from 0 to 2, so 3 and -1 are too.
    const Case cases[] = {
        {"onto an occupied cell", 5, occupied, "occupied"},
        {"off the board", 2, {played.moves[2].slot, 8, 0}, "inside the board"},
        {"below the board", 0, {0, -1, 3}, "inside the board"},
        {"no such slot", 1, {3, 0, 0}, "slot"},
        {"a negative slot", 4, {-1, 0, 0}, "slot"},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the moves before the changed one legal. The replay must
        // therefore get as far as that index and stop there, whatever follows it.
        RunValue run = played;
        run.moves[c.index] = c.move;
        const ReplayResult result = Replay(run);
        EXPECT_FALSE(result.valid) << c.why;
        EXPECT_EQ(result.move, static_cast<int>(c.index)) << c.why;
        EXPECT_NE(result.reason.find(c.reason), std::string::npos)
            << c.why << ": " << result.reason;
    }
    // The same slot twice in a row: its piece went with the first drop.
    RunValue twice = played;
    // Move 1 now asks for the slot that move 0 has emptied. The reason must be the empty slot, not
    // the cells the first piece went to.
    twice.moves[1] = twice.moves[0];
    const ReplayResult empty = Replay(twice);
    EXPECT_FALSE(empty.valid);
    EXPECT_EQ(empty.move, 1);
    EXPECT_NE(empty.reason.find("empty"), std::string::npos) << empty.reason;
    // A move after the end.
    RunValue longer = played;
    // The added move's index equals the old number of moves. Its slot and cell do not matter,
    // since the end of the game has to be the reason given.
    longer.moves.push_back({0, 0, 0});
    const ReplayResult after = Replay(longer);
    EXPECT_EQ(after.move, static_cast<int>(played.moves.size()));
    EXPECT_NE(after.reason.find("over"), std::string::npos) << after.reason;
    // A claimed score that differs is caught after the last move.
    for (int delta : {1, -1}) {
        // Claims one too high and one too low are both refused. Every move is legal here, so the
        // reported index is the number of moves, one past the last, and the reason contains the
        // score the replay reached.
        RunValue claimed = played;
        claimed.score += delta;
        const ReplayResult wrong = Replay(claimed);
        EXPECT_FALSE(wrong.valid);
        EXPECT_EQ(wrong.move, static_cast<int>(played.moves.size()));
        EXPECT_NE(wrong.reason.find(std::to_string(played.score)), std::string::npos);
    }
}

TEST(RulesRunTest, AWrongHeaderIsMoveMinusOne) {
    const RunValue played = PlayedRun();
    const std::string good = tessel::rules::FormatRun(played);
    const std::string seed = std::to_string(played.seed);
    // Replaces the first match in the good run's text. If the fragment is missing the test fails,
    // so a change in the written format cannot quietly turn a case into a valid run.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* reason;
    };
    // Each text has one fault in its form or header. Flipping the lowest bit of the seed keeps it
    // in range but makes it the wrong one for the day, while 4294967296 is 2^32, one more than 32
    // bits hold. The day ending in 32 has the right number of digits but is in no calendar. The
    // 100000 brackets must be refused by depth, not followed down. The last text is given its
    // length, 14, because a plain C string would end at the zero byte inside it.
    const Case cases[] = {
        {"", "not JSON"},
        {"[]", "not a JSON object"},
        {"{}", "version"},
        {"{\"version\":1,", "not JSON"},
        {good + "x", "not JSON"},
        {with("\"version\":1", "\"version\":2"), "unknown version 2"},
        {with("\"version\":1", "\"version\":\"1\""), "version"},
        {with("\"version\":1", "\"version\":1.0"), "version"},
        {with("\"daily\"", "\"normal\""), "unknown mode"},
        {with("\"daily\"", "\"weekly\""), "unknown mode"},
        {with("\"mode\":\"daily\"", "\"mode\":7"), "unknown mode"},
        {with("20261223", "20261232"), "calendar day"},
        {with("\"day\":20261223", "\"days\":20261223"), "day"},
        {with(seed, std::to_string(played.seed ^ 1)), "seed of the day"},
        {with(seed, "-1"), "seed"},
        {with(seed, "4294967296"), "seed"},
        {with("\"score\"", "\"points\""), "score"},
        {with("\"moves\":[", "\"moves\":{\"a\":["), "not JSON"},
        {with("\"moves\"", "\"turns\""), "moves"},
        {with("{\"version\":1", "{\"version\":1,\"version\":1"), "twice"},
        {std::string(100000, '['), "deep"},
        {"{\"version\":1,\"mode\":\"daily\",\"day\":20261223,\"seed\":" + seed +
             ",\"moves\":[],\"score\":99999999999999999999999}",
         "score"},
        {std::string("{\"version\":1\0}", 14), "not JSON"},
    };
    for (const Case& c : cases) {
        const ReplayResult result = ReplayText(c.text);
        // Messages show at most 80 characters, as one of the texts is 100000 long.
        EXPECT_FALSE(result.valid) << c.text.substr(0, 80);
        // -1 means that no move was reached, which keeps these answers apart from a fault in move
        // 0.
        EXPECT_EQ(result.move, -1) << c.text.substr(0, 80);
        EXPECT_NE(result.reason.find(c.reason), std::string::npos)
            << c.text.substr(0, 80) << " -> " << result.reason;
        const std::string line = tessel::rules::FormatReplayResult(result);
        EXPECT_EQ(line.rfind("{\"valid\":false,\"move\":-1,\"reason\":\"", 0), 0u) << line;
    }
    // A challenge names its level, and its seed must be the level's.
    RunValue challenge = PlayedRun(ModeKind::Challenge, 2);
    EXPECT_TRUE(Replay(challenge).valid);
    // The seed is still that of level 2, so the header no longer agrees with itself.
    challenge.level = 3;
    EXPECT_EQ(Replay(challenge).move, -1);
}

TEST(RulesRunTest, AMoveThatIsNotThreeWholeNumbersIsNamed) {
    const RunValue played = PlayedRun();
    const std::string good = tessel::rules::FormatRun(played);
    // The searched text is 9 characters long, so start is the index just after the opening bracket
    // of the moves.
    const std::size_t start = good.find("\"moves\":[") + 9;
    const std::string head = good.substr(0, start);
    // The first move stays legal, so the bad entry is move 1 and the replay has to name that
    // index.
    const std::string first = "[" + std::to_string(played.moves[0].slot) + "," +
                              std::to_string(played.moves[0].row) + "," +
                              std::to_string(played.moves[0].col) + "]";
    for (const std::string bad :
         {"[0,1]", "[0,1,2,3]", "[0,1,\"2\"]", "[0,1,2.5]", "7", "[0,1,99999999999]", "null"}) {
        // The tail starts one past the bracket that closes the moves, at the comma before the
        // score. With a first move of [0,0,0] and a bad one of [0,1] the middle reads
        // "moves":[[0,0,0],[0,1]],"score". The text remains well-formed JSON, and only the entry
        // itself is wrong.
        const std::string text =
            head + first + "," + bad + "]" + good.substr(good.find("],\"score\"") + 1);
        const ReplayResult result = ReplayText(text);
        EXPECT_FALSE(result.valid) << bad;
        EXPECT_EQ(result.move, 1) << bad << " in " << text;
        EXPECT_NE(result.reason.find("move 1"), std::string::npos) << result.reason;
    }
}

TEST(RulesRunTest, AnyBytesGiveAVerdict) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) {
        // 131 is odd, so every 256 steps go through all byte values once, starting 7, 138, 13. The
        // text grows by one byte and is read each time. It begins with a control byte, which no
        // JSON text may do, so every length must be refused with a reason.
        bytes += static_cast<char>((i * 131 + 7) % 256);
        const ReplayResult result = ReplayText(bytes);
        ASSERT_FALSE(result.valid);
        ASSERT_FALSE(result.reason.empty());
    }
    // Quotes and control bytes in a reason are escaped in the answer.
    ReplayResult odd;
    odd.reason = "a \"quoted\"\n\x01 reason";
    EXPECT_EQ(tessel::rules::FormatReplayResult(odd),
              "{\"valid\":false,\"move\":-1,\"reason\":\"a \\\"quoted\\\"\\n\\u0001 reason\"}");
}

}  // namespace
