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

    void FadeInPanel(engine::UiGroup& group, Callback0 fn);
    // Shows the panel at opacity 0, calls fn at once, then fades the panel in.
    engine::Task StartFadeInPanel(engine::UiGroup* group, Callback0 fn);
};

}  // namespace tessel
