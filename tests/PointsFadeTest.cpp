// The points of a clear as the authored scene shows them: they fade out in alpha alone, their
// colour and the share of their outline kept, so nothing dark is left on the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "engine/KeyValueStore.h"
#include "engine/RenderContext.h"

namespace {

using testing_support::Cell;
using testing_support::GameDriver;

// The bottom row full but its first two cells; the tray holds one two-block bar.
std::string AlmostARow() {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += r == 0 && c >= 2 ? "3-" : "9-";
    return cells + "+0+I0-0++";
}

// The number drawn in the world this frame, if any.
const engine::DrawCommand* Points(GameDriver& g) {
    const engine::DrawList& list = g.session().engine().lastDrawList();
    for (const engine::DrawCommand& c : list.commands)
        if (c.kind == engine::DrawCommand::Kind::Text && c.layer < engine::kUiLayerBase &&
            list.text.substr(c.first, c.count) == "10")
            return &c;
    return nullptr;
}

TEST(PointsFade, TheNumberFadesInAlphaKeepingItsColourAndItsOutlineShare) {
    GameDriver g;
    g.session().store().SetInt("timeplay", 1);
    g.session().store().SetInt("continue", 1);
    g.session().store().SetString("continuedata", AlmostARow());
    g.Boot();
    g.Drop(0, Cell{0, 0});
    std::vector<engine::DrawCommand> seen;
    for (int i = 0; i < 120; ++i) {
        g.Step(1);
        if (const engine::DrawCommand* c = Points(g))
            seen.push_back(*c);
    }
    ASSERT_GT(seen.size(), 20u) << "the points of the line show and fade";
    const engine::DrawCommand& first = seen.front();
    ASSERT_GT(first.color.a, 0.9f);
    ASSERT_GT(first.outlineColor.a, 0);
    EXPECT_LT(seen.back().color.a, 0.2f) << "faded out by its end";
    for (const engine::DrawCommand& c : seen) {
        EXPECT_FLOAT_EQ(c.color.r, first.color.r);
        EXPECT_FLOAT_EQ(c.color.g, first.color.g);
        EXPECT_FLOAT_EQ(c.color.b, first.color.b);
        EXPECT_NEAR(c.outlineColor.a / c.color.a, first.outlineColor.a / first.color.a, 1e-3f)
            << "the outline fades with the number, at alpha " << c.color.a;
    }
}

}  // namespace
