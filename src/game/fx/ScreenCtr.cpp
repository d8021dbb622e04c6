#include "game/fx/ScreenCtr.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"

namespace tessel {

void ScreenCtr::Fix(int numberRow, int numberCol) {
    row = numberRow;
    col = numberCol;
    fittedTo_ = engine().ScreenSize();
    const float aspect = cam->aspect();
    // With this half-height the view is exactly the board's columns plus the margin wide.
    const float needed = (distanceEdge + static_cast<float>(col)) / (2 * aspect);
    cam->halfHeight = orthographicSizeMin > needed ? orthographicSizeMin : needed;
    ScaleToFitBg();
}

void ScreenCtr::ScaleToFitBg() {
    // A sprite backdrop by its bounds; a gradient mesh is the unit square.
    const auto* sprite = BG->GetComponent<engine::SpriteRenderer>();
    const engine::Vec2 size = sprite ? sprite->Extent() * 2 : engine::Vec2{1, 1};
    if (size.x <= 0 || size.y <= 0)
        return;
    const float s = cam->halfHeight;
    const engine::Vec2 screen = engine().ScreenSize();
    BG->localScale = {(2 * s / screen.y * screen.x) / size.x, 2 * s / size.y, 1};
}

void ScreenCtr::Update() {
    if (!refit || col == 0)
        return;
    const engine::Vec2 screen = engine().ScreenSize();
    if (screen.x != fittedTo_.x || screen.y != fittedTo_.y)
        Fix(row, col);
}

}  // namespace tessel
