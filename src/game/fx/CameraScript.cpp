/*
 * Moves the camera node between three set positions: it starts at pos2, MoveIn brings it to
 * normalPos and MoveOut takes it on to pos1. Each glide is a task that steps by frame time and
 * computes the position from fixed end points, not from where the camera stands.
 */
#include "game/fx/CameraScript.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

void CameraScript::Start() {
    node().SetWorldPosition(pos2);
}

void CameraScript::MoveIn() {
    StartTask(StartMoveIn());
}

void CameraScript::MoveOut() {
    StartTask(StartMoveOut());
}

engine::Task CameraScript::StartMoveIn() {
    float elapsed = 0;
    while (!reducedMotion && elapsed < durationMoveIn) {
        elapsed += engine().time.deltaTime;
        // Not clamped: a curve that overshoots 1 overshoots the rest position.
        const float c = acMoveIn.Evaluate(elapsed / durationMoveIn);
        node().SetWorldPosition(pos2 + (normalPos - pos2) * c);
        co_await engine::NextFrame();
    }
    // Lands on the rest position whatever the curve's last value was; with reduced motion this is
    // the whole move.
    node().SetWorldPosition(normalPos);
}

engine::Task CameraScript::StartMoveOut() {
    float elapsed = 0;
    if (reducedMotion) {
        // The curve's end value need not be 1, so the jump asks for it too.
        node().SetWorldPosition(normalPos + (pos1 - normalPos) * acMoveOut.Evaluate(1));
        co_return;
    }
    while (elapsed < durationMoveOut) {
        elapsed += engine().time.deltaTime;
        const float c = acMoveOut.Evaluate(elapsed / durationMoveOut);
        node().SetWorldPosition(normalPos + (pos1 - normalPos) * c);
        co_await engine::NextFrame();
    }
}

}  // namespace tessel
