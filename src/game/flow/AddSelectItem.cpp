/*
 * Fills a grid with buttons made from the template. CreateTable empties the list and the counter,
 * then AddItem places, records and numbers one button per call, taking count as the next position.
 */
#include "game/flow/AddSelectItem.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/UiRect.h"
#include "game/flow/ItemUnit.h"

namespace tessel {

void AddSelectItem::CreateTable() {
    // A size from the scene that is not a grid makes no buttons.
    const int total = std::max(0, row) * std::max(0, col);
    listUnit.assign(static_cast<std::size_t>(total), nullptr);
    count = 0;
    for (int i = 0; i < total; ++i)
        AddItem();
}

void AddSelectItem::AddItem() {
    engine::Node& button = scene().Instantiate(item, &node());
    button.localScale = {1, 1, 1};
    if (auto* rect = button.GetComponent<engine::UiRect>())
        rect->anchoredPosition = PlaceOf(count);
    ItemUnit* unit = button.GetComponent<ItemUnit>();
    // A call past the table's size grows the list instead of writing outside it.
    if (static_cast<std::size_t>(count) < listUnit.size())
        listUnit[static_cast<std::size_t>(count)] = unit;
    else
        listUnit.push_back(unit);
    // Raised before the numbering, so positions start at 0 and button indexes at 1.
    count += 1;
    if (unit)
        unit->index = count;
}

engine::Vec2 AddSelectItem::PlaceOf(int position) const {
    const int cols = std::max(1, col), rows = std::max(1, row);
    const int r = position / cols, c = position % cols;
    // With 3 columns and a step of 150, x runs -150, 0, 150.
    return {(c - (cols - 1) * 0.5f) * cellSize.x, ((rows - 1) * 0.5f - r) * cellSize.y};
}

}  // namespace tessel
