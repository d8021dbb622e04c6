#include "engine/Curve.h"

#include <algorithm>

namespace engine {

Curve Curve::Linear(float v0, float v1) {
    const float slope = v1 - v0;
    return Curve({{0, v0, slope, slope}, {1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float v0, float v1) {
    return Curve({{0, v0, 0, 0}, {1, v1, 0, 0}});
}

float Curve::Evaluate(float t) const {
    if (keys_.empty())
        return 0;
    if (t <= keys_.front().time)
        return keys_.front().value;
    if (t >= keys_.back().time)
        return keys_.back().value;
    // First key strictly after t; the one before it starts the segment.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0)
        return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes in value per unit of time, so they scale with the segment's length.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
