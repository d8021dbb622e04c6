// Meshes: local vertices through the node's transform, vertex colours times the tint.
#include "engine/MeshRenderer.h"

#include <vector>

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

// A backdrop that follows the camera stands still on the screen: wherever the camera goes, its
// vertices come out the same to the last bit, so a copy kept drawn of it stays valid.
TEST_F(MeshRendererTest, AMeshThatFollowsTheCameraHasTheSameScreenVerticesWhereverItGoes) {
    engine::Mesh band;
    band.vertices = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    band.colors.assign(4, {0.2f, 0.3f, 0.6f, 1});
    band.triangles = {0, 1, 2, 0, 2, 3};
    auto& mesh = node->AddComponent<engine::MeshRenderer>();
    mesh.mesh = &band;
    node->localScale = {5.625f, 10, 1};  // covers the view
    std::vector<engine::Vec2> first;
    // Camera positions as a slide or a shake leaves them: the sums round differently at each.
    for (const float x : {0.0f, 0.1f, 0.37f, 1.234567f, -2.718281f, 3.3333333f, 7.77f}) {
        SCOPED_TRACE(x);
        camera->node().localPosition = {x, -x * 0.7f, 0};
        node->localPosition = {x, -x * 0.7f, 0};
        list.Clear();
        Render(mesh);
        ASSERT_EQ(list.vertices.size(), 4u);
        std::vector<engine::Vec2> now;
        for (const engine::Vertex& v : list.vertices)
            now.push_back(v.position);
        if (first.empty())
            first = now;
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].x, first[i].x) << "vertex " << i;
            EXPECT_EQ(now[i].y, first[i].y) << "vertex " << i;
        }
    }
    EXPECT_EQ(first[0].x, 0);
    EXPECT_EQ(first[2].y, 0);  // the top right, at the screen's top edge
    EXPECT_EQ(first[2].x, 540);
}

}  // namespace
