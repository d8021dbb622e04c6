// The comfort settings on the headless platform: the panel reached from the pause menu, each
// setting stored across a restart, the lift of a held piece, glyphs on the blocks, and reduced
// motion leaving the deal's timing alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "GameDriver.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "game/board/CubeUnit.h"
#include "game/flow/MainObjControl.h"
#include "game/fx/CameraScript.h"
#include "game/tray/PlaneView.h"

namespace {

using testing_support::GameDriver;
using testing_support::json;
using testing_support::TempStore;

constexpr int kFps = 60;

void MarkPlayedBefore(GameDriver& g) {
    g.session().store().SetInt("timeplay", 1);
}

// A tap on a listed button: press and release on its centre, then twelve frames: acted, and
// the button is back at rest for the next tap.
void Tap(GameDriver& g, const std::string& panel, const std::string& name) {
    testing_support::TapButton(g, panel, name, 12);
}

bool HasPanel(const json& s, const std::string& name) {
    for (const auto& p : s["panels"])
        if (p == name)
            return true;
    return false;
}

void OpenSettings(GameDriver& g) {
    Tap(g, "ingame", "pauseButton");
    g.Step(kFps / 2);
    Tap(g, "pause", "settingsButton");
}

// The blocks in view and whether each shows its glyph, with the glyph sprite per colour.
struct Glyphs {
    int blocks = 0;
    int shown = 0;
    std::set<std::string> sprites;
};

Glyphs GlyphsInView(GameDriver& g) {
    Glyphs out;
    for (engine::Component* c : g.session().engine().activeScene()->components())
        if (auto* cube = dynamic_cast<tessel::CubeUnit*>(c)) {
            if (!cube->node().activeInHierarchy() || cube->node().WorldPosition().y < -50)
                continue;
            ++out.blocks;
            if (cube->glyph && cube->glyph->node().activeInHierarchy() && cube->glyph->sprite) {
                ++out.shown;
                out.sprites.insert(cube->glyph->sprite->name + "/" +
                                   std::to_string(cube->GetSpriteID()));
            }
        }
    return out;
}

int TrayBlocks(const json& s) {
    int n = 0;
    for (const auto& slot : s["tray"])
        n += static_cast<int>(slot["blocks"].size());
    return n;
}

TEST(ComfortSettings, EachSettingTappedInThePanelIsKeptAcrossARestart) {
    TempStore file;
    {
        GameDriver g(file.path);
        MarkPlayedBefore(g);
        json s = g.Boot();
        EXPECT_EQ(s["settings"], json({{"glyphs", false}, {"lift", 1}, {"reducedMotion", false}}))
            << "off, today's lift and full motion at first";
        OpenSettings(g);
        s = g.State();
        ASSERT_TRUE(HasPanel(s, "settings"));
        Tap(g, "settings", "glyphsButton");
        Tap(g, "settings", "liftButton");
        Tap(g, "settings", "motionButton");
        s = g.State();
        EXPECT_EQ(s["settings"], json({{"glyphs", true}, {"lift", 2}, {"reducedMotion", true}}));
        g.TakeSounds();
        Tap(g, "settings", "closeButton");
        const auto sounds = g.TakeSounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SoundClick"), 1) << "one click a tap";
        s = g.State();
        EXPECT_FALSE(HasPanel(s, "settings"));
        EXPECT_TRUE(HasPanel(s, "pause")) << "closing goes back to the pause menu";
    }
    {
        GameDriver g(file.path);
        json s = g.Boot();
        EXPECT_EQ(s["settings"], json({{"glyphs", true}, {"lift", 2}, {"reducedMotion", true}}));
        EXPECT_EQ(g.session().store().GetInt("timeplay"), 1) << "the keys beside them stay";
        // The lift steps wrap round: high, then low, then today's again.
        OpenSettings(g);
        Tap(g, "settings", "liftButton");
        EXPECT_EQ(g.State()["settings"]["lift"], 0);
        Tap(g, "settings", "liftButton");
        Tap(g, "settings", "glyphsButton");
        Tap(g, "settings", "motionButton");
    }
    GameDriver g(file.path);
    EXPECT_EQ(g.Boot()["settings"],
              json({{"glyphs", false}, {"lift", 1}, {"reducedMotion", false}}));
}

// Back with the panel up closes the panel and keeps the game paused; a second back resumes.
TEST(ComfortSettings, BackClosesThePanelBeforeThePauseMenu) {
    GameDriver g;
    MarkPlayedBefore(g);
    g.Boot();
    OpenSettings(g);
    ASSERT_TRUE(HasPanel(g.State(), "settings"));
    g.Do("back");
    g.Step(1);
    json s = g.State();
    EXPECT_FALSE(HasPanel(s, "settings"));
    EXPECT_EQ(s["state"], "Pause");
    g.Step(kFps / 2);  // past the back key's guard
    g.Do("back");
    g.Step(kFps);
    s = g.State();
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_FALSE(HasPanel(s, "pause"));
    EXPECT_FALSE(HasPanel(s, "settings"));
}

TEST(ComfortSettings, BadStoredValuesReadAsTheDefaults) {
    GameDriver g;
    MarkPlayedBefore(g);
    g.session().store().SetInt("liftstep", 7);
    g.session().store().SetString("glyphs", "yes");
    g.session().store().SetInt("reducedmotion", -1);
    EXPECT_EQ(g.Boot()["settings"],
              json({{"glyphs", false}, {"lift", 1}, {"reducedMotion", false}}));
}

// The held piece rides the lift of its step above the finger; the step is read at pick-up.
TEST(ComfortSettings, LiftStepsSetHowFarAboveTheFingerAPieceIsHeld) {
    const float steps[] = {0.75f, 1.0f, 1.25f};
    std::optional<float> lastY;
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        GameDriver g;
        MarkPlayedBefore(g);
        g.session().store().SetInt("liftstep", step);
        json s = g.Boot();
        const float today = 2.0f;  // distanceTouch of main.json
        EXPECT_FLOAT_EQ(s["distanceTouch"].get<float>(), today * steps[step]);

        // The same finger place for every step: the piece sits higher by the step's lift.
        const json& slot = s["tray"][0];
        g.Do("press " + std::to_string(slot["screen"][0].get<float>()) + " " +
             std::to_string(slot["screen"][1].get<float>()));
        g.Step(2);
        const engine::Vec2 finger = g.ToScreen(s, 3.5f, 1.0f);
        g.Do("move " + std::to_string(finger.x) + " " + std::to_string(finger.y));
        g.Step(20);
        const tessel::PlaneView& drag = *tessel::MainObjControl::Instant()->planeViewCrt;
        ASSERT_TRUE(drag.IsDragging());
        float lowest = 1e9f;
        for (const tessel::CubeUnit* cube : drag.listBlock)
            lowest = std::min(lowest, cube->node().WorldPosition().y);
        if (lastY) {
            EXPECT_NEAR(lowest - *lastY, today * 0.25f, 1e-3f) << "a quarter step higher";
        }
        lastY = lowest;

        // A step changed while the piece is held waits for the next pick-up.
        tessel::PlaneView& plane = *tessel::MainObjControl::Instant()->planeViewCrt;
        plane.nextLiftStep = (step + 1) % 3;
        g.Step(2);
        EXPECT_FLOAT_EQ(g.State()["distanceTouch"].get<float>(), today * steps[step]);
        g.Do("release");
        g.Step(30);
        EXPECT_FLOAT_EQ(g.State()["distanceTouch"].get<float>(), today * steps[(step + 1) % 3]);
    }
}

