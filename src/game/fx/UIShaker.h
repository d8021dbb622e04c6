#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace tessel {

// A repeating wobble about z: out to fromAngle, over to toAngle, back to 0, then a rest.
class UIShaker : public engine::Component {
  public:
    float preDelay = 0;
    float duration = 0;
    float delay = 0;
    float fromAngle = 0;
    float toAngle = 0;
    float preDelayOrigin = 0;
    float durationOrigin = 0;
    float delayOrigin = 0;
    float fromAngleOrigin = 0;
    float toAngleOrigin = 0;
    bool running = true;

    void Start() override;
    void OnEnable() override;

    // The swing under way finishes; no new one starts until Resume.
    void Pause() { running = false; }
    void Resume() { running = true; }
    void ShakeVibrate(float duration, float fromAngle, float toAngle);
    // Back to the authored values (only when a rest between swings was authored).
    void Reset();

    engine::Task Shake();

  private:
    void SetAngle(float degrees);
};

}  // namespace tessel
