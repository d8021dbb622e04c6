#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace tessel {

// A UI button: a tap grows it, runs its actions once it has grown, clicks, and shrinks it
// back. All on unscaled time, so it answers while the game stands still. Taps during the
// sequence are ignored. The node needs a TapArea (and a UiRect) to be tapped.
class OnClickCanvasButton : public engine::Component {
  public:
    std::vector<std::function<void()>> onClick;  // run in this order
    engine::Vec3 scaleZoom{1.2f, 1.2f, 1.2f};
    float timeZoomOut = 0.05f;
    float timeZoomIn = 0.1f;
    bool running = false;

    void OnEnable() override;
    void OnAppPause(bool paused) override;
    void OnTap() override;

    engine::Task ClickButton();

  private:
    void Rest();
};

}  // namespace tessel
