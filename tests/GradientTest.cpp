// Colour and alpha keys, evaluated apart and blended linearly.
#include "engine/Gradient.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::Gradient;

// The value of t takes no part in the comparison; it is only printed on failure, so that a failing
// row of a loop can be told from the others.
void ExpectColor(Color actual, Color expected, float t) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << "t = " << t;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << "t = " << t;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << "t = " << t;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << "t = " << t;
}

TEST(GradientTest, WithoutKeysIsOpaqueWhite) {
    const Gradient g;
    for (float t : {-1.0f, 0.0f, 0.5f, 2.0f})
        ExpectColor(g.Evaluate(t), Color::White(), t);
}

TEST(GradientTest, SolidIsTheSameEverywhere) {
    const Color c{0.2f, 0.4f, 0.6f, 0.8f};
    const Gradient g = Gradient::Solid(c);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 5.0f})
        ExpectColor(g.Evaluate(t), c, t);
}

TEST(GradientTest, ColourAndAlphaKeysBlendSeparately) {
    Gradient g;
    // Added out of order on purpose; keys sort themselves.
    g.AddColorKey(1, 0, 0, 1);
    g.AddColorKey(0, 1, 0, 0);
    g.AddColorKey(0.5f, 0, 1, 0);
    g.AddAlphaKey(0.2f, 1);
    g.AddAlphaKey(0.6f, 0);
    struct Case {
        float t;
        Color expected;
    };
    // At t = 0.25 the colour is halfway between the red key at 0 and the green key at 0.5, giving
    // (0.5, 0.5, 0). Alpha runs from 1 at 0.2 to 0 at 0.6, so it is 1 - 0.05 / 0.4 = 0.875.
    const Case cases[] = {
        {-0.5f, {1, 0, 0, 1}},    {0, {1, 0, 0, 1}},           {0.25f, {0.5f, 0.5f, 0, 0.875f}},
        {0.5f, {0, 1, 0, 0.25f}}, {0.75f, {0, 0.5f, 0.5f, 0}}, {1, {0, 0, 1, 0}},
        {3, {0, 0, 1, 0}},
    };
    for (const Case& c : cases)
        ExpectColor(g.Evaluate(c.t), c.expected, c.t);
}

TEST(GradientTest, OnlyAlphaKeysLeaveTheColourWhite) {
    Gradient g;
    g.AddAlphaKey(0, 1);
    g.AddAlphaKey(1, 0);
    ExpectColor(g.Evaluate(0.25f), {1, 1, 1, 0.75f}, 0.25f);
}

// The stored keys are black at half alpha and the last lies below 1. The refused pair is opaque
// white at exactly 1, so Evaluate(1) would turn white if either had replaced or joined the stored
// keys.
TEST(GradientTest, RefusesKeysBeyondItsCapacity) {
    Gradient g;
    for (std::size_t i = 0; i < Gradient::kMaxKeys; ++i) {
        EXPECT_TRUE(g.AddColorKey(static_cast<float>(i) / Gradient::kMaxKeys, 0, 0, 0));
        EXPECT_TRUE(g.AddAlphaKey(static_cast<float>(i) / Gradient::kMaxKeys, 0.5f));
    }
    EXPECT_FALSE(g.AddColorKey(1, 1, 1, 1));
    EXPECT_FALSE(g.AddAlphaKey(1, 1));
    ExpectColor(g.Evaluate(1), {0, 0, 0, 0.5f}, 1);
}

}  // namespace
