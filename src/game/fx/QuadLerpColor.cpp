/*
 * Builds the twelve-vertex square with a centre column and gives every vertex a colour read from
 * the material.
 */
#include "game/fx/QuadLerpColor.h"

#include "engine/MeshRenderer.h"
#include "engine/Node.h"
#include "game/fx/QuadBands.h"

namespace tessel {

void QuadLerpColor::Awake() {
    auto& drawer = node().AddComponent<engine::MeshRenderer>();
    mesh = {};
    quad_bands::AddBandVertices(mesh, f);
    quad_bands::AddCentreVertices(mesh, f);
    quad_bands::AddBandsInTwoColumns(mesh);
    drawer.material = bgMat;
    drawer.mesh = &mesh;
}

void QuadLerpColor::SetColor() {
    if (!bgMat)
        return;
    color0 = bgMat->GetColor("_Color0");
    color1 = bgMat->GetColor("_Color1");
    color23 = bgMat->GetColor("_Color23");
    color67 = bgMat->GetColor("_Color67");
    color4 = color1;
    color5 = color0;
    // The centre repeats the left edge, so the left half stays even from side to side and the
    // blend towards C1 and C23 happens in the right half.
    color8 = color11 = color0;
    color9 = color10 = color67;
    mesh.colors = {color0,  color1,  color23, color23, color4,  color5,
                   color67, color67, color8,  color9,  color10, color11};
}

}  // namespace tessel
