#pragma once

#include "game/fx/Spin.h"

namespace tessel {

// A steady spin about the node's own y axis.
class RotateY : public Spin {
  public:
    RotateY() : Spin(&engine::Vec3::y) {}
};

}  // namespace tessel
