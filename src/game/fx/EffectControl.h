#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Task.h"

namespace engine {
class Node;
}  // namespace engine

namespace tessel {

// Scale tweens as stepped tasks; the caller starts them on one of its own components. Both
// run on scaled frame time.
class EffectControl {
  public:
    using Callback0 = std::function<void()>;

    // 0 at p = 0, 0.5 at p = 0.5, 1 at p = 1.
    static float quartEaseInOut(float p);

    // Eases the node's local scale from where it stands to `to`; fn runs once at the end.
    static engine::Task Scale(engine::Node& node, engine::Vec3 to, float duration, Callback0 fn);
    // Swells the node to outScale over duration / 2, then settles it on `to`; every frame
    // covers part of the distance that is left.
    static engine::Task ScaleInOut(engine::Node& node, engine::Vec3 to, engine::Vec3 outScale,
                                   float duration);
};

}  // namespace tessel
