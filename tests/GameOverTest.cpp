// The game-over screen: the final score's count-up, the timed sequence after a game ends, the
// score and best it shows, and try again (button or back key) into a new game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "GameDriver.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/InGameScript.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/store/SqliteStore.h"

namespace {

using testing_support::BoardView;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::StepUntil;
using testing_support::TempStore;

constexpr double kFrame = 1.0 / 60;
constexpr double kSlack = 3 * kFrame;  // three frames at 60 fps

// --- the count-up, on its own -------------------------------------------------------------

struct CountUpCase {
    // A score of 0 has no ticks at all: the label already reads "0", so its text never changes.
    int score;
    int step;   // how far each tick goes
    // The score divided by the step, rounded up: 150 by 4 is 37.5, so 38 ticks, the last of them
    // shorter than the others.
    int ticks;  // ticks until the final score shows
    bool overBest;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case
// instead of dumping its bytes, so it has to stay in the same namespace as CountUpCase.
void PrintTo(const CountUpCase& c, std::ostream* os) {
    *os << "score " << c.score << (c.overBest ? ", new best" : "");
}

// Runs LostScript in a bare scene built by hand, with no game or store behind it, so a test sets
// the score and the new-best flag directly and steps the frames itself.
class CountUp : public ::testing::TestWithParam<CountUpCase> {
  protected:
    void SetUp() override {
        fx.Load([this](engine::Scene& s) {
            auto& root = s.CreateNode("Canvas");
            root.AddComponent<engine::Canvas>();
            inGame = &s.CreateNode("InGame", &root).AddComponent<tessel::InGameScript>();
            auto& lostNode = s.CreateNode("GameOver", &root);
            lostNode.AddComponent<engine::UiRect>();
            lost = &lostNode.AddComponent<tessel::LostScript>();
            auto& label = s.CreateNode("Score", &lostNode);
            label.AddComponent<engine::UiRect>();
            lost->scoreText = &label.AddComponent<engine::UiText>();
            lost->overBestObj = &s.CreateNode("NewBest", &lostNode);
        });
        canvas.inGameScript = inGame;
        // The canvas is reached through a static pointer, so it is set before any LostScript call
        // and has to point at a canvas that lives as long as the test.
        tessel::MainCanvas::mainCanvas = &canvas;
        lost->Reset();
        lost->SetActive(true);
    }
    // The canvas is a member of the fixture and dies with it; without this the static pointer
    // would dangle into the next test.
    void TearDown() override { tessel::MainCanvas::mainCanvas = nullptr; }

