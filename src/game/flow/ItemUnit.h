#pragma once

#include <array>

#include "engine/Component.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace tessel {

class StarLevelControl;

// One level button: its number, a locked or an open look, and three stars.
class ItemUnit : public engine::Component {
  public:
    int index = 0;  // level number, from 1
    StarLevelControl* star1 = nullptr;
    StarLevelControl* star2 = nullptr;
    StarLevelControl* star3 = nullptr;
    engine::UiText* numberText = nullptr;
    engine::Node* lockObj = nullptr;
    engine::Node* openObj = nullptr;
    // The button answers while its level is open (a tap starts its challenge).
    bool enabled = true;

    void OnEnable() override;
    void SetLock();
    void SetOpen(int maxLv);
    // What the button shows now: the open look, and how many stars are lit.
    bool IsOpenShown() const;
    int StarsShown() const;
    // Star places on view, lit or dark.
    int StarPlacesShown() const;

  private:
    std::array<StarLevelControl*, 3> Stars() const { return {star1, star2, star3}; }
    void HideStars();
};

}  // namespace tessel
