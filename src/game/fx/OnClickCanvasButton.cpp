/*
 * Plays a tap as one task: grow, run the actions, play the click sound, shrink. The running flag
 * keeps a second tap from starting another sequence, and enabling the node or an app pause notice
 * puts the button back at scale 1.
 */
#include "game/fx/OnClickCanvasButton.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/fx/MainAudio.h"
#include "game/fx/TypeAudio.h"

namespace tessel {

namespace {

constexpr engine::Vec3 kOne{1, 1, 1};

float Progress(float time, float length) {
    return length > 0 ? engine::Clamp01(time / length) : 1.0f;
}

}  // namespace

void OnClickCanvasButton::Rest() {
    // A sequence that was cut short never clears the flag itself, and OnTap would go on ignoring
    // taps.
    running = false;
    node().localScale = kOne;
}

void OnClickCanvasButton::OnEnable() {
    Rest();
}

void OnClickCanvasButton::OnAppPause(bool /*paused*/) {
    Rest();
}

void OnClickCanvasButton::OnTap() {
    if (running)
        return;
    StartTask(ClickButton());
}

engine::Task OnClickCanvasButton::ClickButton() {
    running = true;
    float time = 0;
    while (time < timeZoomOut) {
        node().localScale = kOne + (scaleZoom - kOne) * Progress(time, timeZoomOut);
        time += engine().time.unscaledDeltaTime;
        co_await engine::NextFrame();
    }
    // The action runs once the button has grown.
    for (const auto& action : onClick)
        if (action)
            action();
    // Main is null while no player exists; the button then works silently.
    if (MainAudio* audio = MainAudio::Main())
        audio->PlaySound(TypeAudio::SoundClick);
    time = 0;
    while (time < timeZoomIn) {
        // The first step has progress 0 and so sets the full scaleZoom, which the grow loop can
        // stop short of.
        node().localScale = scaleZoom + (kOne - scaleZoom) * Progress(time, timeZoomIn);
        time += engine().time.unscaledDeltaTime;
        co_await engine::NextFrame();
    }
    running = false;
}

}  // namespace tessel
