#pragma once

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace engine {

// Draws a mesh in the node's local space (gradient backdrops, panels). On a world node the
// vertices go through the node's transform and the camera; on a UI node (one with a UiRect)
// the square from (-0.5, -0.5) to (0.5, 0.5) fills the rect.
class MeshRenderer : public Component {
  public:
    const Mesh* mesh = nullptr;          // the node's mesh, owned by whoever built it
    const Material* material = nullptr;  // its colour shows where the mesh has no vertex colours
    int sortingOrder = -100;             // world only; UI draws in tree order
    Color tint = Color::White();

    void Render(RenderContext& ctx) const override;

  private:
    Color VertexColor(std::size_t i) const;
};

}  // namespace engine
