// The tutorial's finger: its phases on the fixed clock, and stop / start resuming where it was.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "game/flow/Tutorial.h"

namespace {

using tessel::Tutorial;

class TutorialFingerTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    Tutorial* tutorial = nullptr;
    engine::Node* finger = nullptr;
    const engine::Vec3 slot{3, -4, 0};
    const engine::Vec3 target{3, 3, 0};

    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            tutorial = &s.CreateNode("Tutorial").AddComponent<Tutorial>();
            finger = &s.CreateNode("Finger");
            tutorial->finger = finger;
            tutorial->durationMoveShort = 0.2f;
            tutorial->durationScale = 0.1f;
            tutorial->durationMoveUp = 0.5f;
            tutorial->durationMoveDown = 0.3f;
        });
        fe.engine.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            fe.engine.RunFrame();
    }
};

TEST_F(TutorialFingerTest, WithoutAMoveStartAndStopDoNothing) {
    finger->SetActive(false);
    tutorial->StartFinger();
    EXPECT_FALSE(finger->activeSelf());
    finger->SetActive(true);
    tutorial->StopFinger();
    EXPECT_TRUE(finger->activeSelf());
}

TEST_F(TutorialFingerTest, MovesFromRestToSlotPressesThenDragsToTarget) {
    tutorial->StartMoveFinger(slot, target);
    tutorial->StartFinger();
    EXPECT_TRUE(finger->activeSelf());
    const engine::Vec3 rest = slot + engine::Vec3(0.5f, -0.5f, 0);
    // The first step runs at once, a frame's way from rest toward the slot.
    const engine::Vec3 first = finger->WorldPosition();
    EXPECT_LT((first - rest).Length(), (slot - rest).Length());
    EXPECT_GT((first - rest).Length(), 0);

    Frames(20);  // short move (0.2 s) done, press waiting or under way
    EXPECT_EQ(finger->WorldPosition(), slot);
    Frames(20);  // press done and its 0.1 s wait over: the drag is under way
    EXPECT_FLOAT_EQ(finger->WorldPosition().x, 3);
    EXPECT_GT(finger->WorldPosition().y, slot.y);
    EXPECT_LT(finger->WorldPosition().y, target.y);
    Frames(30);
    EXPECT_EQ(finger->WorldPosition(), target);
}

TEST_F(TutorialFingerTest, StopHidesAndStartResumesWhereItStopped) {
    tutorial->StartMoveFinger(slot, target);
    tutorial->StartFinger();
    Frames(45);  // in the drag
    const engine::Vec3 before = finger->WorldPosition();
    ASSERT_GT(before.y, slot.y);
    ASSERT_LT(before.y, target.y);

    tutorial->StopFinger();
    EXPECT_FALSE(finger->activeSelf());
    Frames(60);
    EXPECT_EQ(finger->WorldPosition(), before);  // stood still while stopped

    tutorial->StartFinger();
    EXPECT_TRUE(finger->activeSelf());
    EXPECT_GT(finger->WorldPosition().y, before.y);  // one step further, not back at rest
    EXPECT_LT(finger->WorldPosition().y - before.y, 0.5f);
}

TEST_F(TutorialFingerTest, LoopsBackToRestAndStartsAgain) {
    tutorial->StartMoveFinger(slot, target);
    tutorial->StartFinger();
    // 0.2 + 0.1 + 0.1 + 0.1 + 0.5 + 0.1 + 0.1 + 0.3 = 1.5 s, plus one frame per phase.
    Frames(96);
    const engine::Vec3 rest = slot + engine::Vec3(0.5f, -0.5f, 0);
    EXPECT_EQ(finger->WorldPosition(), rest);
    Frames(30);  // after the 0.3 s rest the short move has begun again
    EXPECT_NE(finger->WorldPosition(), rest);
}

}  // namespace