    fakes::FakeEngine fx;
    tessel::MainCanvas canvas;
    // These two point at components of the scene loaded into fx and are not owned here.
    tessel::InGameScript* inGame = nullptr;
    tessel::LostScript* lost = nullptr;
};

// Ticks are seen from outside, as changes of the label's text from one frame to the next, so a
// tick that left the text alone would not be counted.
TEST_P(CountUp, TicksEveryTwentiethOfASecondByItsStepAndStopsOnTheExactScore) {
    const CountUpCase c = GetParam();
    inGame->isOverBest = c.overBest;
    lost->score = c.score;
    lost->AnimScore();
    EXPECT_EQ(lost->scoreText->text(), "0") << "starts from nothing";

    std::vector<int> values;
    std::vector<double> at;
    // Stays negative until the mark is first seen, which is also how the case without a new best
    // is told apart at the end.
    double markAt = -1;
    std::string last = lost->scoreText->text();
    const double start = fx.engine.time.time;
    // Four seconds leave room to spare: the longest case needs 38 ticks, about 1.9 s, or some 2.5
    // s if each came a full frame late. The rest of the time would expose a tick past the final
    // score.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        fx.engine.RunFrame();
        if (lost->scoreText->text() != last) {
            last = lost->scoreText->text();
            values.push_back(std::stoi(last));
            at.push_back(fx.engine.time.time - start);
        }
        if (markAt < 0 && lost->overBestObj->activeSelf())
            markAt = fx.engine.time.time - start;
    }
    // Has to be fatal, because the loop below indexes values and at up to c.ticks and would read
    // past their end if fewer changes were seen.
    ASSERT_EQ(static_cast<int>(values.size()), c.ticks);
    for (int k = 0; k < c.ticks; ++k) {
        // The cap matters on the last tick: for 89 by 3, tick 29 shows 87 and tick 30 would reach
        // 90, but shows 89.
        EXPECT_EQ(values[k], std::min(c.score, (k + 1) * c.step)) << "tick " << k + 1;
        // Ticks land on whole frames, so each may add up to a frame of lateness and the tolerance
        // grows with the count: tick 10 is due at 0.5 s, give or take ten frames.
        EXPECT_NEAR(at[k], 0.05 * (k + 1), (k + 1) * kFrame) << "tick " << k + 1;
        if (k > 0) {
            // The growing tolerance above is loose for late ticks, so the gap between neighbours
            // is held to a single frame as well.
            EXPECT_NEAR(at[k] - at[k - 1], 0.05, kFrame) << "tick " << k + 1;
        }
    }
    EXPECT_EQ(lost->scoreText->text(), std::to_string(c.score));
    if (c.overBest) {
        // Without ticks the vector is empty and back() would be undefined, so the delay is then
        // measured from the start.
        const double lastTick = c.ticks ? at.back() : 0;
        EXPECT_NEAR(markAt - lastTick, 0.15, 2 * kFrame) << "the mark follows the last tick";
    } else {
        EXPECT_LT(markAt, 0) << "no mark without a new best";
    }
}

// The step grows with the score, which keeps the count-up about equally long: 30 ticks for 89 take
// 1.5 s, and 33 ticks for 450 take 1.65 s.
INSTANTIATE_TEST_SUITE_P(FinalScores, CountUp,
                         ::testing::Values(CountUpCase{0, 3, 0, false},
                                           CountUpCase{89, 3, 30, true},
                                           CountUpCase{150, 4, 38, false},
                                           CountUpCase{300, 9, 34, true},
                                           CountUpCase{450, 14, 33, false}));

// --- whole games, through the automation commands -----------------------------------------

// A restored game on a checkerboard in which no piece of the tray fits: it ends at once.
void SeedLostGame(const std::string& path, int best) {
    // Row by row, 64 entries of two characters each; the parity of r + c makes every entry differ
    // from its neighbours above, below and beside it.
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r + c) % 2 == 0 ? "3-" : "9-";
    // The store is local to this function, so it is closed again before the game opens the same
    // file.
    platform::SqliteStore seed(path);
    seed.SetInt("timeplay", 1);
    seed.SetInt("best", best);
    // Marks the saved game as one to resume; the tests read the same key back to check that an
    // ended game has cleared it.
    seed.SetInt("continue", 1);
    // The board, the score and the three tray pieces are joined by plus signs. The 120 is the
    // final score that the tests below expect.
    seed.SetString("continuedata", cells + "+120+O1-0+I0-0+I0-1");
}

bool InState(const json& s, const char* state) {
    return s["state"] == state;
}

// Gives a null value when the game-over panel lists no such button. Tap reads the rectangle out of
// what it is handed, so it needs a button that was found.
json Button(const json& s, const std::string& name) {
    for (const auto& b : s["buttons"])
        if (b["panel"] == "gameover" && b["name"] == name)
            return b;
    return {};
}

void Tap(GameDriver& g, const json& button) {
    // The rectangle is x, y, width, height, and the press goes to its centre: for 100, 40, 60, 20
    // that is 130, 50.
    const float x = button["screen"][0].get<float>() + button["screen"][2].get<float>() / 2;
    const float y = button["screen"][1].get<float>() + button["screen"][3].get<float>() / 2;
    g.Do("press " + std::to_string(x) + " " + std::to_string(y));
    // A frame between press and release lets the game see the two as separate events.
    g.Step(1);
    g.Do("release");
    g.Step(1);
    g.Step(3);  // a button acts once it has grown, 0.05 s after the tap
}

