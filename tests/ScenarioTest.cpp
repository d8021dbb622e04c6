// Whole games on the headless platform, played through the automation commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "GameDriver.h"
#include "game/board/SaveText.h"
#include "platform/store/SqliteStore.h"

namespace {

using testing_support::BoardView;
using testing_support::Cell;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::TempStore;

// Indexed by the number of lines cleared in one drop: 3 lines give 60. More than 8 lines earn the
// last entry, and the count must not be negative.
constexpr std::array<int, 9> kLineBonus = {0, 10, 30, 60, 100, 150, 250, 500, 1000};
int LineBonus(int lines) {
    return kLineBonus[std::min(lines, 8)];
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test
// that covers every collect sound.
bool IsCollectSound(const std::string& s) {
    return s.rfind("SounCollect", 0) == 0;
}

// Must run before Boot, which chooses between the tutorial and a normal game from this value.
void MarkPlayedBefore(GameDriver& g) {
    g.session().store().SetInt("timeplay", 1);
}

TEST(Scenario, FirstStartPlaysTheTutorialThenANormalGameFromZero) {
    TempStore store;
    GameDriver g(store.path);
    json s = g.Boot();
    EXPECT_EQ(s["typePlay"], "Tutorial");
    EXPECT_EQ(g.session().store().GetInt("timeplay"), 1);
    const BoardView map1(s["board"]);
    // Cells are indexed row first. A free cell is -1 in this view, unlike the 9 used in the save
    // text.
    EXPECT_EQ(map1.cells[0][3], 1);
    EXPECT_EQ(map1.cells[2][2], 2);
    EXPECT_EQ(map1.cells[3][3], -1);
    EXPECT_EQ(s["tray"][1]["type"], "I1");
    // Taking the sounds also discards them, so the later check sees just those made by the drop.
    g.TakeSounds();

    // A drop on free cells that completes nothing goes back to the tray.
    g.Drop(1, {0, 5});
    s = g.State();
    EXPECT_EQ(BoardView(s["board"]).cells, map1.cells);
    EXPECT_EQ(s["tray"][1]["state"], "Show");
    EXPECT_TRUE(g.TakeSounds().empty());

    g.Drop(1, {3, 2});
    s = g.State();
    // Three lines and three blocks give 60 + 3 = 63; the second correct drop brings the total to
    // 126.
    EXPECT_EQ(s["score"], LineBonus(3) + 3);
    EXPECT_EQ(BoardView(s["board"]).Filled(), 0) << "each correct drop clears the whole pattern";
    g.Step(100);
    s = g.State();
    ASSERT_EQ(s["tray"][1]["type"], "I1");
    // Each pair is a row and column offset from the cell the piece is dropped on, so the drop on
    // (5, 2) covers rows 5, 4 and 3 of column 2.
    EXPECT_EQ(s["tray"][1]["blocks"], json::parse("[[0,0],[-1,0],[-2,0]]"))
        << "the second piece stands upright";
    g.Drop(1, {5, 2});
    s = g.State();
    // The mode is already Normal here although the square is still to come, and the tutorial's 126
    // points stay until the steps below have run.
    EXPECT_EQ(s["typePlay"], "Normal");
    EXPECT_EQ(s["score"], 2 * (LineBonus(3) + 3));

    // These frames bring in the square and wipe the score. The best score is checked in the store
    // as well as on screen, because tutorial points must not be kept as a record.
    g.Step(100);
    s = g.State();
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["scoreShown"], "0");
    EXPECT_EQ(s["best"], 0);
    EXPECT_EQ(s["bestShown"], "0");
    EXPECT_EQ(g.session().store().GetInt("best"), 0);
    ASSERT_EQ(s["tray"][1]["type"], "O1");

    // The square ends the tutorial: its points are not the first game's.
    g.Drop(1, {3, 3});
    g.Step(120);
    s = g.State();
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["scoreShown"], "0");
    EXPECT_EQ(g.session().store().GetInt("best"), 0);
    for (const auto& slot : s["tray"])
        EXPECT_NE(slot["state"], "Null") << "a normal deal follows";
}

