/*
 * Appends the corners and index lists of a unit square centred on the origin. The index lists name
 * vertices by fixed position, so the band vertices must go into an empty mesh first, followed by
 * the centre vertices when two columns are wanted.
 */
#include "game/fx/QuadBands.h"

namespace tessel::quad_bands {

// Runs clockwise from the top left; f = 0.2 gives a middle band 0.4 tall between two of 0.3.
void AddBandVertices(engine::Mesh& mesh, float f) {
    mesh.vertices.insert(mesh.vertices.end(), {{-0.5f, 0.5f},
                                               {0.5f, 0.5f},
                                               {0.5f, f},
                                               {0.5f, -f},
                                               {0.5f, -0.5f},
                                               {-0.5f, -0.5f},
                                               {-0.5f, -f},
                                               {-0.5f, f}});
}

void AddCentreVertices(engine::Mesh& mesh, float f) {
    mesh.vertices.insert(mesh.vertices.end(), {{0, 0.5f}, {0, f}, {0, -f}, {0, -0.5f}});
}

void AddBands(engine::Mesh& mesh) {
    mesh.triangles.insert(mesh.triangles.end(),
                          {0, 1, 7, 7, 1, 2, 7, 2, 6, 6, 2, 3, 6, 3, 5, 5, 3, 4});
}

// Needs vertices 8 to 11 in place.
void AddBandsInTwoColumns(engine::Mesh& mesh) {
    mesh.triangles.insert(mesh.triangles.end(),
                          {0, 8, 7, 7, 8, 9, 7, 9, 6,  6,  9, 10, 6,  10, 5,  5,  10, 11,
                           8, 1, 9, 9, 1, 2, 9, 2, 10, 10, 2, 3,  10, 3,  11, 11, 3,  4});
}

}  // namespace tessel::quad_bands
