#include "engine/MeshRenderer.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"

namespace engine {

void MeshRenderer::Render(RenderContext& ctx) const {
    if (!ctx.camera || vertices.empty() || indices.empty())
        return;
    const Node& n = node();
    // Written straight into the frame's vertex buffer: no scratch copy per frame.
    const auto base = static_cast<std::uint32_t>(ctx.list.vertices.size());
    for (const MeshVertex& v : vertices) {
        const Vec2 world = n.TransformPoint(Vec3{v.position}).xy();
        ctx.list.vertices.push_back({ctx.camera->WorldToScreen(world), v.color * tint, {}});
    }
    DrawCommand cmd;
    cmd.layer = sortingOrder;
    cmd.first = static_cast<std::uint32_t>(ctx.list.indices.size());
    cmd.count = static_cast<std::uint32_t>(indices.size());
    for (std::uint32_t i : indices)
        ctx.list.indices.push_back(base + i);
    ctx.list.commands.push_back(cmd);
}

}  // namespace engine
