/*
 * Builds the banded square in Awake and fills its vertex colours from the material in SetColor.
 * Awake replaces the whole mesh, so colours set before it are lost.
 */
#include "game/fx/QuadGradient.h"

#include "engine/MeshRenderer.h"
#include "engine/Node.h"
#include "game/fx/QuadBands.h"

namespace tessel {

void QuadGradient::Awake() {
    auto& drawer = node().AddComponent<engine::MeshRenderer>();
    mesh = {};
    quad_bands::AddBandVertices(mesh, f);
    if (centreColumn_) {
        quad_bands::AddCentreVertices(mesh, f);
        quad_bands::AddBandsInTwoColumns(mesh);
    } else {
        quad_bands::AddBands(mesh);
    }
    drawer.material = bgMat;
    // The renderer gets the address of this component's own mesh, not a copy.
    drawer.mesh = &mesh;
}

void QuadGradient::SetColor() {
    if (!bgMat)
        return;
    color0 = bgMat->GetColor("_Color0");
    color1 = bgMat->GetColor("_Color1");
    color23 = bgMat->GetColor("_Color23");
    color67 = bgMat->GetColor("_Color67");
    color4 = color1;
    color5 = color0;
    // Follows the vertex order: bottom right (4) repeats C1, bottom left (5) repeats C0.
    mesh.colors = {color0, color1, color23, color23, color4, color5, color67, color67};
    for (const engine::Color& c : CentreColors())
        mesh.colors.push_back(c);
}

}  // namespace tessel
