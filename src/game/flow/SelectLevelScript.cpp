#include "game/flow/SelectLevelScript.h"

#include "engine/Node.h"
#include "game/board/Settings.h"
#include "game/flow/AddSelectItem.h"
#include "game/flow/ItemUnit.h"

namespace tessel {

void SelectLevelScript::Preload() {
    addScript->CreateTable();
    listUnit = addScript->listUnit;
}

void SelectLevelScript::ReSet() {
    isSelected = false;
    ResetContentTable();
    SetActive(false);
}

// Levels 1 to the highest open one are open; the rest are locked.
void SelectLevelScript::ResetContentTable() {
    const int m = Settings::GetMaxLevel();
    for (std::size_t i = 0; i < listUnit.size(); ++i) {
        ItemUnit* unit = listUnit[i];
        if (!unit)
            continue;
        // Compared as wide numbers: a stored level near the int limit still opens everything.
        const bool open = static_cast<long long>(i) <= static_cast<long long>(m) - 1;
        if (open)
            unit->SetOpen(m);
        else
            unit->SetLock();
        unit->enabled = open;
    }
}

void SelectLevelScript::SetActive(bool isActive) {
    node().SetActive(isActive);
}

bool SelectLevelScript::IsOpen() const {
    return node().activeSelf();
}

}  // namespace tessel
