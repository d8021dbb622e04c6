/*
 * Drives the node's scale from a looping task, growing from rest to the target and shrinking back,
 * with progress measured in elapsed time.
 */
#include "game/fx/ScaleInOut.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

namespace {

constexpr engine::Vec3 kRest{1, 1, 1};

// A duration of zero or less counts as finished, which avoids the division; the clamp makes a late
// last frame land exactly on the end scale.
float Progress(float t, float duration) {
    return duration > 0 ? engine::Clamp01(t / duration) : 1.0f;
}

}  // namespace

void ScaleInOut::StartAnim() {
    StartTask(Pulse());
}

void ScaleInOut::SetActive(bool isActive) {
    node().SetActive(isActive);
}

bool ScaleInOut::iSActive() const {
    return node().activeSelf();
}

// Runs until the component's tasks are stopped; it begins at scale 1 whatever the node had.
engine::Task ScaleInOut::Pulse() {
    for (;;) {
        // Read between pulses, so a change made during one waits for its end. The await below
        // keeps this branch from looping without giving up the frame.
        if (reducedMotion) {
            node().localScale = kRest;
            co_await engine::NextFrame();
            continue;
        }
        float t = 0;
        while (t <= duration) {
            t += engine().time.deltaTime;
            node().localScale = kRest + (to - kRest) * Progress(t, duration);
            co_await engine::NextFrame();
        }
        co_await engine::NextFrame();  // a beat at full size
        t = 0;
        while (t <= duration) {
            t += engine().time.deltaTime;
            node().localScale = to + (kRest - to) * Progress(t, duration);
            co_await engine::NextFrame();
        }
    }
}

}  // namespace tessel
