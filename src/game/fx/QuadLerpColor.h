#pragma once

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace tessel {

// As QuadCenterColor, with a centre column that goes back to C0 at the top and bottom and
// to C67 on the middle band, so the colour swells towards both sides.
class QuadLerpColor : public engine::Component {
  public:
    engine::Material* bgMat = nullptr;
    engine::Color color0, color1, color23, color67, color4, color5, color8, color9, color10,
        color11;
    float f = 0.25f;
    engine::Mesh mesh;

    void Awake() override;
    // Reads "_Color0", "_Color1", "_Color23" and "_Color67" from bgMat into the mesh.
    void SetColor();
};

}  // namespace tessel
