#pragma once

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace tessel {

// A backdrop gradient: color0 over the top band, color1 over the bottom one, blending across
// the middle band. The node's MeshRenderer draws it; the node's scale stretches it.
class BgQuadMesh : public engine::Component {
  public:
    engine::Material* bgMat = nullptr;
    engine::Color color0 = engine::Color::White();
    engine::Color color1 = engine::Color::White();
    float f = 0.2f;

    void Start() override;
    const engine::Mesh& mesh() const { return mesh_; }

  private:
    engine::Mesh mesh_;
};

}  // namespace tessel
