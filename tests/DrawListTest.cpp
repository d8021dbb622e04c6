// The frame's draw list: quads, text and meshes, sorted by layer in submission order.
#include <gtest/gtest.h>

#include "engine/Renderer.h"

namespace {

using engine::DrawCommand;
using engine::DrawList;
using engine::Vec2;

// A square of side 10. Its corners run in the same order as kUv, so corner i takes texture
// coordinate i.
const Vec2 kCorners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Adds two quads, because only the second one shows whether offsets into the shared buffers are
// right.
TEST(DrawListTest, QuadIsTwoTrianglesOverFourVertices) {
    DrawList list;
    list.AddQuad(0, 5, kCorners, kUv, {1, 0, 0, 1});
    list.AddQuad(0, 5, kCorners, kUv, {0, 1, 0, 1});
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.vertices.size(), 8u);
    const DrawCommand& second = list.commands[1];
    EXPECT_EQ(second.texture, 5);
    // For a quad, first is a position in the index buffer: the first quad used indices 0 to 5.
    EXPECT_EQ(second.first, 6u);
    EXPECT_EQ(second.count, 6u);
    // The triangles 0, 1, 2 and 0, 2, 3 moved up by the four vertices of the first quad.
    const std::vector<std::uint32_t> expected{4, 5, 6, 4, 6, 7};
    EXPECT_EQ(std::vector<std::uint32_t>(list.indices.begin() + 6, list.indices.end()), expected);
    EXPECT_EQ(list.vertices[5].position, kCorners[1]);
    EXPECT_EQ(list.vertices[5].uv, kUv[1]);
    EXPECT_EQ(list.vertices[5].color, (engine::Color{0, 1, 0, 1}));
}

// For a text command, first and count select characters of the list's shared text, not indices as
// they do for a quad. Two strings are added to show that each command finds its own.
TEST(DrawListTest, TextRecordsItsSliceOfTheTextBuffer) {
    DrawList list;
    list.AddText(1, "12", {5, 6}, 30, engine::Color::White(), engine::TextAlign::Left, true);
    list.AddText(1, "best", {0, 0}, 20, engine::Color::White(), engine::TextAlign::Right, false,
                 {0, 0, 0, 1}, 2);
    ASSERT_EQ(list.commands.size(), 2u);
    const DrawCommand& t = list.commands[1];
    EXPECT_EQ(t.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list.text.substr(t.first, t.count), "best");
    EXPECT_EQ(list.text.substr(list.commands[0].first, list.commands[0].count), "12");
    EXPECT_EQ(t.align, engine::TextAlign::Right);
    EXPECT_FLOAT_EQ(t.outlinePixels, 2);
    EXPECT_FALSE(t.bold);
}

TEST(DrawListTest, MeshIndicesAreOffsetToItsVertices) {
    DrawList list;
    // Takes vertices 0 to 3, so the mesh's vertices start at 4 and its indices 0, 2, 1 must be
    // stored as 4, 6, 5.
    list.AddQuad(0, engine::kNoTexture, kCorners, kUv, engine::Color::White());
    const engine::Vertex tri[3] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{0, 1}, {}, {}}};
    const std::uint32_t idx[3] = {0, 2, 1};
    list.AddMesh(-100, engine::kNoTexture, tri, 3, idx, 3);
    const DrawCommand& mesh = list.commands[1];
    // The mesh is still the second command despite its low layer, since adding does not sort.
    EXPECT_EQ(mesh.layer, -100);
    EXPECT_EQ(mesh.count, 3u);
    EXPECT_EQ(std::vector<std::uint32_t>(list.indices.begin() + mesh.first, list.indices.end()),
              (std::vector<std::uint32_t>{4, 6, 5}));
}

TEST(DrawListTest, SortKeepsSubmissionOrderWithinALayer) {
    DrawList list;
    const int layers[] = {5, -1, 5, 0, -1, 5};
    for (int layer : layers)
        list.AddQuad(layer, engine::kNoTexture, kCorners, kUv, engine::Color::White());
    // Sorting moves the commands but leaves the index buffer alone, so first still tells where a
    // quad was submitted.
    list.SortByLayer();
    // Each quad's first index tells its submission position (6 indices each).
    std::vector<std::pair<int, std::uint32_t>> order;
    for (const DrawCommand& c : list.commands)
        order.emplace_back(c.layer, c.first / 6);
    // Layer 5 was submitted at positions 0, 2 and 5 and must come out in that order. An unstable
    // sort could swap them, and with them which one is drawn on top.
    const std::vector<std::pair<int, std::uint32_t>> expected{{-1, 1}, {-1, 4}, {0, 3},
                                                              {5, 0},  {5, 2},  {5, 5}};
    EXPECT_EQ(order, expected);
}

