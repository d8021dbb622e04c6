#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class Node;
}

namespace tessel {

// On demand, eases a UI element from its rest size to `scale` (a pop of the trophy).
class CupShaker : public engine::Component {
  public:
    engine::Node* rec = nullptr;
    float durationMove = 0.3f;
    float scale = 1;

    void OnEnable() override;
    void StartShake();

    engine::Task Grow();
};

}  // namespace tessel
