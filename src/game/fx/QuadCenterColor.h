#pragma once

#include "game/fx/QuadGradient.h"

namespace tessel {

// The three bands across the whole square.
class QuadCenterColor : public QuadGradient {
  public:
    QuadCenterColor() : QuadGradient(false, 0.2f) {}
};

}  // namespace tessel
