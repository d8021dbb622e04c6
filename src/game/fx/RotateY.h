#pragma once

#include "engine/Component.h"

namespace tessel {

// A steady spin about the node's own y axis; rotateRight 1 turns clockwise, -1 the other way.
class RotateY : public engine::Component {
  public:
    float speed = 30;  // degrees a second
    bool randomDirect = false;
    int rotateRight = 1;

    void OnEnable() override;
    void Update() override;
};

}  // namespace tessel