class GameOverScreen : public ::testing::Test {
  protected:
    // Boots into the lost game; returns the time the game ended.
    double StartLost(int best = 50) {
        // Seeding comes first because the game picks up the saved state as it boots.
        SeedLostGame(store.path, best);
        g.emplace(store.path);
        // The state turns to Waiting when the game ends, so the time of this frame is the zero
        // point for the timings in the tests below.
        const json s = StepUntil(*g, [](const json& s) { return InState(s, "Waiting"); });
        return s["time"];
    }
    // Boots into the lost game unless booted, and waits until the screen takes try again and the
    // card is gone.
    json ReadyForTryAgain() {
        // A test that needs the end time calls StartLost itself first; this then carries on with
        // that same game instead of booting another.
        if (!g)
            StartLost();
        // Both conditions are needed, since the tip card can cover the screen independently of the
        // state.
        StepUntil(*g, [](const json& s) {
            return InState(s, "GameOver") && !s["ads"]["interstitial"].get<bool>();
        });
        return g->State();
    }

    // Declared before g, so the game is destroyed first, while its store file still exists.
    TempStore store;
    // Optional because the game may only be made once the store has been seeded.
    std::optional<GameDriver> g;
};

TEST_F(GameOverScreen, RunsItsTimelineFromTheEndOfTheGame) {
    const double end = StartLost();
    // Throws away the sounds made up to the end of the game, so that only the sequence's own are
    // looked at.
    g->TakeSounds();
    // Each holds the first time its event is seen, with -1 for not yet. An event that never comes
    // keeps -1 and fails its check at the end.
    double lose = -1, advert = -1, cameraOut = -1, panel = -1, over = -1;
    float restY = 0;
    int shownBefore = g->State()["ads"]["interstitialsShown"];
    // The eight-second limit ends the loop even if the sequence gets stuck; it should be over by
    // about 5.55 s.
    while (over < 0 && g->State()["time"].get<double>() - end < 8) {
        g->Step(1);
        const json s = g->State();
        const double t = s["time"].get<double>() - end;
        for (const auto& name : s["sounds"])
            if (name == "SoundLose" && lose < 0)
                lose = t;
        if (advert < 0 && s["ads"]["interstitialsShown"].get<int>() > shownBefore)
            advert = t;
        // The glide in of the restored game is long over by then.
        if (t < 2)
            restY = s["camera"]["position"][1];
        else if (cameraOut < 0 && s["camera"]["position"][1].get<float>() > restY + 0.01f)
            cameraOut = t;
        // The best score's text is empty until the panel comes in, so its first appearance serves
        // as the panel's moment.
        if (panel < 0 && s["gameOver"]["bestShown"] != "")
            panel = t;
        if (over < 0 && InState(s, "GameOver"))
            over = t;
        // Up to the last step the state has to remain Waiting; a detour through another state
        // fails at the frame where it happens.
        if (over < 0) {
            ASSERT_TRUE(InState(s, "Waiting")) << "at " << t;
        }
    }
    EXPECT_NEAR(lose, 1.0, kSlack);
    EXPECT_NEAR(advert, 3.5, kSlack);
    EXPECT_NEAR(cameraOut, 4.0, kSlack);
    EXPECT_NEAR(panel, 4.6, kSlack);
    EXPECT_NEAR(over, 5.55, kSlack);
    EXPECT_EQ(g->session().store().GetInt("continue"), 0) << "a lost game is not restored";
}

// The tip card comes at its moment and goes by itself two seconds later, while the final score
// is still counting up, so the end of the count-up (and a new best after it) is seen.
TEST_F(GameOverScreen, TheTipCardClosesByItselfBeforeTheCountUpEnds) {
    const double end = StartLost(50);
    double opened = -1, closed = -1;
    std::string shownAtClose;
    while (closed < 0 && g->State()["time"].get<double>() - end < 9) {
        g->Step(1);
        const json s = g->State();
        const double t = s["time"].get<double>() - end;
        const bool card = s["ads"]["interstitial"];
        if (opened < 0 && card)
            opened = t;
        // The check on opened keeps the frames before the card appears from counting as its
        // closing.
        if (opened >= 0 && !card) {
            closed = t;
            // Taken from the same snapshot as the closing, so it is the score shown in the very
            // frame the card went.
            shownAtClose = s["gameOver"]["scoreShown"];
        }
    }
    EXPECT_NEAR(opened, 3.5, kSlack);
    EXPECT_NEAR(closed - opened, 2.0, kSlack);
    EXPECT_NE(shownAtClose, "120") << "the count-up is still running when the card goes";
    StepUntil(*g, [](const json& s) { return s["gameOver"]["scoreShown"] == "120"; });
}

