#pragma once

#include <vector>

#include "engine/Component.h"

namespace tessel {

class AddSelectItem;
class ItemUnit;

// The challenge list: a grid of level buttons, locked or open from the stored levels. Opened
// from the game-over screen and the pause menu; an open level's button starts its challenge.
class SelectLevelScript : public engine::Component {
  public:
    AddSelectItem* addScript = nullptr;
    std::vector<ItemUnit*> listUnit;
    bool isSelected = false;

    void Preload();
    void ReSet();
    void ResetContentTable();
    void SetActive(bool isActive);
    bool IsOpen() const;
};

}  // namespace tessel
