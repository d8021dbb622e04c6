#pragma once

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace tessel {

// A panel gradient in three bands: C0 on the left corners, C1 on the right ones, the middle
// band C67 on the left edge and C23 on the right. The colours come from the material.
class QuadCenterColor : public engine::Component {
  public:
    engine::Material* bgMat = nullptr;
    engine::Color color0, color1, color23, color67, color4, color5;
    float f = 0.2f;
    engine::Mesh mesh;

    void Awake() override;
    // Reads "_Color0", "_Color1", "_Color23" and "_Color67" from bgMat into the mesh.
    void SetColor();
};

}  // namespace tessel