// The card's large shapes are made while it waits to open, a shape a frame, so its first frame
// only copies them instead of drawing them.
TEST_F(GameOverScreen, TheTipCardsFirstFrameCopiesShapesMadeAhead) {
    StartLost(50);
    const platform::SdlSoftwareFrame& frame =
        *g->session().headless()->sdlRenderer().softwareFrame();
    std::uint64_t keptBefore = 0, copiedBefore = 0;
    // The counters only matter as differences, so they are read again before every step. When the
    // loop ends they hold the values from just before the frame that opened the card, and that one
    // frame can be judged alone.
    for (int i = 0; i < 600 && !g->State()["ads"]["interstitial"].get<bool>(); ++i) {
        keptBefore = frame.meshesKept();
        copiedBefore = frame.meshCopiesDrawn();
        g->Step(1);
    }
    ASSERT_TRUE(g->State()["ads"]["interstitial"].get<bool>()) << "the card opened";
    EXPECT_EQ(frame.meshesKept(), keptBefore) << "nothing was kept in the card's first frame";
    EXPECT_GE(frame.meshCopiesDrawn() - copiedBefore, 4u)
        << "its shadow, rim, body and sheen were copies";
}

// While the card is up, the game-over screen slides in beneath it; the frame the card goes
// draws that screen from what was made meanwhile (the layer textures, the panel's mesh copy)
// rather than making it then.
TEST_F(GameOverScreen, TheFrameTheTipCardGoesCopiesWhatWasMadeUnderIt) {
    StartLost(50);
    const platform::SdlSoftwareFrame& frame =
        *g->session().headless()->sdlRenderer().softwareFrame();
    StepUntil(*g, [](const json& s) { return s["ads"]["interstitial"].get<bool>(); });
    std::uint64_t layersBefore = 0, keptBefore = 0, copiedBefore = 0;
    // The same method as for the opening: on leaving the loop the three counters date from the
    // last frame with the card up, so the differences belong to the frame it went.
    for (int i = 0; i < 600 && g->State()["ads"]["interstitial"].get<bool>(); ++i) {
        layersBefore = frame.layerTexturesMade();
        keptBefore = frame.meshesKept();
        copiedBefore = frame.meshCopiesDrawn();
        g->Step(1);
    }
    ASSERT_FALSE(g->State()["ads"]["interstitial"].get<bool>()) << "the card went";
    EXPECT_EQ(frame.layerTexturesMade(), layersBefore) << "no layer texture made as it went";
    EXPECT_EQ(frame.meshesKept(), keptBefore) << "no mesh copy made as it went";
    EXPECT_GE(frame.meshCopiesDrawn() - copiedBefore, 1u) << "the panel's mesh was a copy";
}

TEST_F(GameOverScreen, ShowsTheExactScoreAndTheBestItBeat) {
    StartLost(50);
    const json s = StepUntil(*g, [](const json& s) { return InState(s, "GameOver"); });
    g->Step(120);  // the count-up of 120 runs on past it
    const json after = g->State();
    EXPECT_EQ(after["gameOver"]["scoreShown"], "120");
    EXPECT_EQ(after["gameOver"]["bestShown"], "120") << "the final score beat the stored 50";
    EXPECT_EQ(g->session().store().GetInt("best"), 120);
    // Searches the dumped text, so it does not matter where in the panel list the name stands. The
    // snapshot is the one from the moment the state turned to GameOver.
    EXPECT_EQ(std::string(s["panels"].dump()).find("gameover") != std::string::npos, true);
}

TEST_F(GameOverScreen, ShowsTheStoredBestWhenNotBeaten) {
    StartLost(5000);
    StepUntil(*g, [](const json& s) { return InState(s, "GameOver"); });
    g->Step(120);
    const json s = g->State();
    EXPECT_EQ(s["gameOver"]["scoreShown"], "120");
    EXPECT_EQ(s["gameOver"]["bestShown"], "5000");
    EXPECT_FALSE(s["gameOver"]["newBest"]);
    EXPECT_EQ(g->session().store().GetInt("best"), 5000);
}