TEST(Scenario, SecondStartIsNormalAndDealsSevenTenthsAfterTheBoardAppears) {
    TempStore store;
    { platform::SqliteStore(store.path).SetInt("timeplay", 1); }
    GameDriver g(store.path);
    // -1 means "not seen yet". Stepping one frame at a time records the exact frame of each event,
    // and the limit of 300 ends the loop if no deal comes.
    int mainFrame = -1, dealFrame = -1;
    for (int f = 0; f < 300 && dealFrame < 0; ++f) {
        g.Step(1);
        json s = g.State();
        if (mainFrame < 0 && s["scene"] == "MainScene")
            mainFrame = s["frame"];
        // The empty check has to come first: indexing an empty json array here would add a null
        // element, whose state differs from "Null" and would pass for a deal.
        if (mainFrame >= 0 && !s["tray"].empty() && s["tray"][0]["state"] != "Null")
            dealFrame = s["frame"];
    }
    ASSERT_GE(mainFrame, 0);
    ASSERT_GE(dealFrame, 0);
    EXPECT_EQ(g.State()["typePlay"], "Normal");
    // 0.7 s on the 1/60 s step, counted from the scene's first frame.
    EXPECT_NEAR(dealFrame - mainFrame, 42, 1);
}

TEST(Scenario, ADropOffTheBoardOrOnABlockReturnsThePiece) {
    GameDriver g;
    MarkPlayedBefore(g);
    json s = g.Boot();
    const BoardView before(s["board"]);
    g.TakeSounds();
    // Drop returns the state taken while the piece was still held, which is the only point where
    // the acceptance of the hover can be read.
    const json held = g.Drop(0, {-4, -4});
    EXPECT_FALSE(held["drag"]["accepted"]);
    s = g.State();
    EXPECT_EQ(BoardView(s["board"]).cells, before.cells);
    EXPECT_EQ(s["tray"][0]["state"], "Show");
    EXPECT_EQ(s["score"], 0);
    EXPECT_TRUE(g.TakeSounds().empty());

    // Put one piece down, then try to drop another onto it.
    const auto fit = before.FirstFit(s["tray"][0]["blocks"]);
    ASSERT_TRUE(fit);
    g.Drop(0, *fit);
    s = g.State();
    const BoardView after(s["board"]);
    ASSERT_NE(after.cells, before.cells);
    const json other = s["tray"][1];
    // The dealt pieces are not fixed by the test, so it first makes sure that the second piece
    // really collides at this cell; otherwise the drop would be legal.
    ASSERT_FALSE(after.Fits(other["blocks"], *fit));
    g.TakeSounds();
    g.Drop(1, *fit);
    s = g.State();
    EXPECT_EQ(BoardView(s["board"]).cells, after.cells);
    // Compared with the state before the drop and not with "Show", since the first piece may have
    // changed what this slot shows.
    EXPECT_EQ(s["tray"][1]["state"], other["state"]);
    EXPECT_TRUE(g.TakeSounds().empty());
}

// A player who picks a piece up and lets go where the finger started expects it back in the
// tray, on any screen: the held piece must be off the board anywhere over a press area.
class PutBack : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PutBack, APieceLetGoOverTheTrayReturnsToItsSlot) {
    const auto [w, h] = GetParam();
    GameDriver g({}, 11, w, h);
    MarkPlayedBefore(g);
    json s = g.Boot();
    const BoardView before(s["board"]);
    // The slot's centre, and a point near the top of its press area (0.9 above the centre).
    for (const float above : {0.0f, 0.85f}) {
        // All six presses of a screen size share one game, so each must leave the board and the
        // slot as they were for the next to start from "Show".
        for (int slot = 0; slot < 3; ++slot) {
            s = g.State();
            ASSERT_EQ(s["tray"][slot]["state"], "Show");
            // This refers into s, which is assigned anew after the release, so it must not be used
            // beyond that point.
            const json& world = s["tray"][slot]["world"];
            const engine::Vec2 p = g.ToScreen(s, world[0], world[1].get<float>() + above);
            const std::string at = std::to_string(p.x) + " " + std::to_string(p.y);
            g.Do("press " + at);
            // The finger stays still for 20 frames so that the lift of the held piece is included
            // when its acceptance is checked.
            g.Step(20);
            EXPECT_FALSE(g.State()["drag"]["accepted"]) << w << "x" << h << " slot " << slot;
            g.Do("release");
            g.Step(2);
            s = g.State();
            EXPECT_EQ(BoardView(s["board"]).cells, before.cells)
                << w << "x" << h << " slot " << slot;
            EXPECT_EQ(s["tray"][slot]["state"], "Show");
        }
    }
}

// Each pair is a width and a height in pixels, covering narrow, wide and tall screens.
INSTANTIATE_TEST_SUITE_P(Screens, PutBack,
                         ::testing::Values(std::pair{540, 960}, std::pair{768, 1024},
                                           std::pair{1080, 2400}, std::pair{480, 800}));

