#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class UiGroup;
class UiImage;
}  // namespace engine

namespace tessel {

// Opacity transitions of the screens. Its tasks run on its own node, which is never hidden,
// so they outlive the panels they fade.
class FaderControl : public engine::Component {
  public:
    using Callback0 = std::function<void()>;

    engine::UiImage* image = nullptr;  // the full-screen cover, on a node of its own
    float durationFade = 0.3f;
    float durationSwich = 0.3f;

    // Shows or hides the cover image's node, never the fader's own.
    void SetActive(bool isActive);
    void Reset() { SetActive(false); }

    // Starters: each starts its task on the fader and returns at once.
    void Fade(Callback0 fn);
    void SwichPanel(engine::UiGroup& group1, engine::UiGroup& group2, Callback0 fn);
    void SwichPanelFix(engine::UiGroup& group1, engine::UiGroup& group2, Callback0 fn);
    void FadeInPanel(engine::UiGroup& group, Callback0 fn);
    void FadeInPanelDuration(engine::UiGroup& group, Callback0 fn);
    void FadeInPanelFix(engine::UiGroup& group, Callback0 fn);
    void FadeOutPanel(engine::UiGroup& group, Callback0 fn);
    void FadeOutPanelFix(engine::UiGroup& group, Callback0 fn);
    void FadeOutPanelFix(engine::UiGroup& group, float customDuration, Callback0 fn);

    // The full-screen fade, on unscaled time: covers, calls fn while covered, uncovers.
    engine::Task StartFade(Callback0 fn);
    // Panel fades and cross-fades over durationSwich (or customDuration). Those named Fix
    // call fn at the finish, the others at the start.
    engine::Task StartSwichPanel(engine::UiGroup* group1, engine::UiGroup* group2, Callback0 fn);
    engine::Task StartSwichPanelFix(engine::UiGroup* group1, engine::UiGroup* group2, Callback0 fn);
    engine::Task StartFadeInPanel(engine::UiGroup* group, Callback0 fn);
    engine::Task StartFadeInPanelFix(engine::UiGroup* group, Callback0 fn);
    engine::Task StartFadeOutPanel(engine::UiGroup* group, Callback0 fn);
    engine::Task StartFadeOutPanelFix(engine::UiGroup* group, Callback0 fn);
    engine::Task StartFadeOutPanelFixDuration(engine::UiGroup* group, float customDuration,
                                              Callback0 fn);

  private:
    // One panel transition: `shown` is shown at opacity 0 and rises, `hidden` falls from 1
    // and is hidden at full opacity at the finish.
    struct PanelFade {
        engine::UiGroup* shown = nullptr;
        engine::UiGroup* hidden = nullptr;
        float duration = 0;
        Callback0 fn;
        bool callAtFinish = false;
        bool settleShown = false;  // a fade-in ends at opacity 1; a cross-fade where it got to
    };
    engine::Task RunPanelFade(PanelFade fade);
    void SetCoverOpacity(float opacity);
};

}  // namespace tessel
