#pragma once
// The unit square the gradient meshes share: three horizontal bands with edges at y = +-f.

#include "engine/Mesh.h"

namespace tessel::quad_bands {

// Vertices 0 to 7: the corners and the band edges on both sides.
void AddBandVertices(engine::Mesh& mesh, float f);
// Vertices 8 to 11: the centre column (top, upper edge, lower edge, bottom).
void AddCentreVertices(engine::Mesh& mesh, float f);
// The three bands across the whole square (18 indices).
void AddBands(engine::Mesh& mesh);
// The three bands in a left and a right column (36 indices).
void AddBandsInTwoColumns(engine::Mesh& mesh);

}  // namespace tessel::quad_bands
