#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// An authored easing curve: cubic Hermite between keyframes, clamped outside them.
class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {}
    static Curve Linear(float v0 = 0, float v1 = 1);
    static Curve EaseInOut(float v0 = 0, float v1 = 1);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return keys_; }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
