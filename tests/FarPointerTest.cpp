// A finger far outside the screen (a mouse held beyond the window, a bot's wild numbers): the
// pointer is held within reach and no screen-to-cell sum overflows an int.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "FakePlatform.h"
#include "GameDriver.h"
#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace {

using engine::Vec2;
using testing_support::GameDriver;

struct RoundCase {
    float value;
    int expected;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

// Runs once for each RoundCase listed below.
TEST_P(RoundHalfEvenTest, RoundsToTheNearestAndHoldsAtTheIntRange) {
    EXPECT_EQ(engine::RoundHalfEven(GetParam().value), GetParam().expected);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// Ties go to the even neighbour: 2.5 gives 2, but 3.5 gives 4. 2147483520 is the largest float
// below 2^31, so it still converts exactly; larger values and the infinities are held at the int
// limits, and NaN gives 0.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
                         ::testing::Values(RoundCase{2.5f, 2}, RoundCase{3.5f, 4},
                                           RoundCase{-0.5f, 0}, RoundCase{-2.6f, -3},
                                           RoundCase{2147483520.0f, 2147483520},
                                           RoundCase{1e30f, INT_MAX}, RoundCase{-1e30f, INT_MIN},
                                           RoundCase{kInf, INT_MAX}, RoundCase{-kInf, INT_MIN},
                                           RoundCase{std::numeric_limits<float>::quiet_NaN(), 0}));

// On this 540 by 960 screen a half height of 5 means 960 px cover 10 world units, or 96 px a unit.
struct FarPointerTest : ::testing::Test {
    fakes::FakeEngine fake{{540, 960}};
    engine::Camera* camera = nullptr;
    void SetUp() override {
        fake.Load([this](engine::Scene& s) {
            // The scene owns the camera; the pointer is good while that scene is loaded.
            camera = &s.CreateNode("Camera").AddComponent<engine::Camera>();
            camera->halfHeight = 5;
        });
    }
};

TEST_F(FarPointerTest, TheFingerIsFollowedUpToFourScreensBeyondEachEdge) {
    struct Case {
        Vec2 reported, seen;
    };
    // Four screens beyond each edge means x from -4 * 540 = -2160 to 5 * 540 = 2700, and y from -4
    // * 960 = -3840 to 5 * 960 = 4800. NaN ends at the lower limit.
    const Case cases[] = {
        {{-300, 1200}, {-300, 1200}},   {{-2160, 4800}, {-2160, 4800}},
        {{-3000, 100}, {-2160, 100}},   {{1e30f, -1e30f}, {2700, -3840}},
        {{-kInf, kInf}, {-2160, 4800}}, {{std::numeric_limits<float>::quiet_NaN(), 5}, {-2160, 5}}};
    for (const Case& c : cases) {
        fake.platform.Press(c.reported);
        fake.engine.RunFrame();
        EXPECT_EQ(fake.engine.input.pointer, c.seen) << c.reported.x << ", " << c.reported.y;
        // Lifted and run for a frame, so the next case starts with a new press.
        fake.platform.Release();
        fake.engine.RunFrame();
    }
}

TEST_F(FarPointerTest, TheCameraMapsAFarPointAsThePointAtReach) {
    const Vec2 far = camera->ScreenToWorld({1e30f, -1e30f});
    const Vec2 reach = camera->ScreenToWorld({2700, -3840});
    EXPECT_EQ(far, reach);
    EXPECT_NEAR(reach.x, 25.3125f, 1e-4f);  // 2430 px right of the centre at 96 px a unit
    // 3840 + 480 = 4320 px above the centre, at 96 px a unit. Screen y grows downwards and world y
    // upwards, hence the positive result.
    EXPECT_NEAR(reach.y, 45.0f, 1e-4f);
    // 270 px left of the centre: -270 / 96 = -2.8125.
    EXPECT_NEAR(camera->ScreenToWorld({0, 480}).x, -2.8125f, 1e-5f);  // within reach: as is
}

// The drag that once turned 1e30 px into a landing cell: the piece goes back to the tray.
TEST(FarPointerGame, APieceDraggedFarOffTheScreenGoesBackToTheTray) {
    GameDriver g;
    // Written before Boot, so the value is already in the store when the game starts.
    g.session().store().SetInt("timeplay", 1);  // not the tutorial
    g.Boot(240);
    testing_support::json s = g.State();
    ASSERT_EQ(s["tray"][1]["state"], "Show");
    // Kept for the comparison at the end, which shows that no piece landed.
    const testing_support::json board = s["board"];
    const float x = s["tray"][1]["screen"][0], y = s["tray"][1]["screen"][1];
    EXPECT_EQ(g.Do("press " + std::to_string(x) + " " + std::to_string(y)), "ok");
    g.Step(2);
    // Each axis is sent far out in turn; -3e38 is close to the float limit but still finite. The
    // drag must survive each move.
    for (const char* far : {"move 1e30 5", "move -1e30 1e30", "move 5 -3e38"}) {
        EXPECT_EQ(g.Do(far), "ok");
        g.Step(3);
        EXPECT_EQ(g.State()["drag"]["state"], "Drag") << far;
    }
    EXPECT_EQ(g.Do("release"), "ok");
    // Gives the piece time to travel back before its state is read.
    g.Step(30);
    s = g.State();
    EXPECT_EQ(s["tray"][1]["state"], "Show");
    EXPECT_EQ(s["board"], board);
}

}  // namespace
