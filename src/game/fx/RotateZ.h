#pragma once

#include "game/fx/Spin.h"

namespace tessel {

// A steady spin about the node's own z axis.
class RotateZ : public Spin {
  public:
    RotateZ() : Spin(&engine::Vec3::z) {}
};

}  // namespace tessel
