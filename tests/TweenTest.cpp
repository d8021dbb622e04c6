// Scale tweens and pulses on the fixed 1/60 s clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/fx/EffectControl.h"
#include "game/fx/OnChangeScale.h"
#include "game/fx/ScaleInOut.h"

namespace {

using engine::Vec3;
using tessel::EffectControl;

// A component for the tweens to run on.
struct Host : engine::Component {};

class TweenTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    engine::Node* node = nullptr;
    Host* host = nullptr;

    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            node = &s.CreateNode("Thing");
            host = &node->AddComponent<Host>();
        });
        fe.engine.RunFrame();
    }
    std::size_t Running() { return fe.engine.activeScene()->tasks().RunningCount(); }
    // The node's x scale after each of n frames.
    std::vector<float> Trace(int n) {
        std::vector<float> xs;
        for (int i = 0; i < n; ++i) {
            fe.engine.RunFrame();
            xs.push_back(node->localScale.x);
        }
        return xs;
    }
};

TEST_F(TweenTest, QuarticEaseInOut) {
    struct Case {
        float p, eased;
    };
    for (const Case& c :
         {Case{0, 0}, Case{0.25f, 0.03125f}, Case{0.5f, 0.5f}, Case{0.75f, 0.96875f}, Case{1, 1}}) {
        EXPECT_FLOAT_EQ(EffectControl::quartEaseInOut(c.p), c.eased) << c.p;
    }
}

TEST_F(TweenTest, ScaleEasesFromWhereTheNodeStandsAndCallsBackOnceAtTheEnd) {
    node->localScale = {1, 3, 1};
    int called = 0;
    host->StartTask(EffectControl::Scale(*node, {2, 1, 1}, 0.5f, [&] { ++called; }));
    EXPECT_NEAR(node->localScale.x, 1 + EffectControl::quartEaseInOut(1 / 30.0f), 1e-6f);
    const std::vector<float> xs = Trace(40);
    // Halfway through the time, halfway along the way.
    EXPECT_NEAR(xs[13], 1.5f, 1e-4f);  // 15 steps: 0.25 s
    int endedAt = -1;
    for (int i = 0; i < static_cast<int>(xs.size()); ++i) {
        if (xs[i] == 2.0f && endedAt < 0) {
            endedAt = i + 1;
        }
    }
    EXPECT_GE(endedAt, 29);
    EXPECT_LE(endedAt, 31);
    EXPECT_EQ(node->localScale, Vec3(2, 1, 1));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, ScaleWithZeroDurationHoldsOneStepThenSetsTheTargetAndCallsBackOnce) {
    node->localScale = {0.5f, 0.5f, 1};
    int called = 0;
    host->StartTask(EffectControl::Scale(*node, {2, 2, 2}, 0, [&] { ++called; }));
    EXPECT_EQ(node->localScale, Vec3(0.5f, 0.5f, 1));
    EXPECT_EQ(called, 0);
    fe.engine.RunFrame();
    EXPECT_EQ(node->localScale, Vec3(2, 2, 2));
    EXPECT_EQ(called, 1);
    Trace(5);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, ScaleStandsStillWhileTimeIsFrozen) {
    fe.engine.time.timeScale = 0;
    fe.engine.RunFrame();
    int called = 0;
    host->StartTask(EffectControl::Scale(*node, {2, 2, 2}, 0.2f, [&] { ++called; }));
    Trace(60);
    EXPECT_EQ(node->localScale, Vec3(1, 1, 1));
    EXPECT_EQ(called, 0);
}

