// World text: placed at its node, sized in world units through the camera.
#include "engine/TextLabel.h"

#include "WorldFixture.h"

namespace {

using TextLabelTest = WorldFixture;

TEST_F(TextLabelTest, SizeFollowsScaleAndCamera) {
    auto& label = node->AddComponent<engine::TextLabel>();
    label.SetText("+120");
    label.size = 0.5f;
    label.outlineWidth = 0.05f;
    label.sortingOrder = 12;
    node->localPosition = {1, -1, 0};
    struct Case {
        float scale, halfHeight, pixelSize;
    };
    // Pixel size is size * scale * screen height / (2 * halfHeight). The expected values fit a
    // height of 960: 0.5 * 1 * 960 / 10 = 48; doubling the scale gives 96, doubling halfHeight
    // gives 24.
    const Case cases[] = {{1, 5, 48}, {2, 5, 96}, {1, 10, 24}};
    for (const Case& c : cases) {
        // Without this the previous case's command would remain and the count of one would fail.
        list.Clear();
        node->localScale = {c.scale, c.scale, 1};
        camera->halfHeight = c.halfHeight;
        Render(label);
        ASSERT_EQ(list.commands.size(), 1u);
        const engine::DrawCommand& t = list.commands[0];
        EXPECT_FLOAT_EQ(t.pixelSize, c.pixelSize);
        // The outline scales with the text: 0.05 is a tenth of the size 0.5, so 4.8 pixels at 48.
        EXPECT_FLOAT_EQ(t.outlinePixels, c.pixelSize / 10);
        EXPECT_EQ(t.anchor, camera->WorldToScreen({1, -1}));
        EXPECT_EQ(t.layer, 12);
        EXPECT_EQ(list.text.substr(t.first, t.count), "+120");
    }
}

// A label faded in alpha takes its outline along, so no dark rim stays behind.
TEST_F(TextLabelTest, OutlineFadesWithTheText) {
    auto& label = node->AddComponent<engine::TextLabel>();
    label.SetText("60");
    label.outlineColor = {0.1f, 0.05f, 0.2f, 0.9f};
    label.outlineWidth = 0.05f;
    for (const float alpha : {1.0f, 0.5f, 0.1f}) {
        list.Clear();
        label.color = {1, 0.9f, 0.7f, alpha};
        Render(label);
        ASSERT_EQ(list.commands.size(), 1u);
        const engine::DrawCommand& t = list.commands[0];
        // The two alphas multiply: at a text alpha of 0.5 the outline gets 0.9 * 0.5 = 0.45. Its
        // red stays at 0.1, so the colour is not darkened along with the alpha.
        EXPECT_FLOAT_EQ(t.outlineColor.a, 0.9f * alpha);
        EXPECT_FLOAT_EQ(t.outlineColor.r, 0.1f);
        EXPECT_FLOAT_EQ(t.color.a, alpha);
    }
}

// SetText is not called here, so the label still has its initial text.
TEST_F(TextLabelTest, EmptyTextDrawsNothing) {
    Render(node->AddComponent<engine::TextLabel>());
    EXPECT_TRUE(list.commands.empty());
}

}  // namespace
