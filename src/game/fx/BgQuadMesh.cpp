/*
 * Builds the gradient mesh once at start and hands the renderer a pointer to it, so this component
 * must live as long as the renderer draws.
 */
#include "game/fx/BgQuadMesh.h"

#include "engine/MeshRenderer.h"
#include "engine/Node.h"
#include "game/fx/QuadBands.h"

namespace tessel {

void BgQuadMesh::Start() {
    mesh_ = {};
    quad_bands::AddBandVertices(mesh_, f);
    quad_bands::AddBands(mesh_);
    // One colour per vertex, in the order AddBandVertices lays them down.
    mesh_.colors = {color0, color0, color0, color1, color1, color1, color1, color0};
    if (auto* drawer = node().GetComponent<engine::MeshRenderer>()) {
        drawer->material = bgMat;
        drawer->mesh = &mesh_;
    }
}

}  // namespace tessel
