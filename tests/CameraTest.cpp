// The orthographic camera: screen pixels (y down) against world units (y up).
#include "engine/Camera.h"

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Node.h"

namespace {

using engine::Vec2;

struct CameraTest : ::testing::Test {
    fakes::FakeEngine fake;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        fake.Load([this](engine::Scene& s) {
            engine::Node& n = s.CreateNode("Main Camera");
            n.localPosition = {1.5f, -2, -10};
            camera = &n.AddComponent<engine::Camera>();
            camera->halfHeight = 6.4f;
        });
    }
};

// Nothing here hands the camera to the scene: adding the component during loading must be enough
// to make it mainCamera.
TEST_F(CameraTest, RegistersAsTheScenesMainCamera) {
    EXPECT_EQ(fake.engine.activeScene()->mainCamera, camera);
}

TEST_F(CameraTest, MapsTheViewToTheWholeScreen) {
    const Vec2 screens[] = {{540, 960}, {720, 1280}, {1920, 1080}, {333, 777}};
    for (Vec2 screen : screens) {
        // The screen changes between cases with no frame run, so the camera has to read the
        // current size on every call. Caching aspect or scale at load would fail from the second
        // distinct size on.
        fake.platform.screen = screen;
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        EXPECT_FLOAT_EQ(camera->aspect(), screen.x / screen.y);
        // The full view is twice halfHeight, 12.8 units, whatever the width: 960 px high gives 75
        // px a unit, 1280 px gives 100. Only the visible width follows the aspect, so at 540 x 960
        // the left edge is 1.5 - 3.6 = -2.1.
        EXPECT_FLOAT_EQ(camera->PixelsPerUnit(), screen.y / 12.8f);
        // The camera's position is the screen centre; half-height up is the top edge.
        const Vec2 centre = camera->WorldToScreen({1.5f, -2});
        EXPECT_NEAR(centre.x, screen.x / 2, 1e-3f);
        EXPECT_NEAR(centre.y, screen.y / 2, 1e-3f);
        const Vec2 topLeft = camera->ScreenToWorld({0, 0});
        EXPECT_NEAR(topLeft.x, 1.5f - 6.4f * screen.x / screen.y, 1e-4f);
        EXPECT_NEAR(topLeft.y, -2 + 6.4f, 1e-4f);
        const Vec2 bottom = camera->ScreenToWorld({screen.x / 2, screen.y});
        EXPECT_NEAR(bottom.y, -2 - 6.4f, 1e-4f);
    }
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    const Vec2 screens[] = {{540, 960}, {1080, 1920}, {1280, 720}};
    // The last point lies outside all three screens, so the conversions must extrapolate and not
    // clamp to the view.
    const Vec2 points[] = {{0, 0}, {12.5f, 400}, {539, 959}, {-30, 2000}};
    for (Vec2 screen : screens) {
        fake.platform.screen = screen;
        for (Vec2 p : points) {
            const Vec2 back = camera->WorldToScreen(camera->ScreenToWorld(p));
            EXPECT_NEAR(back.x, p.x, 1e-2f);
            EXPECT_NEAR(back.y, p.y, 1e-2f);
        }
    }
}

TEST_F(CameraTest, WorldUpIsScreenUp) {
    const Vec2 a = camera->WorldToScreen({0, 0});
    const Vec2 up = camera->WorldToScreen({0, 1});
    const Vec2 right = camera->WorldToScreen({1, 0});
    EXPECT_LT(up.y, a.y);
    EXPECT_GT(right.x, a.x);
}

TEST_F(CameraTest, FollowsItsNode) {
    // The node moves after loading and no frame runs before the query, so the mapping must use the
    // node's present position.
    camera->node().localPosition = {10, 20, -10};
    const Vec2 centre = camera->ScreenToWorld(fake.platform.screen * 0.5f);
    EXPECT_NEAR(centre.x, 10, 1e-4f);
    EXPECT_NEAR(centre.y, 20, 1e-4f);
}

// A plain 100 / 0 would give infinity and spread into every width derived from it. Only finiteness
// is required here, not a particular value.
TEST_F(CameraTest, ZeroHeightScreenKeepsAFiniteAspect) {
    fake.platform.screen = {100, 0};
    EXPECT_TRUE(std::isfinite(camera->aspect()));
}

}  // namespace
