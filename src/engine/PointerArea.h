#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Makes a world node receive OnPointerDown / Enter / Exit: a box centred on the node,
// in world units (not scaled by the node).
class PointerArea : public Component {
  public:
    Vec2 size{1, 1};
    Vec2 offset;
    int priority = 0;  // higher wins where areas overlap

    bool Contains(Vec2 world) const;
};

}  // namespace engine
