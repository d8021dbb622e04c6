#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class UiImage;
}

namespace tessel {

// Grows and fades a UI graphic from one size and opacity to another after a delay; when
// repeating it goes back and forth for ever.
class UISpread : public engine::Component {
  public:
    float Duration = 0.6f;
    float t = 0;
    float delayStart = 0;
    float fromScale = 1;
    float toScale = 1;
    float fromOpacity = 1;
    float toOpacity = 1;
    bool repeating = false;
    engine::UiImage* image = nullptr;
    bool enableAnimating = true;
    engine::Vec3 frSc{1, 1, 1};
    engine::Vec3 toSc{1, 1, 1};
    bool starting = false;

    void Start() override;
    void Update() override;

    void StopAction() { enableAnimating = false; }
    void Reset();
    bool DoneAnimate() const { return t >= Duration; }
    bool EnableAnimating() const { return enableAnimating; }
    void EnableAnimating(bool on) { enableAnimating = on; }

  private:
    void Begin();
    void SetOpacity(float a);
};

}  // namespace tessel
