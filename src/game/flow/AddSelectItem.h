#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace tessel {

class ItemUnit;

// Builds the grid of level buttons from one template, numbered 1 to row x col.
class AddSelectItem : public engine::Component {
  public:
    engine::Prefab item;  // one level button, carrying an ItemUnit
    int row = 0;
    int col = 0;
    // Where the buttons stand: the step from one to the next, left to right and top down,
    // the grid centred on this node (reference units).
    engine::Vec2 cellSize{150, 150};

    std::vector<ItemUnit*> listUnit;
    int count = 0;

    void CreateTable();
    void AddItem();

  private:
    engine::Vec2 PlaceOf(int position) const;
};

}  // namespace tessel
