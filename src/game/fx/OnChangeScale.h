#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace tessel {

// A one-shot pulse of its node on demand: swells to from x f and settles back on from.
class OnChangeScale : public engine::Component {
  public:
    float duration = 0.15f;
    float f = 1.2f;
    engine::Vec3 from{1, 1, 1};
    engine::Vec3 to{1, 1, 1};
    engine::TaskHandle scale;
    bool running = false;
    // With reduced motion the node keeps its size; the change shows without a swell.
    bool reducedMotion = false;

    void Awake() override;
    void OnEnable() override;
    // Plays one pulse, restarting it if one runs.
    void OnChange();

    engine::Task Pulse();

  private:
    float Progress(float t) const { return duration > 0 ? engine::Clamp01(t / duration) : 1.0f; }
};

}  // namespace tessel
