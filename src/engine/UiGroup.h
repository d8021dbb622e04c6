#pragma once

#include "engine/Component.h"

namespace engine {

// Alpha group: multiplies the opacity of everything drawn below its node.
// A group at alpha 0 still draws nothing and takes no taps when blocksTaps is false.
class UiGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
};

}  // namespace engine
