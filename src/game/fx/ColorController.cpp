/*
 * Fades a global gray factor between 0 and maxGray and switches the keyword that goes with it. The
 * public operations start a task or set both values at once; the tasks step by frame time and
 * write through SetFactor and SetKeyword. That state belongs to the engine's render globals, not
 * to this component.
 */
#include "game/fx/ColorController.h"

#include "engine/Engine.h"
#include "engine/RenderGlobals.h"

namespace tessel {

namespace {

// The global float "_GrayScaleFactor" and keyword "GRAYSCALE_ON" the world's sprites read.
constexpr auto kFactor = engine::RenderGlobals::kGrayScaleFactor;
constexpr auto kKeyword = engine::RenderGlobals::kGrayScaleKeyword;

}  // namespace

void ColorController::GrayOn() {
    StartTask(StartGrayOn());
}

void ColorController::GrayOffAnim() {
    StartTask(StartGrayOffAnim());
}

void ColorController::GrayOff() {
    SetKeyword(false);
    SetFactor(0);
}

engine::Task ColorController::StartGrayOn() {
    SetKeyword(true);
    float t = 0;
    while (t < durationGray) {
        t += engine().time.deltaTime;
        SetFactor(t / durationGray * maxGray);
        co_await engine::NextFrame();
    }
    // The last step seldom falls exactly on durationGray, so the end value is set here; with a
    // zero duration the loop is skipped and this is the whole change.
    SetFactor(maxGray);
}

engine::Task ColorController::StartGrayOffAnim() {
    SetKeyword(true);
    float t = 0;
    while (t < durationGray) {
        t += engine().time.deltaTime;
        // Counts down from maxGray, whatever the factor was before: halfway through, it is maxGray
        // / 2.
        SetFactor(maxGray * (1 - t / durationGray));
        co_await engine::NextFrame();
    }
    SetFactor(0);
    SetKeyword(false);
}

void ColorController::SetFactor(float factor) {
    engine().renderGlobals.SetFloat(kFactor, factor);
}

void ColorController::SetKeyword(bool on) {
    if (on) {
        engine().renderGlobals.EnableKeyword(kKeyword);
    } else {
        engine().renderGlobals.DisableKeyword(kKeyword);
    }
}

}  // namespace tessel
