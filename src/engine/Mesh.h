#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

// Triangles in a node's local space. Colours are per vertex; a mesh without them is drawn in
// its material's own colour.
struct Mesh {
    std::vector<Vec2> vertices;
    std::vector<Color> colors;  // empty, or one per vertex
    std::vector<std::uint32_t> triangles;

    bool HasColors() const { return !colors.empty() && colors.size() == vertices.size(); }
};

}  // namespace engine
