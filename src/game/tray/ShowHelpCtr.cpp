/*
 * Marks the cells a piece would cover, reusing hidden markers before it instantiates new ones; a
 * new showing adds to the markers still out until they are hidden.
 */
#include "game/tray/ShowHelpCtr.h"

#include "engine/Node.h"
#include "game/board/CubeUnit.h"

namespace tessel {

void ShowHelpCtr::ShowHelp(const std::vector<CubeUnit*>& listBlock, engine::Vec2 posValid) {
    const CubeUnit& mainBlock = *listBlock.front();
    for (const CubeUnit* cube : listBlock) {
        engine::Node& marker = GetBlock();
        const float x = posValid.x + static_cast<float>(cube->indexCol - mainBlock.indexCol);
        const float y = posValid.y + static_cast<float>(cube->indexRow - mainBlock.indexRow);
        marker.SetWorldPosition(engine::Vec3{x, y, 0});
        listBlockActive.push_back(&marker);
    }
}

void ShowHelpCtr::HideAllBlock() {
    for (engine::Node* marker : listBlockActive) {
        SetBlock(*marker);
    }
    // Without this, a second hide would park the same markers twice.
    listBlockActive.clear();
}

engine::Node& ShowHelpCtr::GetBlock() {
    if (listBlockDisable.empty()) {
        return node().scene().Instantiate(groundTemplate);
    }
    engine::Node& marker = *listBlockDisable.back();
    marker.SetActive(true);
    listBlockDisable.pop_back();
    return marker;
}

void ShowHelpCtr::SetBlock(engine::Node& block) {
    block.SetActive(false);
    listBlockDisable.push_back(&block);
}

}  // namespace tessel