TEST_F(TweenTest, ScaleInOutSwellsExactlyToTheOvershootThenSettlesExactlyOnTheTarget) {
    host->StartTask(EffectControl::ScaleInOut(*node, {1, 1, 1}, {1.7f, 1.7f, 1.7f}, 0.5f));
    std::vector<float> xs{node->localScale.x};  // xs[k - 1]: after the k-th step
    for (float x : Trace(40)) {
        xs.push_back(x);
    }
    // Each step covers a growing share of what is left: rising, never past 1.7.
    for (int k = 1; k < 14; ++k) {
        EXPECT_GT(xs[k], xs[k - 1]);
        EXPECT_LT(xs[k], 1.7f);
    }
    // Each frame covers its share of the distance still left, not of a stored start.
    EXPECT_NEAR(xs[1], xs[0] + (1.7f - xs[0]) * (2 / 60.0f / 0.25f), 1e-6f);
    EXPECT_NEAR(xs[17], xs[16] + (1.0f - xs[16]) * (2 / 60.0f / 0.25f), 1e-6f);
    // At 0.25 s and in the first frame after it.
    EXPECT_EQ(xs[14], 1.7f);
    EXPECT_EQ(xs[15], 1.7f);
    EXPECT_LT(xs[16], 1.7f) << "the settle starts in the frame the swell ends";
    EXPECT_GT(xs[16], 1.0f);
    // Settled exactly, about half a second after the start.
    int settledAt = -1;
    for (int k = 16; k < static_cast<int>(xs.size()); ++k) {
        if (xs[k] == 1.0f) {
            settledAt = k + 1;
            break;
        }
    }
    EXPECT_GE(settledAt, 30);
    EXPECT_LE(settledAt, 34);
    EXPECT_EQ(node->localScale, Vec3(1, 1, 1));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, PulseComponentStartsFromOneAndRepeatsItsCycleForever) {
    auto& pulse = node->AddComponent<tessel::ScaleInOut>();
    fe.engine.activeScene()->AwakeAll();
    pulse.to = {1.5f, 1.5f, 1.5f};
    pulse.duration = 0.21f;
    node->localScale = {3, 3, 3};
    pulse.StartAnim();
    EXPECT_NEAR(node->localScale.x, 1 + 0.5f * (1 / 60.0f) / 0.21f, 1e-5f);
    const std::vector<float> xs = Trace(200);
    for (float x : xs) {
        EXPECT_GE(x, 1.0f);
        EXPECT_LE(x, 1.5f);
    }
    // Find one whole cycle: at the top it holds one frame, at the bottom it turns at once.
    int top = -1;
    for (int i = 1; i < static_cast<int>(xs.size()); ++i) {
        if (xs[i] == 1.5f && xs[i - 1] == 1.5f) {
            top = i;
            break;
        }
    }
    ASSERT_GT(top, 0);
    int bottom = -1;
    for (int i = top; i < static_cast<int>(xs.size()); ++i) {
        if (xs[i] == 1.0f) {
            bottom = i;
            break;
        }
    }
    ASSERT_GT(bottom, top);
    EXPECT_GT(xs[bottom + 1], 1.0f) << "the next grow starts in the same frame";
    // xs[i] is step i + 2; the bottom is the cycle's last step.
    const int period = bottom + 2;
    EXPECT_EQ(period, 13 + 1 + 13) << "grow, a beat, shrink";
    for (int i = 0; i + period < static_cast<int>(xs.size()); ++i) {
        EXPECT_FLOAT_EQ(xs[i + period], xs[i]) << i;
    }
    EXPECT_EQ(Running(), 1u);

    EXPECT_TRUE(pulse.iSActive());
    pulse.SetActive(false);
    EXPECT_FALSE(pulse.iSActive());
    EXPECT_EQ(Running(), 0u) << "hiding the node ends the pulse";
}

class OnChangeScaleTest : public TweenTest {
  protected:
    tessel::OnChangeScale* pulse = nullptr;
    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            node = &s.CreateNode("Label");
            node->localScale = {2, 2, 1};
            pulse = &node->AddComponent<tessel::OnChangeScale>();
            pulse->f = 1.5f;
            pulse->duration = 0.21f;
        });
        fe.engine.RunFrame();
    }
};

TEST_F(OnChangeScaleTest, RestAndSwollenScalesComeFromTheNodeAtCreation) {
    EXPECT_EQ(pulse->from, Vec3(2, 2, 1));
    EXPECT_EQ(pulse->to, Vec3(3, 3, 1.5f));
    EXPECT_FALSE(pulse->running);
}

TEST_F(OnChangeScaleTest, OnePulseGrowsHoldsAndEndsExactlyAtRest) {
    pulse->OnChange();
    EXPECT_TRUE(pulse->running);
    const std::vector<float> xs = Trace(40);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 3.0f);
    // The last grow step and one frame without a change.
    EXPECT_EQ(std::count(xs.begin(), xs.end(), 3.0f), 2);
    EXPECT_EQ(node->localScale, Vec3(2, 2, 1));
    EXPECT_FALSE(pulse->running);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(OnChangeScaleTest, TwoQuickChangesLeaveOnePulseThatCarriesOnAndEndsAtRest) {
    pulse->OnChange();
    Trace(5);
    const float before = node->localScale.x;
    pulse->OnChange();
    EXPECT_EQ(Running(), 1u);
    // No jump back to rest: the new pulse goes on from where the old one stood.
    EXPECT_GT(node->localScale.x, before);
    EXPECT_LE(node->localScale.x, 3.0f);
    Trace(60);
    EXPECT_EQ(node->localScale, Vec3(2, 2, 1));
    EXPECT_FALSE(pulse->running);
    EXPECT_EQ(Running(), 0u);
}

TEST_F(OnChangeScaleTest, ActivatingTheNodeSnapsItBackToRest) {
    pulse->OnChange();
    Trace(8);
    ASSERT_GT(node->localScale.x, 2.0f);
    node->SetActive(false);
    node->SetActive(true);
    EXPECT_EQ(node->localScale, Vec3(2, 2, 1));
}

}  // namespace
