// The camera's glide in at a game start and out at game over, on the fixed 1/60 s step.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/fx/CameraScript.h"

namespace {

using engine::Vec3;
using tessel::CameraScript;

class CameraMoveTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fx;
    CameraScript* cam = nullptr;

    void SetUp() override {
        fx.Load([this](engine::Scene& s) {
            cam = &s.CreateNode("Camera").AddComponent<CameraScript>();
            cam->normalPos = {3.5f, 2.5f, -10};
            cam->pos1 = {3.5f, 14.5f, -10};
            cam->pos2 = {3.5f, 0.5f, -10};
            cam->durationMoveIn = 0.5f;
            cam->durationMoveOut = 0.5f;
            cam->acMoveIn = engine::Curve::Linear();
            cam->acMoveOut = engine::Curve::Linear();
        });
        fx.engine.RunFrame();  // Start puts the camera where it waits
    }
    Vec3 At() const { return cam->node().WorldPosition(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fx.engine.RunFrame();
    }
};

TEST_F(CameraMoveTest, WaitsAtTheStartPointUntilTheGlideIn) {
    EXPECT_EQ(At(), cam->pos2);
    Frames(10);
    EXPECT_EQ(At(), cam->pos2);
}

TEST_F(CameraMoveTest, GlideInFollowsTheCurveAndEndsExactlyAtRest) {
    cam->StartAnim();
    const float firstStep = At().y;  // the first step runs in the start call: one frame's worth
    EXPECT_NEAR(firstStep, 0.5f + 2.0f * (1.0f / 60) / 0.5f, 1e-4f);
    Frames(14);
    EXPECT_NEAR(At().y, 0.5f + 2.0f * (15.0f / 60) / 0.5f, 1e-3f);
    Frames(30);
    EXPECT_EQ(At(), cam->normalPos);
}

TEST_F(CameraMoveTest, AnOvershootingCurveOvershootsTheRestPoint) {
    cam->acMoveIn = engine::Curve({{0, 0, 0, 0}, {0.6f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    cam->MoveIn();
    Frames(17);  // 0.3 s: the curve is above 1 here
    EXPECT_GT(At().y, cam->normalPos.y);
    Frames(30);
    EXPECT_EQ(At(), cam->normalPos);
}

TEST_F(CameraMoveTest, GlideOutStartsFromRestAndStopsWhereTheCurveEnds) {
    cam->node().SetWorldPosition({0, 0, -10});  // wherever the camera is, the glide starts at rest
    cam->acMoveOut = engine::Curve({{0, 0, 0, 0}, {1, 0.5f, 0, 0}});
    cam->MoveOut();
    EXPECT_LT(std::abs(At().x - cam->normalPos.x), 1e-4f);
    Frames(60);
    // Halfway, by the curve's end value: there is no snap to the end point.
    EXPECT_NEAR(At().y, cam->normalPos.y + (cam->pos1.y - cam->normalPos.y) * 0.5f, 1e-3f);
}

TEST_F(CameraMoveTest, GlideOutKeepsTheLastStepsPositionPastTheEndNoSnapToTheEndPoint) {
    // A curve that keeps rising past 1: the last step lands beyond pos1 and stays there.
    cam->acMoveOut = engine::Curve({{0, 0, 1, 1}, {2, 2, 1, 1}});
    cam->durationMoveOut = 0.26f;
    cam->MoveOut();
    Frames(40);
    const float lastC = (16 / 60.0f) / 0.26f;  // the first elapsed time past the duration
    EXPECT_NEAR(At().y, cam->normalPos.y + (cam->pos1.y - cam->normalPos.y) * lastC, 1e-3f);
    EXPECT_GT(At().y, cam->pos1.y);
    EXPECT_EQ(fx.engine.activeScene()->tasks().RunningCount(), 0u);
}

TEST_F(CameraMoveTest, AGlideInAfterAGameOverJumpsToTheWaitingPointFirst) {
    cam->MoveOut();
    Frames(40);
    ASSERT_EQ(At(), cam->pos1);
    cam->StartNoAnim();
    EXPECT_NEAR(At().y, 0.5f + 2.0f * (1.0f / 60) / 0.5f, 1e-4f);
    Frames(40);
    EXPECT_EQ(At(), cam->normalPos);
}

}  // namespace
