#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace tessel {

// An endless pulse of its node between scale 1 and `to`, started from a scene event.
class ScaleInOut : public engine::Component {
  public:
    engine::Vec3 to{1.1f, 1.1f, 1.1f};
    float duration = 0.5f;
    // With reduced motion the node rests at scale 1 instead of beating.
    bool reducedMotion = false;

    void StartAnim();
    void SetActive(bool isActive);
    // Whether the node itself is set active.
    bool iSActive() const;

    engine::Task Pulse();
};

}  // namespace tessel
