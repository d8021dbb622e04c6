// Fitting the camera to the board's width and stretching backdrops over the view.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "game/fx/BgScale.h"
#include "game/fx/FitCamera.h"
#include "game/fx/ScreenCtr.h"

namespace {

// 256 x 128 pixels at 128 a unit: 2 x 1 world units.
engine::Sprite WideSprite() {
    return {"bg", 0, 0, 0, 256, 128, 128.0f};
}

struct FitCase {
    const char* name;
    engine::Vec2 screen;
    float halfHeight;
};

// The expected half height is the larger of the minimum and (margin + columns) / (2 x aspect),
// worked out by hand for each screen below.
class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTest, BoardPlusMarginFillsTheWidthButNeverBelowTheMinimum) {
    fakes::FakeEngine fe(GetParam().screen);
    const engine::Sprite sprite = WideSprite();
    engine::Camera* cam = nullptr;
    engine::Node* bg = nullptr;
    fe.Load([&](engine::Scene& s) {
        cam = &s.CreateNode("Camera").AddComponent<engine::Camera>();
        bg = &s.CreateNode("BG");
        bg->AddComponent<engine::SpriteRenderer>().sprite = &sprite;
        auto& fit = s.CreateNode("Screen").AddComponent<tessel::ScreenCtr>();
        fit.cam = cam;
        fit.BG = bg;
        fit.orthographicSizeMin = 6;
        fit.distanceEdge = 1;
        // Fix comes last because the fit depends on the fields set above it; with 8 columns and a
        // margin of 1 the view should be 9 units wide.
        fit.Fix(8, 8);
    });
    const engine::Vec2 screen = GetParam().screen;
    EXPECT_NEAR(cam->halfHeight, GetParam().halfHeight, 1e-4);
    // The backdrop covers exactly what the camera sees.
    const float viewH = 2 * cam->halfHeight;
    // The sprite is 2 units wide and 1 high at scale 1. On the phone the view is 16 high and 9
    // wide, so the scales come to 4.5 and 16.
    EXPECT_NEAR(bg->localScale.x * 2, viewH * screen.x / screen.y, 1e-4);
    EXPECT_NEAR(bg->localScale.y * 1, viewH, 1e-4);
    EXPECT_FLOAT_EQ(bg->localScale.z, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFitTest,
    ::testing::Values(
        // 9:16 phone: (1 + 8) / (2 x 0.5625) = 8 > 6; the view is exactly 9 units wide.
        FitCase{"Phone", {540, 960}, 8.0f},
        // Tall phone 9:19.5: 9 / (2 x 9/19.5) = 9.75.
        FitCase{"TallPhone", {720, 1560}, 9.75f},
        // 3:4 tablet: 9 / 1.5 = 6, a tie with the minimum.
        FitCase{"TabletTie", {768, 1024}, 6.0f},
        // Square: 4.5 < 6, the minimum wins and the sides show empty space.
        FitCase{"Square", {1000, 1000}, 6.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A window resized is fitted as a fresh start at its new size: the same camera, the board's
// corners on the same pixels, the backdrop over the whole view.
TEST(ScreenRefitTest, AResizedScreenFitsAsAFreshStartAtThatSize) {
    // A complete engine and scene of its own, so a resized one and a fresh one can live side by
    // side. The scene keeps the address of this object's sprite, so a Fitted must stay where it
    // was built.
    struct Fitted {
        fakes::FakeEngine fe;
        engine::Sprite sprite = WideSprite();
        engine::Camera* cam = nullptr;
        engine::Node* bg = nullptr;
        explicit Fitted(engine::Vec2 screen) : fe(screen) {
            fe.Load([&](engine::Scene& s) {
                cam = &s.CreateNode("Camera").AddComponent<engine::Camera>();
                bg = &s.CreateNode("BG");
                bg->AddComponent<engine::SpriteRenderer>().sprite = &sprite;
                auto& fit = s.CreateNode("Screen").AddComponent<tessel::ScreenCtr>();
                fit.cam = cam;
                fit.BG = bg;
                fit.orthographicSizeMin = 6;
                fit.distanceEdge = 1;
                fit.refit = true;  // as the window's scene has it
                fit.Fix(8, 8);
            });
        }
    };
    Fitted resized({540, 960});
    // One instance goes through all the sizes in turn, so each fit starts from the one before. The
    // first two share the shape 9:20 and need half height 10 in different pixel sizes; 800x600
    // works out at 3.375 and falls back to the minimum 6; the last returns to the starting size.
    for (const engine::Vec2 size : {engine::Vec2{405, 900}, engine::Vec2{360, 800},
                                    engine::Vec2{800, 600}, engine::Vec2{540, 960}}) {
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        resized.fe.platform.screen = size;
        // The new size is picked up while a frame runs; the fresh copy needs none, as Fix has
        // already fitted it during loading.
        resized.fe.engine.RunFrame();
        Fitted fresh(size);
        EXPECT_NEAR(resized.cam->halfHeight, fresh.cam->halfHeight, 1e-4);
        // Cells are centred on whole numbers 0 to 7, so the board's outer corners lie half a unit
        // beyond. Comparing them in pixels also catches a camera that has the right size but the
        // wrong position.
        for (const engine::Vec2 corner : {engine::Vec2{-0.5f, -0.5f}, engine::Vec2{7.5f, 7.5f}}) {
            const engine::Vec2 a = resized.cam->WorldToScreen(corner);
            const engine::Vec2 b = fresh.cam->WorldToScreen(corner);
            EXPECT_NEAR(a.x, b.x, 1.0f);
            EXPECT_NEAR(a.y, b.y, 1.0f);
        }
        EXPECT_NEAR(resized.bg->localScale.x, fresh.bg->localScale.x, 1e-4);
        EXPECT_NEAR(resized.bg->localScale.y, fresh.bg->localScale.y, 1e-4);
    }
}

// The camera sees 10 units of height and, at 540x960, 5.625 of width.
class BackdropTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe{{540, 960}};
    engine::Sprite sprite = WideSprite();
    engine::Node* node = nullptr;

    template <class T>
    T& Build() {
        T* made = nullptr;
        fe.Load([&](engine::Scene& s) {
            s.CreateNode("Camera").AddComponent<engine::Camera>().halfHeight = 5;
            node = &s.CreateNode("Backdrop");
            // Three different values, none of them a fitted result, so an axis left alone can be
            // told from one that was set.
            node->localScale = {3, 4, 7};
            node->AddComponent<engine::SpriteRenderer>().sprite = &sprite;
            made = &node->AddComponent<T>();
        });
        return *made;
    }
};

TEST_F(BackdropTest, FitCameraOnlyYKeepsTheHorizontalScale) {
    // Build is not used here because the axis flags must be set while the scene loads: the fit is
    // already done when Load returns.
    fe.Load([&](engine::Scene& s) {
        s.CreateNode("Camera").AddComponent<engine::Camera>().halfHeight = 5;
        node = &s.CreateNode("Backdrop");
        node->localScale = {3, 4, 7};
        node->AddComponent<engine::SpriteRenderer>().sprite = &sprite;
        auto& fit = node->AddComponent<tessel::FitCamera>();
        fit.setFitX = false;
        fit.setFitY = true;
    });
    EXPECT_FLOAT_EQ(node->localScale.x, 3);
    EXPECT_FLOAT_EQ(node->localScale.y, 10.0f / 1.0f);
    // The depth scale goes from 7 to 1 even though only y was asked for.
    EXPECT_FLOAT_EQ(node->localScale.z, 1);
}

TEST_F(BackdropTest, FitCameraBothAxesCoversTheView) {
    Build<tessel::FitCamera>();
    // The view's width of 5.625 divided by the sprite's 2 units gives 2.8125.
    EXPECT_FLOAT_EQ(node->localScale.x, (10.0f / 960 * 540) / 2);
    EXPECT_FLOAT_EQ(node->localScale.y, 10.0f);
}

TEST_F(BackdropTest, BgScaleUsesTheCameraAspectWhenItFirstRuns) {
    Build<tessel::BgScale>();
    // Unlike FitCamera, BgScale leaves the scale alone during loading and sets it in the first
    // frame.
    EXPECT_FLOAT_EQ(node->localScale.x, 3);  // not yet run
    fe.engine.RunFrame();
    const float vh = 10, vw = vh * 540.0f / 960.0f;
    // The backdrop ends up twice the view on both axes: x is 2 x 5.625 / 2 = 5.625 for the
    // sprite's width of 2, and y is 2 x 10 / 1 = 20.
    EXPECT_FLOAT_EQ(node->localScale.x, vw);
    EXPECT_FLOAT_EQ(node->localScale.y, 2 * vh / 1);
    EXPECT_FLOAT_EQ(node->localScale.z, 1);
}

}  // namespace
