/*
 * Swings the node from a task that starts on enabling and loops for ever, reading the public
 * fields as it goes. Start stores the authored values for Reset to bring back. New durations and
 * angles apply from the next swing, since a swing copies them when it begins.
 */
#include "game/fx/UIShaker.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

void UIShaker::Start() {
    // With no duration nothing is stored, so delayOrigin stays as it was and normally makes Reset
    // do nothing.
    if (duration == 0)
        return;
    preDelayOrigin = preDelay;
    durationOrigin = duration;
    delayOrigin = delay;
    fromAngleOrigin = fromAngle;
    toAngleOrigin = toAngle;
}

void UIShaker::Reset() {
    if (delayOrigin == 0)
        return;
    preDelay = preDelayOrigin;
    duration = durationOrigin;
    delay = delayOrigin;
    fromAngle = fromAngleOrigin;
    toAngle = toAngleOrigin;
    running = true;
}

void UIShaker::ShakeVibrate(float newDuration, float newFromAngle, float newToAngle) {
    // Read after a swing ends, so this also drops the rest following the swing under way.
    delay = 0;
    duration = newDuration;
    fromAngle = newFromAngle;
    toAngle = newToAngle;
}

void UIShaker::OnEnable() {
    SetAngle(0);
    StartTask(Shake());
}

// The angle is the node's turn on screen, whatever its parents' turns.
void UIShaker::SetAngle(float degrees) {
    // Under a parent turned by 30, asking for 10 sets a local angle of -20.
    engine::Node& n = node();
    const float parentTurn = n.parent() ? n.parent()->WorldRotationZ() : 0;
    n.localEuler = {0, 0, degrees - parentTurn};
}

engine::Task UIShaker::Shake() {
    if (preDelay > 0)
        co_await engine::Wait(preDelay);
    for (;;) {
        if (running) {
            // Each leg starts in the frame the one before ends.
            const float legs[3][3] = {{0, fromAngle, duration * 0.25f},
                                      {fromAngle, toAngle, duration * 0.5f},
                                      {toAngle, 0, duration * 0.25f}};
            // A duration of 1 gives legs of 0.25, 0.5 and 0.25 seconds.
            for (const auto& leg : legs) {
                float timer = 0;
                while (timer < leg[2]) {
                    timer += engine().time.deltaTime;
                    SetAngle(leg[0] + (leg[1] - leg[0]) * engine::Clamp01(timer / leg[2]));
                    co_await engine::NextFrame();
                }
            }
        }
        co_await engine::Wait(delay);
    }
}

}  // namespace tessel
