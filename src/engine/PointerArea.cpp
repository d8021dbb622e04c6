/*
 * Tests a world point against an unrotated box around the node's offset position, edges included.
 */
#include "engine/PointerArea.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

bool PointerArea::Contains(Vec2 world) const {
    const Vec2 d = world - (node().WorldPosition().xy() + offset);
    return std::abs(d.x) <= size.x * 0.5f && std::abs(d.y) <= size.y * 0.5f;
}

}  // namespace engine