// With its lift, a piece still lands where the finger aims after the reported lift.
TEST(ComfortSettings, APieceAimedWithTheReportedLiftLandsOnTheAimedCell) {
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        GameDriver g;
        MarkPlayedBefore(g);
        g.session().store().SetInt("liftstep", step);
        g.Boot();
        const json held = g.Aim(0, {4, 3});
        EXPECT_EQ(held["drag"]["cell"], json::array({4, 3}));
        EXPECT_TRUE(held["drag"]["accepted"]);
    }
}

TEST(ComfortSettings, GlyphsTurnOnAndOffLiveWithOneShapePerColour) {
    GameDriver g;
    MarkPlayedBefore(g);
    g.Boot();
    Glyphs off = GlyphsInView(g);
    ASSERT_GT(off.blocks, 0);
    EXPECT_EQ(off.shown, 0);

    OpenSettings(g);
    Tap(g, "settings", "glyphsButton");
    Glyphs on = GlyphsInView(g);
    EXPECT_EQ(on.shown, on.blocks) << "every block in view carries its shape at once";
    // Each colour has its own shape, and one colour always the same one.
    std::set<std::string> names;
    std::set<int> ids;
    for (const std::string& entry : on.sprites) {
        names.insert(entry.substr(0, entry.find('/')));
        ids.insert(std::stoi(entry.substr(entry.find('/') + 1)));
    }
    EXPECT_EQ(names.size(), ids.size());
    EXPECT_EQ(on.sprites.size(), ids.size());

    // Blocks dealt later carry it too, and turning it off hides every one.
    Tap(g, "settings", "closeButton");
    Tap(g, "pause", "resumeButton");
    g.Step(kFps);
    ASSERT_EQ(g.Do("mode normal"), "ok");
    g.Step(2 * kFps);
    on = GlyphsInView(g);
    ASSERT_GT(on.blocks, 0);
    EXPECT_EQ(on.shown, on.blocks);
    OpenSettings(g);
    Tap(g, "settings", "glyphsButton");
    EXPECT_EQ(GlyphsInView(g).shown, 0);
}

// Reduced motion drops the camera glide, but the deal still comes 0.7 s after a new game.
TEST(ComfortSettings, ReducedMotionKeepsTheDealTimingAndDropsTheCameraGlide) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        GameDriver g;
        MarkPlayedBefore(g);
        g.session().store().SetInt("reducedmotion", reduced ? 1 : 0);
        g.Boot();
        // A fresh game (the normal game is kept and comes back as it was).
        ASSERT_EQ(g.Do("mode daily 20261223"), "ok");
        json s = g.State();
        int dealt = 0;
        for (; dealt < 2 * kFps && TrayBlocks(s) == 0; ++dealt) {
            g.Step(1);
            s = g.State();
        }
        EXPECT_NEAR(dealt, kFps * 7 / 10, 1) << "three pieces 0.7 s after the new game begins";

        tessel::CameraScript* cam = nullptr;
        for (engine::Component* c : g.session().engine().activeScene()->components())
            if ((cam = dynamic_cast<tessel::CameraScript*>(c)))
                break;
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->reducedMotion, reduced);
        cam->MoveIn();
        const float start = cam->node().WorldPosition().y;
        g.Step(1);
        const float rest = cam->normalPos.y;
        if (reduced) {
            EXPECT_FLOAT_EQ(cam->node().WorldPosition().y, rest) << "at rest at once";
        } else {
            EXPECT_GT(std::abs(cam->node().WorldPosition().y - rest), 1e-3f) << start;
        }
    }
}

}  // namespace
