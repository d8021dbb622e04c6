#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {

// Makes a UI node tappable: a press and release inside its UiRect sends OnTap to every
// component of the node, then calls onTap. Pressed shows whether the finger is down on it.
class TapArea : public Component {
  public:
    std::function<void()> onTap;
    bool pressed = false;
};

}  // namespace engine