// Greedy: the slot and cell that clear the most lines.
struct Move {
    // A slot of -1 means no move was found. Starting lines at -1 lets a move that clears nothing
    // still beat the initial value.
    int slot = -1;
    Cell cell{0, 0};
    int lines = -1;
};

Move BestMove(const BoardView& board, const json& tray) {
    Move best;
    for (int i = 0; i < 3; ++i) {
        // Only slots shown as playable are tried, while AnyPieceFits counts every slot that is not
        // empty. The whole-game test relies on that difference to notice a fitting piece that is
        // not lit.
        if (tray[i]["state"] != "Show")
            continue;
        for (int r = 0; r < board.rows; ++r)
            for (int c = 0; c < board.cols; ++c) {
                if (!board.Fits(tray[i]["blocks"], {r, c}))
                    continue;
                // Place changes the view it is called on, so each trial works on a copy.
                BoardView trial = board;
                const int lines = trial.Place(tray[i]["blocks"], {r, c});
                // Strictly greater keeps the first of equal moves: lowest slot, then row, then
                // column. This makes the bot's choice repeatable.
                if (lines > best.lines)
                    best = {i, {r, c}, lines};
            }
    }
    return best;
}

bool AnyPieceFits(const BoardView& board, const json& tray) {
    for (const auto& slot : tray)
        if (slot["state"] != "Null" && board.FirstFit(slot["blocks"]))
            return true;
    return false;
}

// Plays against a model: each drop is worked out on a BoardView first, and the game's board,
// score, sounds and refill must then agree with it. The end is checked in both directions, as no
// piece may fit when the game is over and one must fit while it goes on.
TEST(Scenario, AWholeGameScoresEveryDropAndEndsExactlyWhenNothingFits) {
    GameDriver g(std::string{}, 5);
    MarkPlayedBefore(g);
    json s = g.Boot();
    int clears = 0, refills = 0;
    for (int move = 0; move < 400; ++move) {
        const BoardView board(s["board"]);
        if (s["state"] == "Waiting") {
            EXPECT_FALSE(AnyPieceFits(board, s["tray"])) << "game over while a piece still fits";
            break;
        }
        ASSERT_EQ(s["state"], "Ingame");
        ASSERT_TRUE(AnyPieceFits(board, s["tray"])) << "still in play with no piece that fits";
        const Move m = BestMove(board, s["tray"]);
        ASSERT_GE(m.slot, 0) << "a piece fits but none is lit";
        // Copied, because s is replaced after the drop and the block count is still needed for the
        // score.
        const json blocks = s["tray"][m.slot]["blocks"];
        // Counted before the drop: two empty slots mean that this piece is the last one, so a new
        // deal must follow.
        const int emptyBefore =
            static_cast<int>(std::count_if(s["tray"].begin(), s["tray"].end(),
                                           [](const json& t) { return t["state"] == "Null"; }));
        BoardView expected = board;
        const int lines = expected.Place(blocks, m.cell);
        const int scoreBefore = s["score"];
        g.TakeSounds();
        const json held = g.Drop(m.slot, m.cell);
        ASSERT_TRUE(held["drag"]["accepted"]) << "move " << move;
        ASSERT_EQ(held["drag"]["cell"], json::array({m.cell.r, m.cell.c}));
        g.Step(2);
        s = g.State();
        const auto sounds = g.TakeSounds();
        // Place is given no colour, so just the occupied cells can be compared, not the IDs in
        // them.
        EXPECT_EQ(BoardView(s["board"]).Occupied(), expected.Occupied()) << "move " << move;
        // For example, a piece of 4 blocks that clears 2 lines earns 30 + 4 = 34.
        EXPECT_EQ(s["score"].get<int>() - scoreBefore,
                  LineBonus(lines) + static_cast<int>(blocks.size()));
        const bool collect = std::any_of(sounds.begin(), sounds.end(), IsCollectSound);
        const bool stop = std::find(sounds.begin(), sounds.end(), "SoundStop") != sounds.end();
        // A drop makes either a collect sound or the stop sound, depending on whether it cleared a
        // line, and never both.
        EXPECT_EQ(collect, lines > 0);
        EXPECT_EQ(stop, lines == 0);
        // Adds one per clearing move, however many lines went. With refills it proves at the end
        // that the game did exercise both cases.
        clears += lines > 0;
        if (emptyBefore == 2) {
            ++refills;
            for (const auto& slot : s["tray"])
                EXPECT_NE(slot["state"], "Null") << "the tray refills after the third piece";
        }
    }
    EXPECT_EQ(s["state"], "Waiting") << "the bot should run out of room within the moves allowed";
    EXPECT_GT(clears, 0);
    EXPECT_GT(refills, 0);
    // The game is over: nothing is left to restore, and going away now saves nothing.
    EXPECT_EQ(g.session().store().GetInt("continue"), 0);
    g.Do("background");
    g.Step(2);
    EXPECT_EQ(g.session().store().GetInt("continue"), 0);
}

