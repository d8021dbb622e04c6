#include "game/fx/EffectControl.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace tessel {

namespace {

float FrameTime(const engine::Node& node) {
    return node.scene().engine().time.deltaTime;
}

// Share of the remaining distance covered this frame.
float Share(float elapsed, float duration) {
    return duration > 0 ? engine::Clamp01(elapsed / duration) : 1.0f;
}

// One step of a half: the node moves the share v of what is left toward the target.
void StepToward(engine::Node& node, engine::Vec3 target, float v) {
    const engine::Vec3 current = node.localScale;
    node.localScale = current + (target - current) * v;
}

}  // namespace

float EffectControl::quartEaseInOut(float p) {
    const float u = 2 * p;
    if (u < 1) {
        return 0.5f * u * u * u * u;
    }
    const float w = u - 2;
    return -0.5f * (w * w * w * w - 2);
}

engine::Task EffectControl::Scale(engine::Node& node, engine::Vec3 to, float duration,
                                  Callback0 fn) {
    float elapsed = 0;
    const engine::Vec3 from = node.localScale;
    while (elapsed <= duration) {
        elapsed += FrameTime(node);
        // A zero duration holds the start scale for its one step, as an endless progress would.
        const float e = duration > 0 ? engine::Clamp01(quartEaseInOut(elapsed / duration)) : 0.0f;
        node.localScale = from + (to - from) * e;
        co_await engine::NextFrame();
    }
    node.localScale = to;
    if (fn) {
        fn();
    }
}

engine::Task EffectControl::ScaleInOut(engine::Node& node, engine::Vec3 to, engine::Vec3 outScale,
                                       float duration) {
    const float half = duration / 2;
    float elapsed = 0;
    while (elapsed <= half) {
        elapsed += FrameTime(node);
        StepToward(node, outScale, Share(elapsed, half));
        co_await engine::NextFrame();
    }
    // The settle begins in the frame the swell ends.
    elapsed = 0;
    while (elapsed <= half) {
        elapsed += FrameTime(node);
        StepToward(node, to, Share(elapsed, half));
        co_await engine::NextFrame();
    }
    node.localScale = to;
}

}  // namespace tessel
