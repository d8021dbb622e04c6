// The in-game corners (crown, best, pause) and the score keep to the portrait column in the
// middle of a landscape window, beside the board, instead of the window's far corners.
#include <gtest/gtest.h>

#include "GameDriver.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiRect.h"

namespace {

using testing_support::GameDriver;

engine::UiRect::Box BoxOf(GameDriver& g, const char* name) {
    const engine::Node* n = g.session().engine().activeScene()->root().Find(name);
    EXPECT_NE(n, nullptr) << name;
    const auto* rect = n ? n->GetComponent<engine::UiRect>() : nullptr;
    return rect ? rect->ScreenBox() : engine::UiRect::Box{};
}

struct ColumnCase {
    const char* name;
    int width, height;
    float left, right;  // the column, screen pixels
};

class PortraitColumnTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(PortraitColumnTest, TheCornersStayInTheColumnNearItsEdges) {
    const ColumnCase& c = GetParam();
    GameDriver g({}, 11, c.width, c.height);
    g.Do("step 120");
    for (const char* name : {"Crown", "Best", "Score", "Pause"}) {
        SCOPED_TRACE(name);
        const engine::UiRect::Box b = BoxOf(g, name);
        EXPECT_GE(b.center.x - b.size.x / 2, c.left - 0.5f);
        EXPECT_LE(b.center.x + b.size.x / 2, c.right + 0.5f);
    }
    // Still at the column's corners, not drawn in to the middle.
    const float quarter = (c.right - c.left) / 4;
    EXPECT_LT(BoxOf(g, "Crown").center.x, c.left + quarter);
    EXPECT_GT(BoxOf(g, "Pause").center.x, c.right - quarter);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PortraitColumnTest,
    ::testing::Values(
        // 600 high: a column 600 x 720 / 1280 = 337.5 wide, in the middle of 800.
        ColumnCase{"Landscape", 800, 600, 231.25f, 568.75f},
        // A portrait screen is the column itself.
        ColumnCase{"Portrait", 360, 640, 0, 360}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
