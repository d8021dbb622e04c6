#pragma once

#include "engine/Component.h"

namespace tessel {

// Scales its node's sprite to the main camera's view when it first runs.
class BgScale : public engine::Component {
  public:
    void Start() override;
};

}  // namespace tessel
