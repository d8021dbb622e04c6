#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace tessel {

// A world object pressed with the finger: it grows while the finger is on it, shrinks when
// the finger leaves, and on a release over it runs its click with a grow-and-shrink.
// The node needs a PointerArea for the enter, press and leave notifications.
class OnClickButton : public engine::Component {
  public:
    float scaleZoom = 1.2f;
    float timeZoomOut = 0.1f;
    float timeZoomIn = 0.2f;
    engine::Vec3 fromScale;
    engine::Vec3 toScale;
    float distanceScale = 0;
    bool onPos = false;
    bool running = false;

    void Start() override;
    void Update() override;
    void OnPointerEnter() override;
    void OnPointerDown() override;
    void OnPointerExit() override;

    // The click action of this kind of button.
    virtual void ClickedButton() = 0;

    engine::Task ZoomOut();
    engine::Task ZoomIn();
    engine::Task Click();

  private:
    // Where a half-grown button stands on its way, in seconds of the grow or the shrink.
    float GrowTimeFromScale(float length) const;
    float ShrinkTimeFromScale(float length) const;
};

}  // namespace tessel
