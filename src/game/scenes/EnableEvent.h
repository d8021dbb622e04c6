#pragma once

#include <functional>

#include "engine/Component.h"

namespace tessel {

// A call bound in the scene, made every time its node is shown.
class EnableEvent : public engine::Component {
  public:
    std::function<void()> onEnable;
    void OnEnable() override {
        if (onEnable)
            onEnable();
    }
};

}  // namespace tessel
