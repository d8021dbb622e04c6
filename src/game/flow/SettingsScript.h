#pragma once

#include <array>
#include <string>

#include "engine/Component.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace tessel {

// The comfort settings panel over the pause menu: glyphs on the blocks, how high a held piece
// rides above the finger, and reduced motion. Each tap stores its setting and applies it now.
class SettingsScript : public engine::Component {
  public:
    engine::Node* box = nullptr;  // the panel itself, shown while open
    engine::UiText* glyphsText = nullptr;
    engine::UiText* liftText = nullptr;
    engine::UiText* motionText = nullptr;
    // The name the leaderboard shows; its pill opens the name panel.
    engine::UiText* nameText = nullptr;
    std::string nameLabel = "Name";
    std::string noNameText = "none";
    std::string glyphsLabel = "Glyphs";
    std::string liftLabel = "Lift";
    std::string motionLabel = "Reduced motion";
    std::array<std::string, 3> liftNames{"Low", "Normal", "High"};
    std::string onText = "On";
    std::string offText = "Off";

    void Start() override;
    void Open();
    void Close();
    bool IsOpen() const;

    void ToggleGlyphs();
    void NextLift();
    void ToggleReducedMotion();
    void ChangeName();
    // Pushes the stored settings to everything in the scene that draws or moves by them.
    void Apply();

  private:
    void Update() override;
    void ShowValues();
    std::string nameShown_;
};

}  // namespace tessel