TEST(Scenario, ADamagedSaveIsDroppedAndAFreshGameDealt) {
    TempStore store;
    {
        // The seeding store lives in its own block so that it is closed before the driver opens
        // the same file.
        platform::SqliteStore seed(store.path);
        seed.SetInt("timeplay", 1);
        seed.SetInt("continue", 1);
        // The five fields are there, but one of the cells is not a number and there are 3 of them
        // where 64 are needed.
        seed.SetString("continuedata", "3-9-x-+12+I1-1++");
    }
    GameDriver g(store.path);
    const json s = g.Boot();
    EXPECT_EQ(BoardView(s["board"]).Filled(), 0);
    EXPECT_EQ(s["score"], 0);
    for (const auto& slot : s["tray"])
        EXPECT_NE(slot["state"], "Null");
    // The damaged text is gone: the fresh game took its place as soon as it was dealt.
    EXPECT_EQ(g.session().store().GetInt("continue"), 1);
    // Reading the new save with the game's own parser proves that it is complete: 64 cells, colour
    // IDs 0 to 8 and a readable tray.
    const auto saved =
        tessel::ParseSaveText(g.session().store().GetString("continuedata"), 8, 8, 9);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->score, 0);
    EXPECT_EQ(std::count(saved->cells.begin(), saved->cells.end(), tessel::SavedGame::emptyCell),
              64);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(saved->tray[i].has_value()) << "slot " << i;
        EXPECT_EQ(tessel::TypePattem::Name(saved->tray[i]->type), s["tray"][i]["type"]);
    }
}

TEST(Scenario, ASaveWithNoFreeCellStartsAFreshGameInsteadOfHanging) {
    TempStore store;
    std::string full;
    for (int i = 0; i < 64; ++i)
        full += "0-";
    {
        platform::SqliteStore seed(store.path);
        seed.SetInt("timeplay", 1);
        seed.SetInt("continue", 1);
        // The text has the right number of cells and fields; what rules it out is that all 64
        // cells are filled, which leaves no room for any piece.
        seed.SetString("continuedata", full + "+50+++");
    }
    GameDriver g(store.path);
    const json s = g.Boot();
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_EQ(BoardView(s["board"]).Filled(), 0);
    EXPECT_EQ(s["score"], 0);
    for (const auto& slot : s["tray"])
        EXPECT_NE(slot["state"], "Null");
}

TEST(Scenario, ARestoredGameInWhichNothingFitsEndsAndIsNotSavedAgain) {
    // A checkerboard: no line is full and no two free cells touch, so neither the 2 x 2
    // square nor the bar of two fits anywhere.
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r + c) % 2 == 0 ? "3-" : "9-";
    // Every other cell holds colour 3, so 32 are filled and 32 free. The parser accepts this text,
    // and it is the game that must find, after restoring it, that no piece fits.
    const std::string text = cells + "+120+O1-0+I0-0+I0-1";
    TempStore store;
    {
        platform::SqliteStore seed(store.path);
        seed.SetInt("timeplay", 1);
        seed.SetInt("continue", 1);
        seed.SetString("continuedata", text);
    }
    GameDriver g(store.path);
    const json s = g.Boot();
    EXPECT_EQ(BoardView(s["board"]).Filled(), 32);
    EXPECT_EQ(s["score"], 120);
    // Only "not Ingame" is asked, as the sequence may not have reached its final state by the end
    // of Boot.
    EXPECT_NE(s["state"], "Ingame") << "the game-over sequence has begun";
    EXPECT_EQ(g.session().store().GetInt("continue"), 0);
    g.Do("background");
    g.Step(2);
    EXPECT_EQ(g.session().store().GetInt("continue"), 0) << "an ended game is not saved again";
    EXPECT_EQ(g.session().store().GetString("continuedata"), "");
}

TEST(Scenario, TheStoredSoundSwitchIsAppliedAtStart) {
    for (const int sound : {0, 1}) {
        SCOPED_TRACE(sound);
        GameDriver g;
        MarkPlayedBefore(g);
        // Set before Boot, since the switch is read at the start.
        g.session().store().SetInt("sound", sound);
        const json s = g.Boot();
        g.TakeSounds();
        const BoardView board(s["board"]);
        const auto fit = board.FirstFit(s["tray"][0]["blocks"]);
        ASSERT_TRUE(fit);
        g.Drop(0, *fit);
        // A drop that lands makes a sound whether or not it clears a line, so silence must mean
        // that the switch is off.
        EXPECT_EQ(g.TakeSounds().empty(), sound == 0);
    }
}

