// The outside services in the whole game on the headless platform: the house banner and card,
// sharing and store links, as the automation state reports them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/CommandLine.h"
#include "engine/Overlay.h"
#include "game/flow/AdsController.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/PauseScript.h"

namespace {

using testing_support::GameDriver;
using testing_support::json;

constexpr const char* kStore = "https://play.google.com/store/apps/details?id=com.tessel.game";
constexpr const char* kDeveloper = "https://play.google.com/store/apps/developer?id=Tessel";

// A fresh store would give 0 for this key. The scenarios write 1 before they run a frame, so the
// game finds the value when it starts.
void MarkPlayedBefore(GameDriver& g) {
    g.session().store().SetInt("timeplay", 1);
}

// Looks at the last frame drawn, so a frame must have run since the change being checked. The
// comparison adds 1 for a command on the overlay layer and 0 for others.
int OverlayCommands(app::Session& s) {
    int n = 0;
    for (const auto& c : s.engine().lastDrawList().commands)
        n += c.layer == engine::kOverlayLayer;
    return n;
}

// The pause button's centre on the driver's 360 x 640 screen (canvas scale 0.5).
std::string PausePoint() {
    return "325 36";
}

TEST(ServicesScenario, EveryGameStartAsksForABannerThatFillsHalfASecondLater) {
    GameDriver g;
    MarkPlayedBefore(g);
    int mainFrame = -1;
    // Steps one frame at a time to stop on the first frame in the main scene; 300 frames without
    // it leave -1 and fail the assertion below.
    for (int f = 0; f < 300 && mainFrame < 0; ++f) {
        g.Step(1);
        if (g.State()["scene"] == "MainScene")
            mainFrame = f;
    }
    ASSERT_GE(mainFrame, 0);
    json s = g.State();
    // The request is already counted here while the banner is still empty, which shows that asking
    // and filling are two separate moments.
    EXPECT_EQ(s["ads"]["bannerRequests"], 1);
    EXPECT_FALSE(s["ads"]["banner"]);
    int filled = -1;
    for (int f = 1; f <= 60 && filled < 0; ++f) {
        g.Step(1);
        if (g.State()["ads"]["banner"])
            filled = f;
    }
    // Half a second is 30 frames at 60 a second, with one frame of tolerance either way. If the
    // banner did not fill within 60 frames, filled is still -1 and this fails.
    EXPECT_NEAR(filled, 30, 1);

    // The next game (try again or restart) replaces it with a new one.
    tessel::MainCanvas::Main()->Reset(true);
    s = g.State();
    EXPECT_EQ(s["ads"]["bannerRequests"], 2);
    EXPECT_FALSE(s["ads"]["banner"]) << "the new banner is empty until its advert arrives";
    // 31 frames are the 30 of the wait plus the one of tolerance.
    g.Step(31);
    EXPECT_TRUE(g.State()["ads"]["banner"]);
    EXPECT_EQ(g.State()["ads"]["interstitialsShown"], 0);
}

TEST(ServicesScenario, InterstitialBeforeItLoadedShowsNothing) {
    GameDriver g;
    MarkPlayedBefore(g);
    for (int f = 0; f < 300 && g.State()["scene"] != "MainScene"; ++f)
        g.Step(1);
    // Called on the first frame in the main scene, before the advert is in, so the call must leave
    // both the count and the screen unchanged.
    tessel::AdsController::Instance()->ShowInterstitial();
    g.Step(1);
    json s = g.State();
    EXPECT_EQ(s["ads"]["interstitialsShown"], 0);
    EXPECT_FALSE(s["ads"]["interstitial"]);
    g.Step(120);  // both loads are in by now: the next game over has its advert
    tessel::AdsController::Instance()->ShowInterstitial();
    // The second call comes while the first card is up and must not be counted again: the total
    // below is 1, not 2.
    tessel::AdsController::Instance()->ShowInterstitial();
    g.Step(1);
    EXPECT_EQ(g.State()["ads"]["interstitialsShown"], 1);
}

// The card has to take the whole tap, press and release, without passing it to the button
// underneath. The same tap is therefore made twice: the first closes the card and leaves the game
// running, the second pauses it.
TEST(ServicesScenario, CardKeepsTapsFromTheGameUntilATapClosesIt) {
    GameDriver g;
    MarkPlayedBefore(g);
    g.Boot();
    tessel::AdsController::Instance()->ShowInterstitial();
    g.Step(1);
    json s = g.State();
    ASSERT_TRUE(s["ads"]["interstitial"]);
    EXPECT_EQ(s["ads"]["interstitialsShown"], 1);
    EXPECT_GT(OverlayCommands(g.session()), 0);
    // Reported as the top screen, with nothing under it to press.
    EXPECT_EQ(s["panels"].back(), "interstitial");
    EXPECT_TRUE(s["buttons"].empty());

    // A tap on the pause button goes to the card.
    g.Do("press " + PausePoint());
    // Frames run between press and release so that the input is seen in both states.
    g.Step(2);
    g.Do("release");
    g.Step(2);
    s = g.State();
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_FALSE(s["ads"]["interstitial"]);

    g.Do("press " + PausePoint());
    g.Step(2);
    g.Do("release");
    // 0.05 s is 3 frames at 60 a second, so the fourth leaves one to spare.
    g.Step(4);  // the button grows for 0.05 s before it acts
    EXPECT_EQ(g.State()["state"], "Pause") << "the same tap reaches the game once the card is gone";
}

// Reading the state empties the lists of shared texts and opened links, so a result is read once
// into s and checked there. The notice is different: it is reported for as long as it is shown.
TEST(ServicesScenario, SharedTextAndOpenedLinksAreReportedOnceAndTheNoticeFades) {
    GameDriver g;
    MarkPlayedBefore(g);
    json s = g.Boot();
    EXPECT_EQ(s["shared"], json::array());
    EXPECT_EQ(s["opened"], json::array());
    EXPECT_EQ(s["notice"], "");

    // Sharing waits for the end of the frame as a task of this screen, so the screen must be
    // active and a frame must run before the link is reported.
    tessel::MainCanvas::Main()->lostScript->node().SetActive(true);
    tessel::MainCanvas::Main()->lostScript->ShareGame();
    g.Step(1);
    s = g.State();
    EXPECT_EQ(s["shared"], json::array({kStore}));
    EXPECT_EQ(s["notice"], "Link copied");
    s = g.State();
    EXPECT_EQ(s["shared"], json::array()) << "reported once";
    EXPECT_EQ(s["notice"], "Link copied") << "the notice is what is on screen";
    // 120 frames are 2 s, longer than the 1.8 s for which a notice is held and then faded.
    g.Step(120);
    EXPECT_EQ(g.State()["notice"], "");

    tessel::PauseScript& pause = *tessel::MainCanvas::Main()->pauseScript;
    pause.RateClick();
    pause.MoreClick();
    // Both links are opened by the clicks themselves, with no frame in between, and are listed in
    // the order of the clicks.
    EXPECT_EQ(g.State()["opened"], json::array({kStore, kDeveloper}));
    EXPECT_EQ(g.State()["opened"], json::array());
}

TEST(ServicesScenario, AdsOffDrawsNothingAndEveryCallIsANoOp) {
    // Both settings go through the same steps, so the zeros with adverts off are due to the switch
    // and not to a scene that had not got far enough.
    for (bool on : {true, false}) {
        app::Options o;
        o.headless = o.automation = o.memoryStore = true;
        o.seed = 5;
        o.width = 360;
        o.height = 640;
        o.ads = on;
        app::Session session(o);
        session.store().SetInt("timeplay", 1);
        session.Execute("step 200");
        tessel::AdsController::Instance()->ShowInterstitial();
        tessel::AdsController::Instance()->ShowBanner();
        // 60 frames give the banner asked for just above time to arrive, which takes about 30.
        session.Execute("step 60");
        const json s = json::parse(session.Execute("state"));
        ASSERT_EQ(s["scene"], "MainScene");
        EXPECT_EQ(s["ads"]["banner"], on);
        // With adverts on, one request comes from the start of the game and one from the direct
        // call above.
        EXPECT_EQ(s["ads"]["bannerRequests"], on ? 2 : 0);
        EXPECT_EQ(s["ads"]["interstitialsShown"], on ? 1 : 0);
        EXPECT_EQ(OverlayCommands(session) > 0, on) << (on ? "--ads on" : "--ads off");
    }
}

TEST(ServicesCommandLine, AdsTakesOnOrOff) {
    auto parse = [](std::vector<const char*> args) {
        // The parser expects the program's name as the first argument, as main receives it. The
        // list is taken by value, so the insertion changes only this copy.
        args.insert(args.begin(), "tessel");
        return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
    };
    EXPECT_TRUE(parse({}).options->ads);
    EXPECT_FALSE(parse({"--ads", "off"}).options->ads);
    // When the option is repeated, the last one counts.
    EXPECT_TRUE(parse({"--ads", "off", "--ads", "on"}).options->ads);
    // An unknown word and a missing value both leave the options empty instead of falling back to
    // the default.
    EXPECT_FALSE(parse({"--ads", "maybe"}).options.has_value());
    EXPECT_FALSE(parse({"--ads"}).options.has_value());
}

}  // namespace
