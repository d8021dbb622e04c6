// UI images fill their rect on screen, faded by the alpha groups above them.
#include "engine/UiImage.h"

#include <gtest/gtest.h>

#include "CanvasFixture.h"

namespace {

using engine::Vec2;

struct UiImageTest : CanvasFixture {
    engine::UiImage* image = nullptr;

    void SetUp() override {
        LoadButton([this](engine::Node& n) {
            image = &n.AddComponent<engine::UiImage>();
            image->color = {1, 1, 1, 0.8f};
        });
    }

    // Measures the first quad in the list: corner 1 lies across from corner 0 and corner 3 lies
    // down from it. Call it only after a render that drew something, or the indices run past the
    // end.
    Vec2 QuadSize() const {
        return {list.vertices[1].position.x - list.vertices[0].position.x,
                list.vertices[3].position.y - list.vertices[0].position.y};
    }
};

// The rect is centred on (180, 320), so a 100 x 50 quad starts at (130, 295). No sprite is set,
// hence no texture.
TEST_F(UiImageTest, FillsItsRectAboveTheWorld) {
    auto ctx = Context(1);
    image->Render(ctx);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].layer, engine::kUiLayerBase);
    EXPECT_EQ(list.commands[0].texture, engine::kNoTexture);
    EXPECT_EQ(list.vertices[0].position, (Vec2{130, 295}));
    EXPECT_EQ(QuadSize(), (Vec2{100, 50}));
}

TEST_F(UiImageTest, AlphaIsMultipliedByTheGroups) {
    const float groups[] = {1, 0.5f, 0};
    for (float g : groups) {
        // Rendering adds to the list, so each case needs an empty one for the count and vertex 0
        // to be its own.
        list.Clear();
        auto ctx = Context(g);
        image->Render(ctx);
        // A group alpha of 0 must give no command at all, not an invisible quad.
        if (g == 0) {
            EXPECT_TRUE(list.commands.empty());
        } else {
            ASSERT_EQ(list.commands.size(), 1u);
            EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.8f * g);
        }
    }
}

// The smaller of the two side ratios sets the size: 400 x 100 in 100 x 50 gives min(0.25, 0.5), so
// 100 x 25. Without the flag the sprite is stretched over the whole rect.
TEST_F(UiImageTest, PreserveAspectFitsTheSpriteInside) {
    struct Case {
        int w, h;
        bool preserve;
        Vec2 size;
    };
    const Case cases[] = {
        {50, 50, false, {100, 50}}, {50, 50, true, {50, 50}}, {400, 100, true, {100, 25}}};
    for (const Case& c : cases) {
        list.Clear();
        image->sprite = fake.engine.assets().AddSprite("icon", engine::Image(c.w, c.h));
        image->preserveAspect = c.preserve;
        auto ctx = Context(1);
        image->Render(ctx);
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_EQ(QuadSize(), c.size) << c.w << "x" << c.h;
        EXPECT_EQ(list.commands[0].texture, image->sprite->texture);
    }
}

}  // namespace
