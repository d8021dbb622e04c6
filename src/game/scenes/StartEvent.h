#pragma once

#include <functional>

#include "engine/Component.h"

namespace tessel {

// A call bound in the scene, made when its node first runs (after every component is awake).
class StartEvent : public engine::Component {
  public:
    std::function<void()> onStart;
    void Start() override {
        if (onStart)
            onStart();
    }
};

}  // namespace tessel
