#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace tessel {

// A steady spin about one of the node's own axes; rotateRight 1 turns clockwise, -1 the other
// way. RotateY and RotateZ name the axis.
class Spin : public engine::Component {
  public:
    float speed = 30;  // degrees a second
    bool randomDirect = false;
    int rotateRight = 1;

    void OnEnable() override;
    void Update() override;

  protected:
    explicit Spin(float engine::Vec3::*axis) : axis_(axis) {}

  private:
    float engine::Vec3::*axis_;
};

}  // namespace tessel
