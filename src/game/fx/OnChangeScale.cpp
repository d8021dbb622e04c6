/*
 * Pulses the node's scale in a task: out to a larger size, one frame's pause, then back. Awake
 * records the resting scale that both the pulse and the resets rely on, so it has to run while the
 * node is at rest.
 */
#include "game/fx/OnChangeScale.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

void OnChangeScale::Awake() {
    from = node().localScale;
    to = from * f;
    running = false;
}

void OnChangeScale::OnEnable() {
    node().localScale = from;
}

void OnChangeScale::OnChange() {
    if (running) {
        // A stopped Pulse never reaches its last line, so the flag is cleared here.
        running = false;
        StopTask(scale);
    }
    if (reducedMotion) {
        node().localScale = from;
        return;
    }
    scale = StartTask(Pulse());
}

// Both halves move from wherever the node stands, so a restarted pulse carries on smoothly.
engine::Task OnChangeScale::Pulse() {
    running = true;
    float t = 0;
    while (t <= duration) {
        t += engine().time.deltaTime;
        const engine::Vec3 current = node().localScale;
        // Progress applies to the distance left, not the whole: from 1 to 1.2 with progress 1/3,
        // 2/3 and 1, the scale goes 1.067, 1.156, 1.2.
        node().localScale = current + (to - current) * Progress(t);
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();  // a beat at full size
    t = 0;
    while (t <= duration) {
        t += engine().time.deltaTime;
        const engine::Vec3 current = node().localScale;
        node().localScale = current + (from - current) * Progress(t);
        co_await engine::NextFrame();
    }
    node().localScale = from;
    running = false;
}

}  // namespace tessel
