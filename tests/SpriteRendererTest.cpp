// World sprites: one quad around the node, sized by the sprite and the node's scale.
#include "engine/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"

namespace {

using engine::Vec2;

// Puts one sprite in a small real scene and calls its renderer directly, so the vertices can be
// checked without running a frame. SetUp builds camera, parent, block and sprite; a test then
// changes the nodes or the renderer and calls Render, which fills the shared `list`. Corner reads
// the first quad in that list, so a test that draws again must clear it first. Corners run
// top-left, top-right, bottom-right, bottom-left, with pixel y growing downwards.
struct SpriteRendererTest : ::testing::Test {
    fakes::FakeEngine fake{{540, 960}};
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    engine::DrawList list;

    void SetUp() override {
        // A 96 x 64 sheet of 32 px cells at 32 px a unit: each cell is one world unit wide.
        fake.codec.files["assets/sprites/cells.png"] = engine::Image(96, 64);
        fake.Load([this](engine::Scene& s) {
            camera = &s.CreateNode("Camera").AddComponent<engine::Camera>();
            camera->halfHeight = 5;  // 96 px a unit on 960 px
            // The block gets a parent so that the scale test can stretch the quad from above as
            // well as on the node itself.
            engine::Node& group = s.CreateNode("Group");
            engine::Node& n = s.CreateNode("Block", &group);
            n.localPosition = {1, 1, 0};
            renderer = &n.AddComponent<engine::SpriteRenderer>();
            renderer->sprite = fake.engine.assets().LoadSheet("cells", 32, 32, 32).at(4);
            renderer->sortingOrder = 3;
        });
    }

    void Render() {
        engine::RenderContext ctx{list, camera, nullptr, fake.platform.screen, 1};
        renderer->Render(ctx);
    }
    Vec2 Corner(int i) const { return list.vertices[static_cast<std::size_t>(i)].position; }
};

TEST_F(SpriteRendererTest, QuadSitsOnTheNodeWithTheSpritesTexels) {
    Render();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].layer, 3);
    EXPECT_EQ(list.commands[0].texture, renderer->sprite->texture);
    const Vec2 c = camera->WorldToScreen({1, 1});
    // The block is one unit wide and a unit is 960 / (2 * 5) = 96 px, so each corner lies 48 px
    // from the centre.
    const Vec2 expected[4] = {
        {c.x - 48, c.y - 48}, {c.x + 48, c.y - 48}, {c.x + 48, c.y + 48}, {c.x - 48, c.y + 48}};
    // Cell 4 is the middle of the bottom row.
    const Vec2 uv[4] = {{1 / 3.0f, 0.5f}, {2 / 3.0f, 0.5f}, {2 / 3.0f, 1}, {1 / 3.0f, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Corner(i).x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(Corner(i).y, expected[i].y, 1e-3f) << "corner " << i;
        EXPECT_NEAR(list.vertices[static_cast<std::size_t>(i)].uv.x, uv[i].x, 1e-5f);
        EXPECT_NEAR(list.vertices[static_cast<std::size_t>(i)].uv.y, uv[i].y, 1e-5f);
    }
}

TEST_F(SpriteRendererTest, ScaleAndTurnShapeTheQuad) {
    // Edges are compared instead of corners because the parent's scale also moves the block: at
    // scale 2 its local (1, 1) lands at (2, 2).
    struct Case {
        engine::Vec3 parentScale, scale;
        float turn;
        Vec2 topEdge;   // top-left to top-right, in pixels
        Vec2 leftEdge;  // top-left to bottom-left
    };
    // Scales multiply down the tree: in the second case 2 * 1 gives 192 px across and 2 * 0.5
    // gives 96 px down, the same quad as the first.
    const Case cases[] = {
        {{1, 1, 1}, {2, 1, 1}, 0, {192, 0}, {0, 96}},
        {{2, 2, 1}, {1, 0.5f, 1}, 0, {192, 0}, {0, 96}},
        {{1, 1, 1},
         {2, 1, 1},
         90,
         {0, -192},
         {96, 0}},  // counter-clockwise: the top edge points up
    };
    for (const Case& c : cases) {
        // Without this, Corner would go on reading the first case's quad.
        list.Clear();
        engine::Node& n = renderer->node();
        n.localScale = c.scale;
        n.localEuler = {0, 0, c.turn};
        n.parent()->localScale = c.parentScale;
        Render();
        ASSERT_EQ(list.commands.size(), 1u);
        const Vec2 top = Corner(1) - Corner(0), left = Corner(3) - Corner(0);
        EXPECT_NEAR(top.x, c.topEdge.x, 1e-2f);
        EXPECT_NEAR(top.y, c.topEdge.y, 1e-2f);
        EXPECT_NEAR(left.x, c.leftEdge.x, 1e-2f);
        EXPECT_NEAR(left.y, c.leftEdge.y, 1e-2f);
    }
}

TEST_F(SpriteRendererTest, DrawsNothingWithoutSpriteCameraOrAlpha) {
    renderer->color.a = 0;
    Render();
    // Alpha is put back before the sprite goes, so the next render has just the missing sprite to
    // stop it.
    renderer->color.a = 1;
    renderer->sprite = nullptr;
    Render();
    EXPECT_TRUE(list.commands.empty());
    engine::RenderContext noCamera{list, nullptr, nullptr, fake.platform.screen, 1};
    renderer->Render(noCamera);
    EXPECT_TRUE(list.commands.empty());
}

}  // namespace
