#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Task.h"

namespace engine {
class UiGroup;
class UiImage;
class UiRect;
}  // namespace engine

namespace tessel {

// The pause menu: fades in while sliding in from the left, fades out while sliding out to the
// right. Pausing only changes the game state; nothing is frozen, the tray simply refuses pieces
// outside play.
class PauseScript : public engine::Component {
  public:
    engine::UiGroup* group = nullptr;
    engine::UiImage* soundIgame1 = nullptr;
    engine::UiImage* soundIgame2 = nullptr;
    const engine::Sprite* soundOn1 = nullptr;
    const engine::Sprite* soundOff1 = nullptr;
    const engine::Sprite* soundOn2 = nullptr;
    const engine::Sprite* soundOff2 = nullptr;
    engine::UiRect* pausePanelRec = nullptr;  // the panel that slides
    engine::Curve acMoveIn = engine::Curve::Linear();
    engine::Curve acMoveOut = engine::Curve::Linear();
    float duration = 0.4f;
    engine::TaskHandle IEMove;
    bool running = false;
    bool isFading = false;
    engine::Vec2 posIn{-900, 0};
    engine::Vec2 posOut{900, 0};
    // The app's details page and the maker's developer page in the store (build configuration).
    std::string storeLink;
    std::string developerLink;

    void PreLoad() { CheckSound(); }
    void Reset();
    void CheckSound();
    // The pause button clicks by itself (as every button does): it opens without a click.
    void PauseGame(bool click = true);
    void UnPause();
    void Restart();
    void MidleTryAgain();
    void OffFading();
    void Exit();
    void SetActive(bool isActive);
    // The one place the stored sound switch changes; keeps both sound icons in step.
    void SoundClick();
    void RateClick();
    void MoreClick();

    engine::Task MoveIn();
    engine::Task MoveOut();

  private:
    void ShowSoundIcons(bool on);
    void SetPanelPos(engine::Vec2 pos);
    // A restart waits for the cover; further taps until then start nothing more.
    bool restarting_ = false;
};

}  // namespace tessel
