#pragma once

#include <vector>

#include "engine/Component.h"

namespace tessel {

class AddSelectItem;
class ItemUnit;

// The level-select panel: a grid of level buttons, locked or open from the stored levels.
// Nothing in the game opens it yet; its operations are entry points for the scene.
class SelectLevelScript : public engine::Component {
  public:
    AddSelectItem* addScript = nullptr;
    std::vector<ItemUnit*> listUnit;
    bool isSelected = false;

    void Preload();
    void ReSet();
    void ResetContentTable();
    void SetActive(bool isActive);
};

}  // namespace tessel
