/*
 * Grows a button while the pointer is over it, shrinks it when the pointer leaves and fires the
 * click on release. Pointer events record onPos, and Update turns a release into a click. The
 * animations are tasks that write the same scale, so the running ones are stopped before another
 * starts. Start must come first, as it sets the scales they move between.
 */
#include "game/fx/OnClickButton.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

namespace {

float Progress(float time, float length) {
    return length > 0 ? engine::Clamp01(time / length) : 1.0f;
}

}  // namespace

void OnClickButton::Start() {
    fromScale = node().localScale;
    toScale = fromScale * scaleZoom;
    distanceScale = toScale.x - fromScale.x;
}

void OnClickButton::OnPointerEnter() {
    onPos = true;
    // A Click in progress is left alone. Stopping it would skip the line that clears running, and
    // later releases would be ignored.
    if (running)
        return;
    StopAllTasks();
    StartTask(ZoomOut());
}

void OnClickButton::OnPointerDown() {
    // A click clears onPos, so pressing again without leaving the button has to set it again.
    onPos = true;
}

void OnClickButton::OnPointerExit() {
    onPos = false;
    if (running)
        return;
    StopAllTasks();
    StartTask(ZoomIn());
}

void OnClickButton::Update() {
    // A release counts only with the pointer over the button and no click sequence under way.
    if (!engine().input.releasedThisFrame || !onPos || running)
        return;
    onPos = false;
    // The action runs at once, before the animation begins.
    ClickedButton();
    StopAllTasks();
    StartTask(Click());
}

// Inverts the linear grow, so an animation picks up at the present size without a jump. From 1 to
// 1.2 over 0.1 s, a button at 1.15 is 0.1 * 0.15 / 0.2 = 0.075 s in. Equal scales give 0, which
// avoids dividing by zero.
float OnClickButton::GrowTimeFromScale(float length) const {
    return distanceScale != 0 ? length * (node().localScale.x - fromScale.x) / distanceScale : 0;
}

float OnClickButton::ShrinkTimeFromScale(float length) const {
    // The same for the shrink: at 1.15, with 0.2 s from 1.2 to 1, it is 0.05 s in.
    return distanceScale != 0 ? length * (toScale.x - node().localScale.x) / distanceScale : 0;
}

engine::Task OnClickButton::ZoomOut() {
    float time = GrowTimeFromScale(timeZoomOut);
    while (time < timeZoomOut) {
        node().localScale = fromScale + (toScale - fromScale) * Progress(time, timeZoomOut);
        time += engine().time.deltaTime;
        co_await engine::NextFrame();
    }
}

engine::Task OnClickButton::ZoomIn() {
    float time = ShrinkTimeFromScale(timeZoomIn);
    while (time < timeZoomIn) {
        node().localScale = toScale + (fromScale - toScale) * Progress(time, timeZoomIn);
        time += engine().time.deltaTime;
        co_await engine::NextFrame();
    }
}

engine::Task OnClickButton::Click() {
    running = true;
    float time = GrowTimeFromScale(timeZoomOut);
    while (time < timeZoomOut) {
        node().localScale = fromScale + (toScale - fromScale) * Progress(time, timeZoomOut);
        time += engine().time.deltaTime;
        co_await engine::NextFrame();
    }
    time = 0;
    while (time < timeZoomIn) {
        node().localScale = toScale + (fromScale - toScale) * Progress(time, timeZoomIn);
        time += engine().time.deltaTime;
        co_await engine::NextFrame();
    }
    running = false;
}

}  // namespace tessel
