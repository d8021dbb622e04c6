#include "engine/MeshRenderer.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/UiRect.h"

namespace engine {

namespace {

// A mesh that stands still on the screen while the camera moves (a backdrop that covers the
// view) comes out of the world-to-screen sums a few millionths of a pixel off, frame to frame.
// Held to a 1/64 pixel grid, such a mesh has the same vertices in every frame, so what is kept
// drawn of it stays valid; no one sees a 1/128 pixel.
constexpr float kSnap = 64.0f;

Vec2 Snapped(Vec2 p) {
    return {std::round(p.x * kSnap) / kSnap, std::round(p.y * kSnap) / kSnap};
}

}  // namespace

Color MeshRenderer::VertexColor(std::size_t i) const {
    if (mesh->HasColors())
        return mesh->colors[i] * tint;
    return (material ? material->color : Color::White()) * tint;
}

void MeshRenderer::Render(RenderContext& ctx) const {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty())
        return;
    const Node& n = node();
    const UiRect* rect = n.GetComponent<UiRect>();
    if (!rect && !ctx.camera)
        return;
    UiRect::Box box;
    if (rect)
        box = rect->ScreenBox();
    // Written straight into the frame's vertex buffer: no scratch copy per frame.
    const auto base = static_cast<std::uint32_t>(ctx.list.vertices.size());
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vec2 v = mesh->vertices[i];
        Color c = VertexColor(i);
        Vec2 screen;
        if (rect) {
            const Vec2 d = RotateDegrees({v.x * box.size.x, v.y * box.size.y}, box.rotation);
            screen = box.center + Vec2{d.x, -d.y};  // y up to screen y down
            c.a *= ctx.uiAlpha;
        } else {
            screen = ctx.camera->WorldToScreen(n.TransformPoint(Vec3{v}).xy());
        }
        ctx.list.vertices.push_back({Snapped(screen), c, {}});
    }
    DrawCommand cmd;
    cmd.layer = rect ? kUiLayerBase : sortingOrder;
    cmd.first = static_cast<std::uint32_t>(ctx.list.indices.size());
    cmd.count = static_cast<std::uint32_t>(mesh->triangles.size());
    const auto vertexCount = static_cast<std::uint32_t>(mesh->vertices.size());
    for (std::uint32_t i : mesh->triangles)
        ctx.list.indices.push_back(base + (i < vertexCount ? i : 0));
    ctx.list.commands.push_back(cmd);
}

}  // namespace engine
