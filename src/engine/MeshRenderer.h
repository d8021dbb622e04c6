#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Triangles in the node's local space with vertex colours (gradient backdrops, panels).
class MeshRenderer : public Component {
  public:
    struct MeshVertex {
        Vec2 position;  // local units
        Color color;
    };
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    int sortingOrder = -100;
    Color tint = Color::White();

    void Render(RenderContext& ctx) const override;
};

}  // namespace engine
