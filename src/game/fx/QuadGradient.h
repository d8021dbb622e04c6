#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

namespace tessel {

// A panel gradient in three bands: C0 on the left corners, C1 on the right ones, the middle
// band C67 on the left edge and C23 on the right. The colours come from the material.
// QuadCenterColor spans the square with the bands; QuadLerpColor adds a centre column.
class QuadGradient : public engine::Component {
  public:
    engine::Material* bgMat = nullptr;
    engine::Color color0, color1, color23, color67, color4, color5;
    float f;
    engine::Mesh mesh;

    void Awake() override;
    // Reads "_Color0", "_Color1", "_Color23" and "_Color67" from bgMat into the mesh.
    void SetColor();

  protected:
    QuadGradient(bool centreColumn, float band) : f(band), centreColumn_(centreColumn) {}
    // The colours of the centre column's vertices, top to bottom.
    virtual std::vector<engine::Color> CentreColors() { return {}; }

  private:
    bool centreColumn_;
};

}  // namespace tessel