TEST(DrawListTest, ClearEmptiesButKeepsStorage) {
    DrawList list;
    for (int i = 0; i < 50; ++i)
        list.AddQuad(i, engine::kNoTexture, kCorners, kUv, engine::Color::White());
    list.AddText(0, "score", {}, 10, engine::Color::White(), engine::TextAlign::Center, true);
    // Read before Clear. The capacities must be unchanged afterwards, so that a list used again
    // for the next frame need not allocate its storage anew.
    const auto vertexCap = list.vertices.capacity(), commandCap = list.commands.capacity();
    list.Clear();
    EXPECT_TRUE(list.vertices.empty());
    EXPECT_TRUE(list.indices.empty());
    EXPECT_TRUE(list.commands.empty());
    EXPECT_TRUE(list.text.empty());
    EXPECT_EQ(list.vertices.capacity(), vertexCap);
    EXPECT_EQ(list.commands.capacity(), commandCap);
}

}  // namespace

namespace {

using engine::CommonPrefix;
using engine::SameFrame;

// Three quads and a text; `change` alters one part of it.
DrawList Scene(const std::string& change = "") {
    DrawList list;
    // The same square moved by 5 on both axes, so only the positions of the second quad differ.
    const Vec2 far[4] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    list.AddQuad(0, 1, kCorners, kUv, engine::Color::White());
    list.AddQuad(1, 2, change == "vertex" ? far : kCorners, kUv, engine::Color::White());
    list.AddQuad(2, 3, kCorners, kUv,
                 change == "colour" ? engine::Color{1, 0, 0, 1} : engine::Color::White());
    list.AddText(3, change == "text" ? "13" : "12", {1, 2}, 20, engine::Color::White(),
                 engine::TextAlign::Center, true);
    // The clear colour and the gray scale belong to the whole frame, so a change in either leaves
    // no command to share.
    if (change == "clear")
        list.clearColor = {1, 0, 0, 1};
    if (change == "gray")
        list.grayScale = 0.5f;
    // Adds a fifth command after the four others, which themselves stay the same.
    if (change == "more")
        list.AddQuad(4, 3, kCorners, kUv, engine::Color::White());
    return list;
}

TEST(DrawListTest, CommonPrefixStopsAtTheFirstCommandThatDrawsDifferently) {
    // The prefix is the number of leading commands that draw the same. Changing the second quad
    // gives 1, the third 2 and the text 3. With a quad added, all 4 commands of the base are
    // shared, yet the frames differ because one list is longer.
    const struct {
        std::string change;
        std::size_t prefix;
        bool same;
    } cases[] = {{"", 4, true},      {"vertex", 1, false}, {"colour", 2, false},
                 {"text", 3, false}, {"clear", 0, false},  {"gray", 0, false},
                 {"more", 4, false}};
    const DrawList base = Scene();
    for (const auto& c : cases) {
        const DrawList other = Scene(c.change);
        EXPECT_EQ(CommonPrefix(base, other), c.prefix) << c.change;
        EXPECT_EQ(SameFrame(base, other), c.same) << c.change;
    }
}

TEST(DrawListTest, TheSameQuadsAtOtherOffsetsInTheBuffersAreTheSame) {
    DrawList a = Scene();
    DrawList b;
    // A mesh of another layer submitted first moves every later vertex and index along.
    const engine::Vertex tri[3] = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{0, 1}, {}, {}}};
    const std::uint32_t idx[3] = {0, 1, 2};
    // Takes vertices 0 to 2 and indices 0 to 2, so the first quad here starts at 3 in both
    // buffers, while in the other list it starts at 0.
    b.AddMesh(9, engine::kNoTexture, tri, 3, idx, 3);
    const DrawList tail = Scene();
    b.AddQuad(0, 1, kCorners, kUv, engine::Color::White());
    b.AddQuad(1, 2, kCorners, kUv, engine::Color::White());
    // Moves the mesh on layer 9 behind the quads. Unsorted, it would be the first command and
    // nothing would match.
    b.SortByLayer();
    a.SortByLayer();
    // The quads on layers 0 and 1 match by content. After them one list has a quad on layer 2 and
    // the other the mesh, which ends the prefix.
    EXPECT_EQ(CommonPrefix(a, b), 2u);
}

}  // namespace
