#include <algorithm>

#include "engine/Renderer.h"

namespace engine {

void DrawList::Clear() {
    // clear() keeps capacity, so a steady frame reuses last frame's storage.
    vertices.clear();
    indices.clear();
    commands.clear();
    text.clear();
}

void DrawList::AddQuad(int layer, TextureId texture, const Vec2 corners[4], const Vec2 uv[4],
                       Color color) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i], color, uv[i]});
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.layer = layer;
    cmd.texture = texture;
    cmd.first = static_cast<std::uint32_t>(indices.size());
    cmd.count = 6;
    cmd.color = color;
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    commands.push_back(cmd);
}

void DrawList::AddText(int layer, std::string_view s, Vec2 anchor, float pixelSize, Color color,
                       TextAlign align, bool bold, Color outline, float outlinePixels) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.layer = layer;
    cmd.first = static_cast<std::uint32_t>(text.size());
    cmd.count = static_cast<std::uint32_t>(s.size());
    cmd.anchor = anchor;
    cmd.pixelSize = pixelSize;
    cmd.color = color;
    cmd.outlineColor = outline;
    cmd.outlinePixels = outlinePixels;
    cmd.align = align;
    cmd.bold = bold;
    text.append(s);
    commands.push_back(cmd);
}

void DrawList::AddMesh(int layer, TextureId texture, const Vertex* verts, std::size_t vertCount,
                       const std::uint32_t* idx, std::size_t idxCount) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertCount);
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.layer = layer;
    cmd.texture = texture;
    cmd.first = static_cast<std::uint32_t>(indices.size());
    cmd.count = static_cast<std::uint32_t>(idxCount);
    for (std::size_t i = 0; i < idxCount; ++i)
        indices.push_back(base + idx[i]);
    commands.push_back(cmd);
}

void DrawList::SortByLayer() {
    const auto byLayer = [](const DrawCommand& a, const DrawCommand& b) {
        return a.layer < b.layer;
    };
    // Most frames arrive already in order.
    if (std::is_sorted(commands.begin(), commands.end(), byLayer))
        return;
    // Submission order breaks ties, so an in-place sort gives the stable order without the
    // scratch buffer stable_sort would take every frame.
    for (std::size_t i = 0; i < commands.size(); ++i)
        commands[i].sequence = static_cast<std::uint32_t>(i);
    std::sort(commands.begin(), commands.end(), [](const DrawCommand& a, const DrawCommand& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.sequence < b.sequence;
    });
}

}  // namespace engine