TEST(Scenario, AGameSentToTheBackgroundComesBackAtTheNextStart) {
    TempStore store;
    json saved;
    std::string savedText;
    {
        // The first game ends with this block, so the second one can get its state only from the
        // store file.
        GameDriver g(store.path, 21);
        MarkPlayedBefore(g);
        json s = g.Boot();
        // Two moves use two of the three pieces without causing a refill, so the save holds both
        // empty slots and a waiting piece.
        for (int i = 0; i < 2; ++i) {
            const BoardView board(s["board"]);
            const Move m = BestMove(board, s["tray"]);
            ASSERT_GE(m.slot, 0);
            g.Drop(m.slot, m.cell);
            g.Step(30);
            s = g.State();
        }
        g.Do("background");
        g.Step(1);
        saved = g.State();
        EXPECT_EQ(g.session().store().GetInt("continue"), 1);
        savedText = g.session().store().GetString("continuedata");
    }
    // The number differs from the first run's 21, so a matching tray cannot be put down to an
    // identical start.
    GameDriver g(store.path, 99);
    const json s = g.Boot();
    EXPECT_EQ(s["typePlay"], "Normal");
    EXPECT_EQ(s["board"]["cells"], saved["board"]["cells"]);
    EXPECT_EQ(s["score"], saved["score"]);
    EXPECT_EQ(s["scoreShown"], std::to_string(saved["score"].get<int>()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s["tray"][i]["state"], saved["tray"][i]["state"]) << "slot " << i;
        EXPECT_EQ(s["tray"][i]["type"], saved["tray"][i]["type"]) << "slot " << i;
        // An empty slot has no turn count or blocks worth comparing.
        if (saved["tray"][i]["state"] == "Null")
            continue;
        EXPECT_EQ(s["tray"][i]["rotateTime"], saved["tray"][i]["rotateTime"]) << "slot " << i;
        EXPECT_EQ(s["tray"][i]["blocks"], saved["tray"][i]["blocks"]) << "slot " << i;
    }
    // The reader clears the save, and the restored game is saved again in the same write, so
    // an app ended before the next move still comes back to it.
    EXPECT_EQ(g.session().store().GetInt("continue"), 1);
    EXPECT_EQ(g.session().store().GetString("continuedata"), savedText);
}

}  // namespace

namespace {

// Fast, random fingers anywhere, the app sent away and back: the game keeps its rules.
TEST(Scenario, RandomTappingNeverBreaksTheGame) {
    GameDriver g(std::string{}, 17);
    MarkPlayedBefore(g);
    json s = g.Boot();
    // A fixed seed repeats the same taps on every run with the same standard library; the
    // distribution's results may differ between libraries.
    std::mt19937 rng(1234);
    // Gives 0 to n - 1, both included, so n must be at least 1.
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const float w = s["screen"][0], h = s["screen"][1];
    for (int i = 0; i < 1500; ++i) {
        const float x = static_cast<float>(pick(static_cast<int>(w))),
                    y = static_cast<float>(pick(static_cast<int>(h)));
        // Out of ten, three are presses, three moves, two releases, one a switch to or from the
        // background and one the back key. Nothing pairs them up, so a release without a press or
        // two presses in a row do occur.
        switch (pick(10)) {
            case 0:
            case 1:
            case 2:
                g.Do("press " + std::to_string(x) + " " + std::to_string(y));
                break;
            case 3:
            case 4:
            case 5:
                g.Do("move " + std::to_string(x) + " " + std::to_string(y));
                break;
            case 6:
            case 7:
                g.Do("release");
                break;
            case 8:
                g.Do(pick(2) ? "background" : "foreground");
                break;
            default:
                g.Do("back");
                break;
        }
        // Runs 0 to 3 frames; with 0 the next command arrives before the game has had a frame to
        // react.
        g.Step(pick(4));
        // The state is examined at every 50th command, 30 times in all, and the commands between
        // are there to provoke a failure.
        if (i % 50 != 0)
            continue;
        s = g.State();
        ASSERT_TRUE(s["state"] == "Ingame" || s["state"] == "Pause" || s["state"] == "Waiting")
            << s["state"];
        for (const auto& slot : s["tray"]) {
            if (slot["state"] == "Null")
                continue;
            EXPECT_FALSE(slot["blocks"].empty());
        }
    }
}

}  // namespace
