#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace engine {
class UiGroup;
class UiImage;
}  // namespace engine

namespace tessel {

// The pause menu. For now: the stored sound switch applied at start-up, hidden at every game
// start, and pausing / resuming the game state; the animated menu comes later.
class PauseScript : public engine::Component {
  public:
    engine::UiGroup* group = nullptr;
    engine::UiImage* soundIgame1 = nullptr;
    engine::UiImage* soundIgame2 = nullptr;
    const engine::Sprite* soundOn1 = nullptr;
    const engine::Sprite* soundOff1 = nullptr;
    const engine::Sprite* soundOn2 = nullptr;
    const engine::Sprite* soundOff2 = nullptr;
    bool running = false;
    bool isFading = false;
    // The app's details page and the maker's developer page in the store (build configuration).
    std::string storeLink;
    std::string developerLink;

    void PreLoad() { CheckSound(); }
    void Reset() { SetActive(false); }
    void CheckSound();
    void PauseGame();
    void UnPause();
    void OffFading();
    void SetActive(bool isActive);
    // The one place the stored sound switch changes; keeps both sound icons in step.
    void SoundClick();
    void RateClick();
    void MoreClick();

  private:
    void ShowSoundIcons(bool on);
};

}  // namespace tessel
