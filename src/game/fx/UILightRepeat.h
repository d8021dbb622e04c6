#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class SpriteRenderer;
class UiImage;
}  // namespace engine

namespace tessel {

// A blinking light: hidden for delayStart, then shown for liveTime and hidden for delayLoop,
// for ever. Works on the node's sprite, world or UI.
class UILightRepeat : public engine::Component {
  public:
    float delayStart = 0;
    float delayLoop = 1;
    float liveTime = 0.2f;
    engine::SpriteRenderer* image = nullptr;
    engine::UiImage* uiImage = nullptr;

    void Start() override;

    engine::Task Blink();

  private:
    void Show(bool on);
};

}  // namespace tessel
