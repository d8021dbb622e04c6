// UI rects anchored in the canvas and in each other, laid out again for each screen size.
#include "engine/UiRect.h"

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Canvas.h"
#include "engine/Node.h"

namespace {

using engine::UiRect;
using engine::Vec2;

// On an axis where both anchors are equal, sizeDelta is the size itself; where they differ, it is
// added to the span between them. Values are in canvas units with y pointing up, while screen
// boxes have y pointing down.
struct Layout {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

UiRect& AddRect(engine::Scene& s, engine::Node& parent, const char* name, const Layout& layout) {
    engine::Node& n = s.CreateNode(name, &parent);
    UiRect& r = n.AddComponent<UiRect>();
    r.anchorMin = layout.anchorMin;
    r.anchorMax = layout.anchorMax;
    r.pivot = layout.pivot;
    r.anchoredPosition = layout.anchoredPosition;
    r.sizeDelta = layout.sizeDelta;
    return r;
}

// Compares centre and size only. A turned box keeps its unturned size, so rotation has to be
// checked separately.
void ExpectBox(const UiRect::Box& box, Vec2 center, Vec2 size) {
    EXPECT_NEAR(box.center.x, center.x, 1e-3f);
    EXPECT_NEAR(box.center.y, center.y, 1e-3f);
    EXPECT_NEAR(box.size.x, size.x, 1e-3f);
    EXPECT_NEAR(box.size.y, size.y, 1e-3f);
}

struct UiRectTest : ::testing::Test {
    // The screen starts at the reference size, which makes the canvas scale 1 until a test changes
    // it.
    fakes::FakeEngine fake{{720, 1280}};
    engine::Canvas* canvas = nullptr;
    UiRect* panel = nullptr;  // 200 x 200 in the middle
    UiRect* badge = nullptr;  // 20 x 20, 10 in from the panel's top-left

    void SetUp() override {
        fake.Load([this](engine::Scene& s) {
            engine::Node& root = s.CreateNode("Canvas");
            canvas = &root.AddComponent<engine::Canvas>();
            // 100 x 50, 20 in from the right, 30 down from the top
            AddRect(s, root, "corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}});
            // the whole canvas less 20 on every side
            AddRect(s, root, "stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -40}});
            // full width, 120 high, 10 up from the bottom
            AddRect(s, root, "bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 120}});
            panel = &AddRect(s, root, "panel",
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 200}});
            // The badge hangs under the panel's node, so the panel must be created first.
            badge =
                &AddRect(s, panel->node(), "badge", {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {20, 20}});
        });
    }
};

// The scale is the smaller of width / 720 and height / 1280, and the canvas size is the screen
// divided by it. For 360 x 960 that is min(0.5, 0.75) = 0.5, giving 720 x 1920.
TEST_F(UiRectTest, CanvasKeepsTheWholeReferenceVisible) {
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 size;
    };
    const Case cases[] = {
        {{720, 1280}, 1, {720, 1280}},
        {{1080, 1280}, 1, {1080, 1280}},  // wider: extra room at the sides
        {{360, 960}, 0.5f, {720, 1920}},  // taller: extra room above and below
        {{1440, 2560}, 2, {720, 1280}},
    };
    for (const Case& c : cases) {
        // Nothing is reloaded between cases: the canvas has to pick up the new screen size when it
        // is next asked.
        fake.platform.screen = c.screen;
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(canvas->Size().x, c.size.x);
        EXPECT_FLOAT_EQ(canvas->Size().y, c.size.y);
    }
    EXPECT_EQ(fake.engine.activeScene()->canvas, canvas);
}

// Worked for "bar" on 360 x 960: the canvas is 1920 high, the bar's centre sits 10 + 60 = 70 above
// the bottom, so at 1850 from the top, and the scale of 0.5 puts it at 925 on screen.
TEST_F(UiRectTest, AnchorsFollowTheScreenSize) {
    struct Case {
        Vec2 screen;
        const char* rect;
        Vec2 center, size;
    };
    const Case cases[] = {
        {{720, 1280}, "corner", {650, 55}, {100, 50}},
        {{1080, 1280}, "corner", {1010, 55}, {100, 50}},
        {{360, 960}, "corner", {325, 27.5f}, {50, 25}},
        {{720, 1280}, "stretch", {360, 640}, {680, 1240}},
        {{1080, 1280}, "stretch", {540, 640}, {1040, 1240}},
        {{360, 960}, "stretch", {180, 480}, {340, 940}},
        {{720, 1280}, "bar", {360, 1210}, {720, 120}},
        {{1080, 1280}, "bar", {540, 1210}, {1080, 120}},
        {{360, 960}, "bar", {180, 925}, {360, 60}},
    };
    for (const Case& c : cases) {
        fake.platform.screen = c.screen;
        // Failures inside ExpectBox point at the helper's own lines, so the trace is what names
        // the case.
        SCOPED_TRACE(testing::Message() << c.rect << " on " << c.screen.x << "x" << c.screen.y);
        const engine::Node* n = fake.engine.activeScene()->root().Find(c.rect);
        ASSERT_NE(n, nullptr);
        ExpectBox(n->GetComponent<UiRect>()->ScreenBox(), c.center, c.size);
    }
}

// The badge's centre is 80 left of and 80 above the panel's centre (360, 640), giving (280, 560).
// Scale 2 doubles both offsets to 160, giving (200, 480), and the quarter turn swaps above for
// below, giving (200, 800).
TEST_F(UiRectTest, ParentScaleAndTurnCarryToChildren) {
    struct Case {
        float parentScale, parentTurn;
        Vec2 badgeCenter, badgeSize;
    };
    const Case cases[] = {
        {1, 0, {280, 560}, {20, 20}},
        {2, 0, {200, 480}, {40, 40}},
        {2, 90, {200, 800}, {40, 40}},  // a quarter turn counter-clockwise puts it bottom-left
    };
    for (const Case& c : cases) {
        panel->node().localScale = {c.parentScale, c.parentScale, 1};
        panel->node().localEuler = {0, 0, c.parentTurn};
        SCOPED_TRACE(testing::Message() << "scale " << c.parentScale << " turn " << c.parentTurn);
        ExpectBox(badge->ScreenBox(), c.badgeCenter, c.badgeSize);
        // The badge has no turn of its own, so its rotation is the panel's, in degrees.
        EXPECT_FLOAT_EQ(badge->ScreenBox().rotation, c.parentTurn);
        // The panel's pivot is its middle, so scaling and turning leave its centre in place.
        ExpectBox(panel->ScreenBox(), {360, 640}, {200 * c.parentScale, 200 * c.parentScale});
    }
}

// The half sizes are 50 and 10. After a quarter turn the long side runs vertically, so 45 down is
// inside, 45 across is outside, and 8 across still fits within the 10.
TEST_F(UiRectTest, ContainsFollowsTheTurnedBox) {
    panel->sizeDelta = {100, 20};
    struct Case {
        float turn;
        Vec2 offset;
        bool inside;
    };
    const Case cases[] = {
        {0, {0, 0}, true},   {0, {45, 0}, true},   {0, {0, 15}, false}, {0, {55, 0}, false},
        {90, {0, 45}, true}, {90, {45, 0}, false}, {90, {8, 0}, true},
    };
    for (const Case& c : cases) {
        panel->node().localEuler = {0, 0, c.turn};
        EXPECT_EQ(panel->Contains(Vec2{360, 640} + c.offset), c.inside)
            << "turn " << c.turn << " offset " << c.offset.x << "," << c.offset.y;
    }
}

}  // namespace
