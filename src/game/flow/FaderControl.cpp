/*
 * Runs opacity transitions as tasks that advance once per frame. The panel starters all end in
 * RunPanelFade, which serves fade-ins, fade-outs and cross-fades alike by leaving the unused side
 * null. StartFade is separate and drives the cover image up and back down. Panel fades follow
 * scaled time and the cover unscaled time, so with a time scale of 0 only the cover keeps moving.
 * Transitions do not wait for one another.
 */
#include "game/flow/FaderControl.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"

namespace tessel {

namespace {

// Progress of a transition, capped to 0..1; a zero length is over at its first step.
float Progress(float elapsed, float duration) {
    // The test also avoids a division by zero; 0.15 seconds into a fade of 0.3 gives 0.5.
    return duration > 0 ? engine::Clamp01(elapsed / duration) : 1.0f;
}

}  // namespace

void FaderControl::SetActive(bool isActive) {
    // Without a cover image the full-screen fade keeps its timing and still makes its callback.
    if (image)
        image->node().SetActive(isActive);
}

void FaderControl::Fade(Callback0 fn) {
    StartTask(StartFade(std::move(fn)));
}

void FaderControl::SwichPanel(engine::UiGroup& group1, engine::UiGroup& group2, Callback0 fn) {
    // The task keeps only the groups' addresses, so both groups must outlive the transition.
    StartTask(StartSwichPanel(&group1, &group2, std::move(fn)));
}

void FaderControl::SwichPanelFix(engine::UiGroup& group1, engine::UiGroup& group2, Callback0 fn) {
    StartTask(StartSwichPanelFix(&group1, &group2, std::move(fn)));
}

void FaderControl::FadeInPanel(engine::UiGroup& group, Callback0 fn) {
    StartTask(StartFadeInPanel(&group, std::move(fn)));
}

void FaderControl::FadeInPanelDuration(engine::UiGroup& group, Callback0 fn) {
    StartTask(StartFadeInPanel(&group, std::move(fn)));
}

void FaderControl::FadeInPanelFix(engine::UiGroup& group, Callback0 fn) {
    StartTask(StartFadeInPanelFix(&group, std::move(fn)));
}

void FaderControl::FadeOutPanel(engine::UiGroup& group, Callback0 fn) {
    StartTask(StartFadeOutPanel(&group, std::move(fn)));
}

void FaderControl::FadeOutPanelFix(engine::UiGroup& group, Callback0 fn) {
    StartTask(StartFadeOutPanelFix(&group, std::move(fn)));
}

void FaderControl::FadeOutPanelFix(engine::UiGroup& group, float customDuration, Callback0 fn) {
    StartTask(StartFadeOutPanelFixDuration(&group, customDuration, std::move(fn)));
}

engine::Task FaderControl::StartSwichPanel(engine::UiGroup* group1, engine::UiGroup* group2,
                                           Callback0 fn) {
    // The panel to show comes first in PanelFade, so group2 rises while group1 falls.
    return RunPanelFade({group2, group1, durationSwich, std::move(fn), false, false});
}

engine::Task FaderControl::StartSwichPanelFix(engine::UiGroup* group1, engine::UiGroup* group2,
                                              Callback0 fn) {
    return RunPanelFade({group2, group1, durationSwich, std::move(fn), true, false});
}

engine::Task FaderControl::StartFadeInPanel(engine::UiGroup* group, Callback0 fn) {
    return RunPanelFade({group, nullptr, durationSwich, std::move(fn), false, true});
}

engine::Task FaderControl::StartFadeInPanelFix(engine::UiGroup* group, Callback0 fn) {
    return RunPanelFade({group, nullptr, durationSwich, std::move(fn), true, true});
}

engine::Task FaderControl::StartFadeOutPanel(engine::UiGroup* group, Callback0 fn) {
    return RunPanelFade({nullptr, group, durationSwich, std::move(fn), false, false});
}

engine::Task FaderControl::StartFadeOutPanelFix(engine::UiGroup* group, Callback0 fn) {
    return RunPanelFade({nullptr, group, durationSwich, std::move(fn), true, false});
}

engine::Task FaderControl::StartFadeOutPanelFixDuration(engine::UiGroup* group,
                                                        float customDuration, Callback0 fn) {
    return RunPanelFade({nullptr, group, customDuration, std::move(fn), true, false});
}

// The parameter is taken by value so that the task owns the callback across its waits.
engine::Task FaderControl::RunPanelFade(PanelFade fade) {
    // At the start, in the frame the task is started.
    if (fade.hidden)
        fade.hidden->alpha = 1;
    if (fade.shown) {
        // Made transparent before its node is activated, so the panel does not appear at its old
        // opacity.
        fade.shown->alpha = 0;
        fade.shown->node().SetActive(true);
    }
    // An early callback finds the incoming panel already active at opacity 0, before any time is
    // counted.
    if (fade.fn && !fade.callAtFinish)
        fade.fn();
    float elapsed = 0;
    // The loop ends only when elapsed has passed duration, so its last step has t = 1. With a
    // duration of 0.25 and frames of 0.125, t runs 0.5, 1, 1. A duration of 0 still gets a step.
    while (elapsed <= fade.duration) {
        elapsed += engine().time.deltaTime;
        const float t = Progress(elapsed, fade.duration);
        if (fade.hidden)
            fade.hidden->alpha = 1 - t;
        if (fade.shown)
            fade.shown->alpha = t;
        co_await engine::NextFrame();
    }
    // The finish: a faded-out panel is left hidden at full opacity.
    if (fade.fn && fade.callAtFinish)
        fade.fn();
    if (fade.hidden) {
        fade.hidden->node().SetActive(false);
        // Restoring the opacity lets the panel be shown again later without a fade-in.
        fade.hidden->alpha = 1;
    }
    // A negative duration skips the loop altogether; this still brings a fade-in to full opacity.
    if (fade.shown && fade.settleShown)
        fade.shown->alpha = 1;
}

engine::Task FaderControl::StartFade(Callback0 fn) {
    SetActive(true);
    SetCoverOpacity(0);
    float elapsed = 0;
    while (elapsed <= durationFade) {
        elapsed += engine().time.unscaledDeltaTime;
        SetCoverOpacity(Progress(elapsed, durationFade));
        co_await engine::NextFrame();
    }
    // Set even if the loop was skipped, so fn runs behind a full cover.
    SetCoverOpacity(1);
    if (fn)
        fn();
    // The way back starts in the frame of the callback.
    elapsed = 0;
    // The same walk mirrored: 0.1 seconds into 0.3 leaves the cover at about 0.67.
    while (elapsed <= durationFade) {
        elapsed += engine().time.unscaledDeltaTime;
        SetCoverOpacity(1 - Progress(elapsed, durationFade));
        co_await engine::NextFrame();
    }
    SetCoverOpacity(0);
    // The cover's node stays active until the opacity is back at 0, so the uncovering is seen to
    // its end.
    SetActive(false);
}

// Only the opacity changes; the cover keeps its authored colour.
void FaderControl::SetCoverOpacity(float opacity) {
    if (image)
        image->color.a = opacity;
}

}  // namespace tessel
