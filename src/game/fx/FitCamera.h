#pragma once

#include "engine/Component.h"

namespace tessel {

// Stretches its node's sprite over the main camera's view, on the chosen axes.
class FitCamera : public engine::Component {
  public:
    bool setFitX = true;
    bool setFitY = true;

    void Awake() override;
};

}  // namespace tessel