TEST_F(GameOverScreen, FiveButtonsOnceThePanelIsUpAndNoneBefore) {
    const double end = StartLost();
    // Just short of the 4.6 s at which the panel comes in, so buttons listed too early would be
    // caught here.
    const json before =
        StepUntil(*g, [end](const json& s) { return s["time"].get<double>() - end > 4.5; });
    for (const auto& b : before["buttons"])
        EXPECT_NE(b["panel"], "gameover") << "before the panel comes in: " << b["name"];
    const json s = ReadyForTryAgain();
    for (const char* name :
         {"playButton", "moreButton", "rateButton", "soundButton", "shareButton"})
        EXPECT_FALSE(Button(s, name).is_null()) << name;
}

TEST_F(GameOverScreen, TheRoundButtonsSwitchSoundShareAndOpenTheStorePages) {
    const json ready = ReadyForTryAgain();
    g->State();  // drops what was opened or shared before
    // All four taps use positions from one snapshot, which relies on the buttons staying where
    // they are.
    Tap(*g, Button(ready, "soundButton"));
    EXPECT_EQ(g->session().store().GetInt("sound"), 0) << "sound was on; the button turns it off";
    Tap(*g, Button(ready, "rateButton"));
    Tap(*g, Button(ready, "moreButton"));
    Tap(*g, Button(ready, "shareButton"));
    g->Step(2);
    const json s = g->State();
    // Fatal because the two entries are indexed next. They come in the order of the taps, rate
    // before more, while sharing goes to a list of its own.
    ASSERT_EQ(s["opened"].size(), 2u);
    EXPECT_NE(s["opened"][0].get<std::string>().find("details?id="), std::string::npos);
    EXPECT_NE(s["opened"][1].get<std::string>().find("developer?id="), std::string::npos);
    EXPECT_EQ(s["shared"].size(), 1u);
    EXPECT_EQ(s["state"], "GameOver") << "none of them leaves the screen";
}

// Try again by the button or the back key, pressed twice: one new game.
struct TryAgainCase {
    const char* name;
    // Applies to both presses: true sends the back key twice, false taps the play button twice.
    bool backKey;
    // Comes on top of the frames a press steps by itself: one for the back key, five for a tap.
    // Two back keys with 5 between are thus 6 frames apart, a tenth of a second.
    int framesBetween;
};

void PrintTo(const TryAgainCase& c, std::ostream* os) {
    *os << c.name;
}

// GameOverScreen already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TryAgain : public GameOverScreen, public ::testing::WithParamInterface<TryAgainCase> {};

TEST_P(TryAgain, StartsOneNewGameWhoseTrayArrivesSevenTenthsLater) {
    const TryAgainCase c = GetParam();
    const json ready = ReadyForTryAgain();
    // The count of banner requests stands in for the number of games started, and is compared
    // again at the end.
    const int requestsBefore = ready["ads"]["bannerRequests"];
    // Looked up once, so the second tap goes to the same spot even if the panel is already
    // leaving.
    const json play = Button(ready, "playButton");
    ASSERT_FALSE(play.is_null());
    auto press = [&] {
        if (c.backKey) {
            g->Do("back");
            g->Step(1);
        } else {
            Tap(*g, play);
        }
    };
    press();
    g->Step(c.framesBetween);
    press();
    const json begun = StepUntil(*g, [](const json& s) { return InState(s, "Ingame"); });
    const double start = begun["time"];
    EXPECT_EQ(begun["score"], 0);
    EXPECT_EQ(BoardView(begun["board"]).Filled(), 0) << "the gray blocks are gone";
    EXPECT_EQ(g->session().store().GetInt("continue"), 0);
    // The tray counts as dealt only when none of its slots is Null any more.
    const json dealt = StepUntil(*g, [](const json& s) {
        for (const auto& slot : s["tray"])
            if (slot["state"] == "Null")
                return false;
        return true;
    });
    EXPECT_NEAR(dealt["time"].get<double>() - start, 0.7, kSlack);
    // Two more seconds give a second start, if the second press had caused one, time to show up in
    // the request count.
    g->Step(120);
    const json later = g->State();
    EXPECT_EQ(later["state"], "Ingame");
    EXPECT_EQ(later["ads"]["bannerRequests"].get<int>() - requestsBefore, 1)
        << "exactly one new game started";
    EXPECT_EQ(std::string(later["panels"].dump()).find("gameover"), std::string::npos);
}

