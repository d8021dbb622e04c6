#pragma once

#include "engine/Component.h"

namespace tessel {

// Shows or hides the backdrop behind the title.
class BackGroundScript : public engine::Component {
  public:
    void Reset(bool isActive) { SetActive(isActive); }
    void SetActive(bool isActive);
};

}  // namespace tessel
