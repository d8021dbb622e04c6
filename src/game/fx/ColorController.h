#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace tessel {

// Fades the global gray factor of the world's materials up or down; its operations are entry
// points for scene events.
class ColorController : public engine::Component {
  public:
    float durationGray = 0.5f;
    float maxGray = 1;

    void GrayOn();
    void GrayOffAnim();
    // Colour back at once.
    void GrayOff();

    engine::Task StartGrayOn();
    engine::Task StartGrayOffAnim();

  private:
    void SetFactor(float factor);
    void SetKeyword(bool on);
};

}  // namespace tessel
