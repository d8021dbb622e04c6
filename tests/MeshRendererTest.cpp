// Meshes: local vertices through the node's transform, vertex colours times the tint.
#include "engine/MeshRenderer.h"

#include "WorldFixture.h"

namespace {

using MeshRendererTest = WorldFixture;

TEST_F(MeshRendererTest, VerticesGoThroughTheNodeAndCamera) {
    engine::Mesh triangle;
    triangle.vertices = {{0, 0}, {1, 0}, {0, 1}};
    triangle.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    triangle.triangles = {0, 1, 2};
    auto& mesh = node->AddComponent<engine::MeshRenderer>();
    mesh.mesh = &triangle;
    mesh.tint = {1, 1, 1, 0.5f};
    node->localPosition = {2, 1, 0};
    node->localScale = {2, 2, 1};
    node->localEuler = {0, 0, 90};
    Render(mesh);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].layer, -100);
    EXPECT_EQ(list.commands[0].count, 3u);
    // (1, 0) scaled by 2 and turned a quarter: (0, 2) from the node.
    const engine::Vec2 expected[3] = {{2, 1}, {2, 3}, {0, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::Vertex& v = list.vertices[list.indices[i]];
        const engine::Vec2 want = camera->WorldToScreen(expected[i]);
        EXPECT_NEAR(v.position.x, want.x, 1e-3f) << i;
        EXPECT_NEAR(v.position.y, want.y, 1e-3f) << i;
        EXPECT_FLOAT_EQ(v.color.a, triangle.colors[i].a * 0.5f);
    }
    EXPECT_FLOAT_EQ(list.vertices[0].color.r, 1);
}

}  // namespace
