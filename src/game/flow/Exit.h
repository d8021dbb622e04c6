#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace tessel {

// A timed wait that holds the game in Exit, then goes to Home (the title) or GameOver.
class Exit : public engine::Component {
  public:
    float duration = 0.5f;

    void StartWait(bool isHome);
    engine::Task Wait(bool isHome);
    void Reset(bool isActive) { SetActive(isActive); }
    void SetActive(bool isActive);
};

}  // namespace tessel
