// Authored easing curves: cubic Hermite between keys, tangents as slopes, clamped at the ends.
#include "engine/Curve.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Curve;
using engine::Keyframe;

struct Sample {
    float t;
    float expected;
};

void ExpectSamples(const Curve& curve, const std::vector<Sample>& samples) {
    for (const Sample& s : samples)
        EXPECT_NEAR(curve.Evaluate(s.t), s.expected, 1e-5f) << "t = " << s.t;
}

TEST(CurveTest, LinearFollowsAStraightLine) {
    ExpectSamples(Curve::Linear(), {{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {1, 1}});
    ExpectSamples(Curve::Linear(2, -2), {{0, 2}, {0.25f, 1}, {0.75f, -1}, {1, -2}});
}

TEST(CurveTest, EaseInOutIsSmoothstep) {
    // Flat tangents at both ends: 3s^2 - 2s^3.
    ExpectSamples(Curve::EaseInOut(),
                  {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1, 1}});
    ExpectSamples(Curve::EaseInOut(1, 3), {{0.25f, 1.3125f}, {0.5f, 2}});
}

TEST(CurveTest, ClampsOutsideTheKeys) {
    const Curve curve({{0.2f, 5, 0, 3}, {0.8f, 7, 3, 0}});
    ExpectSamples(curve, {{-10, 5}, {0, 5}, {0.2f, 5}, {0.8f, 7}, {1, 7}, {50, 7}});
    ExpectSamples(Curve({{0.5f, 4, 1, 1}}), {{0, 4}, {0.5f, 4}, {1, 4}});
    ExpectSamples(Curve(), {{0, 0}, {1, 0}});
}

TEST(CurveTest, TangentsAreSlopesInValuePerTime) {
    // Equal values, so everything between the keys comes from the tangents.
    struct Case {
        Keyframe a, b;
        float t, expected;
    };
    const Case cases[] = {
        // h10(0.5) * dt * out = 0.125 * 1 * 2
        {{0, 0, 0, 2}, {1, 0, 0, 0}, 0.5f, 0.25f},
        // h11(0.5) * dt * in = -0.125 * 2 * 3: a longer segment bends further
        {{0, 0, 0, 0}, {2, 0, 3, 0}, 1, -0.75f},
        // only the outgoing tangent of the first key and the incoming one of the second count
        {{0, 0, 99, 0}, {1, 0, 0, 99}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Curve({c.a, c.b}).Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
    }
}

TEST(CurveTest, SlopeAtEachKeyIsItsTangent) {
    const Curve curve({{0, 0, 0, 1.5f}, {0.5f, 1, -2, -2}, {2, 0, 4, 0}});
    struct Case {
        float t, slope;
        bool fromLeft;
    };
    const Case cases[] = {{0, 1.5f, false}, {0.5f, -2, true}, {0.5f, -2, false}, {2, 4, true}};
    const float h = 2e-4f;
    for (const Case& c : cases) {
        const float slope = c.fromLeft ? (curve.Evaluate(c.t) - curve.Evaluate(c.t - h)) / h
                                       : (curve.Evaluate(c.t + h) - curve.Evaluate(c.t)) / h;
        EXPECT_NEAR(slope, c.slope, 0.02f) << "t = " << c.t;
    }
    ExpectSamples(curve, {{0, 0}, {0.5f, 1}, {2, 0}});
}

}  // namespace
