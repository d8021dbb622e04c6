#pragma once

#include <vector>

#include "game/fx/QuadGradient.h"

namespace tessel {

// The bands with a centre column that goes back to C0 at the top and bottom and to C67 on the
// middle band, so the colour swells towards both sides.
class QuadLerpColor : public QuadGradient {
  public:
    engine::Color color8, color9, color10, color11;

    QuadLerpColor() : QuadGradient(true, 0.25f) {}

  private:
    std::vector<engine::Color> CentreColors() override {
        color8 = color11 = color0;
        color9 = color10 = color67;
        return {color8, color9, color10, color11};
    }
};

}  // namespace tessel
