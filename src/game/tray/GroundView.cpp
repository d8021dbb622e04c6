/*
 * Shows a piece's landing cells with a pool of shadow sprites that are moved about instead of
 * being created and destroyed. listBlockRender and check run in parallel: check[i] tells whether
 * shadow i may be away from its parking place.
 */
#include "game/tray/GroundView.h"

#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "game/board/CubeUnit.h"

namespace tessel {

void GroundView::Awake() {
    listBlockRender.clear();
    check.clear();
    vecDown = engine::Vec3{0, -100, 0};
    for (int i = 0; i < kPoolSize; ++i) {
        GetCube();
    }
    // GetCube marks each new shadow as shown, so this call really parks them all.
    HideFromBlock(0);
}

engine::SpriteRenderer* GroundView::GetCube() {
    engine::Node& shadow = node().scene().Instantiate(groundTemplate);
    engine::SpriteRenderer* render = shadow.GetComponent<engine::SpriteRenderer>();
    listBlockRender.push_back(render);
    check.push_back(true);
    return render;
}

void GroundView::SetPattem(const std::vector<CubeUnit*>& listUnit, int row, int col,
                           SpriteData data) {
    while (listBlockRender.size() < listUnit.size()) {
        GetCube();
    }
    HideFromBlock(listUnit.size());
    // Sprites are swapped just when the piece's ID changes, not on each move of the drag.
    if (data.ID != ID) {
        for (engine::SpriteRenderer* render : listBlockRender) {
            render->sprite = data.sprite;
        }
        ID = data.ID;
    }
    // The first unit lands on row, col and the others keep their offset from it, so the list must
    // not be empty. With the first at row 1, col 1 and another at row 2, col 1, a target of row 4,
    // col 3 puts that one at x 3, y 5.
    const CubeUnit& mainBlock = *listUnit.front();
    for (std::size_t i = 0; i < listUnit.size(); ++i) {
        const int r = row + listUnit[i]->indexRow - mainBlock.indexRow;
        const int c = col + listUnit[i]->indexCol - mainBlock.indexCol;
        listBlockRender[i]->node().SetWorldPosition(
            engine::Vec3{static_cast<float>(c), static_cast<float>(r), 0});
        check[i] = true;
    }
}

void GroundView::HideFromBlock(std::size_t fromIndex) {
    for (std::size_t i = fromIndex; i < listBlockRender.size(); ++i) {
        if (check[i]) {
            listBlockRender[i]->node().SetWorldPosition(vecDown);
            check[i] = false;
        }
    }
}

}  // namespace tessel