// The last argument turns each case's name into part of the test's name, so names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Presses, TryAgain,
                         ::testing::Values(TryAgainCase{"ButtonTwice", false, 10},
                                           TryAgainCase{"BackKeyTwiceWithinATenth", true, 5},
                                           TryAgainCase{"BackKeyThenButton", true, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameOverScreen, TheBackKeyWhileWaitingDoesNothing) {
    const double end = StartLost();
    // Well inside the wait: after the losing sound at 1.0 s and before the card at 3.5 s.
    StepUntil(*g, [end](const json& s) { return s["time"].get<double>() - end > 2.0; });
    g->Do("back");
    g->Step(1);
    EXPECT_EQ(g->State()["state"], "Waiting");
    const json over = StepUntil(*g, [](const json& s) { return InState(s, "GameOver"); });
    EXPECT_NEAR(over["time"].get<double>() - end, 5.55, kSlack) << "the sequence runs on";
    // A back key that had been remembered would start a new game within this second and change the
    // state.
    g->Step(60);
    EXPECT_EQ(g->State()["state"], "GameOver") << "no try again was left pending";
}

TEST_F(GameOverScreen, GoingAwayMidSequenceDoesNotBreakIt) {
    const double end = StartLost();
    // Falls between the camera's move at 4.0 s and the panel's entry at 4.6 s, with the tip card
    // up, so several parts of the sequence are under way when the game goes to the background.
    StepUntil(*g, [end](const json& s) { return s["time"].get<double>() - end > 4.3; });
    g->Do("background");
    g->Step(30);
    g->Do("foreground");
    const json over = StepUntil(*g, [](const json& s) { return InState(s, "GameOver"); });
    g->Step(60);
    const json s = g->State();
    EXPECT_EQ(s["gameOver"]["scoreShown"], "120");
    EXPECT_EQ(g->session().store().GetInt("continue"), 0) << "an ended game is not saved";
    // The button is tapped only after the card is gone, as it takes no try again before that.
    StepUntil(*g, [](const json& s) { return !s["ads"]["interstitial"].get<bool>(); });
    const json ready = g->State();
    Tap(*g, Button(ready, "playButton"));
    const json begun = StepUntil(*g, [](const json& s) { return InState(s, "Ingame"); });
    EXPECT_EQ(begun["score"], 0);
    (void)over;
}

// A game played out: the count-up ends on the exact total, and the new best is marked.
TEST(GameOverPlayed, AGamePlayedOutShowsItsExactScoreAndTheNewBestMark) {
    GameDriver g(std::string{}, 7, 360, 640, false);
    // Written before Boot, which this test calls itself, so the game starts with the value in
    // place.
    g.session().store().SetInt("timeplay", 1);
    json s = g.Boot();
    // Ends when the game leaves Ingame, or after 300 rounds so that a bot that never loses cannot
    // loop forever.
    for (int move = 0; move < 300 && InState(s, "Ingame"); ++move) {
        const BoardView board(s["board"]);
        bool dropped = false;
        // Plays the first shown piece that fits anywhere, at the first cell found, and at most one
        // a round, because the board read above is out of date after a drop.
        for (int i = 0; i < 3 && !dropped; ++i) {
            if (s["tray"][i]["state"] != "Show")
                continue;
            if (const auto cell = board.FirstFit(s["tray"][i]["blocks"])) {
                g.Drop(i, *cell);
                dropped = true;
            }
        }
        // Without a drop a single frame still passes, so the tray can fill or the end of the game
        // can be noticed.
        g.Step(dropped ? 3 : 1);
        s = g.State();
    }
    ASSERT_EQ(s["state"], "Waiting") << "the bot should run out of room";
    const int final = s["score"];
    ASSERT_GT(final, 0);
    s = StepUntil(g, [](const json& s) { return InState(s, "GameOver"); });
    // Three seconds outlast the count-up, which takes under two for the scores tried at the top.
    g.Step(60 * 3);
    s = g.State();
    EXPECT_EQ(s["gameOver"]["scoreShown"], std::to_string(final));
    EXPECT_EQ(s["gameOver"]["bestShown"], std::to_string(final));
    EXPECT_TRUE(s["gameOver"]["newBest"]) << "any score beats a best of 0";
    EXPECT_EQ(g.session().store().GetInt("best"), final);
}

}  // namespace
