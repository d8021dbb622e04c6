#pragma once

#include "engine/Component.h"

namespace engine {
class UiGroup;
}

namespace tessel {

// The title panel: a tap anywhere but on a control, in Home, starts play.
class StartGameScript : public engine::Component {
  public:
    engine::UiGroup* group = nullptr;

    void Update() override;

    void StartPlayGame();
    void Middle();
    void MoreClick();
    void FbClick() {}
    void RateClick() {}
    void Reset() { SetActive(false); }
    void SetActive(bool isActive);
};

}  // namespace tessel
