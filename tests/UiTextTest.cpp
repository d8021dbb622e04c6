// UI text: anchored in its rect by alignment, sized in reference units.
#include "engine/UiText.h"

#include <gtest/gtest.h>

#include "CanvasFixture.h"

namespace {

using engine::Vec2;

struct UiTextTest : CanvasFixture {
    engine::UiText* label = nullptr;

    void SetUp() override {
        LoadButton([this](engine::Node& n) {
            label = &n.AddComponent<engine::UiText>();
            label->SetText("Play");
            label->fontSize = 40;
        });
    }
};

// The anchor is the box's left edge, middle or right edge, at half its height: 130, 180 or 230 for
// a box 100 wide.
TEST_F(UiTextTest, TextHangsFromTheBoxByItsAlignment) {
    struct Case {
        engine::TextAlign align;
        Vec2 anchor;
    };
    const Case cases[] = {{engine::TextAlign::Left, {130, 320}},
                          {engine::TextAlign::Center, {180, 320}},
                          {engine::TextAlign::Right, {230, 320}}};
    // Only y is scaled: the anchors keep their x positions, while the letters grow by 1.5 to 40 *
    // 0.5 * 1.5 = 30 pixels.
    rect->node().localScale = {1, 1.5f, 1};
    for (const Case& c : cases) {
        list.Clear();
        label->align = c.align;
        auto ctx = Context(0.5f);
        label->Render(ctx);
        ASSERT_EQ(list.commands.size(), 1u);
        const engine::DrawCommand& t = list.commands[0];
        EXPECT_EQ(t.anchor, c.anchor);
        EXPECT_FLOAT_EQ(t.pixelSize, 40 * 0.5f * 1.5f);
        EXPECT_FLOAT_EQ(t.color.a, 0.5f);
        EXPECT_EQ(t.layer, engine::kUiLayerBase);
        // A command holds only a start and a length into the text buffer shared by the list.
        EXPECT_EQ(list.text.substr(t.first, t.count), "Play");
    }
}

// The first render has text but no alpha, the second has alpha but no text. The list is not
// cleared in between, so the one check at the end covers both.
TEST_F(UiTextTest, NothingToDrawWhenEmptyOrFadedOut) {
    auto faded = Context(0);
    label->Render(faded);
    label->SetText("");
    auto ctx = Context(1);
    label->Render(ctx);
    EXPECT_TRUE(list.commands.empty());
}

}  // namespace
