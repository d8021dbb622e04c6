#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace engine {
class Node;
class UiGroup;
class UiRect;
class UiText;
}  // namespace engine

namespace tessel {

// The game-over screen. For now: hidden start, reset, and the opening of the game-over
// sequence (saved game given up, state Waiting); the timed sequence comes later.
class LostScript : public engine::Component {
  public:
    engine::UiText* scoreText = nullptr;
    engine::UiText* bestText = nullptr;
    engine::UiGroup* group = nullptr;
    bool isAuto = false;
    engine::Node* scorePane = nullptr;
    engine::Node* bestPanel = nullptr;
    engine::Node* cup = nullptr;
    engine::Node* playButton = nullptr;
    engine::Node* moreButton = nullptr;
    engine::Node* rateButton = nullptr;
    engine::Node* soundButton = nullptr;
    engine::Node* newObj = nullptr;
    engine::Node* overBestObj = nullptr;
    engine::UiRect* gamoverPanelRec = nullptr;
    int score = 0;
    bool pressed = false;
    engine::Vec3 startScale{0.1f, 1, 1};
    engine::Vec2 posNormal{0, 107};
    engine::Vec2 posUp{0, 1400};
    std::string subject = "Share Tessel Game";
    // The app's details page in the store: the text that is shared (build configuration).
    std::string storeLink;

    void Preload();
    void Reset();
    void GameOver(bool isGray);
    // Try again: accepted once per game over, only once the screen is fully up.
    void TryAgainButton();
    void SetActive(bool isActive);
    // Handler of the share button.
    void ShareGame();
    engine::Task ShareAndroidText();

  private:
    std::array<engine::Node*, 4> Buttons() const {
        return {playButton, moreButton, rateButton, soundButton};
    }
};

}  // namespace tessel
