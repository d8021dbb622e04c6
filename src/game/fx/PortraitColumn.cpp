/*
 * Fits the node's rect to the canvas: a centred column on a wide canvas, the full area on a narrow
 * one.
 */
#include "game/fx/PortraitColumn.h"

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiRect.h"

namespace tessel {

void PortraitColumn::Fit() {
    engine::UiRect* rect = node().GetComponent<engine::UiRect>();
    const engine::Canvas* canvas = scene().canvas;
    if (!rect || !canvas || canvas->referenceResolution.y <= 0) {
        return;
    }
    const engine::Vec2 size = canvas->Size();
    // The column keeps the portrait proportions the screens were laid out for.
    const float column = size.y * canvas->referenceResolution.x / canvas->referenceResolution.y;
    // With a 1080 x 1920 reference, a 1600 x 1200 canvas gives a column 675 wide.
    if (size.x > column) {
        rect->anchorMin = {0.5f, 0};
        rect->anchorMax = {0.5f, 1};
        // Both x anchors sit at the centre, so x is the full width; the y anchors span the parent,
        // so 0 keeps its height.
        rect->sizeDelta = {column, 0};
    } else {
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 0};
    }
}

}  // namespace tessel
