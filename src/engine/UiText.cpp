/*
 * Draws a node's text from its screen box: the box gives the anchor point and the canvas and node
 * scale give the pixel size.
 */
#include "engine/UiText.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/Scene.h"
#include "engine/SpriteQuad.h"
#include "engine/UiRect.h"

namespace engine {

void UiText::Render(RenderContext& ctx) const {
    const UiRect* rect = node().GetComponent<UiRect>();
    if (!rect || text_.empty())
        return;
    Color c = color;
    c.a *= ctx.uiAlpha;
    if (c.a <= 0)
        return;
    Color outline = outlineColor;
    outline.a *= ctx.uiAlpha;

    const UiRect::Box box = rect->ScreenBox();
    const Canvas* canvas = ctx.canvas ? ctx.canvas : node().scene().canvas;
    // Only the y scale counts, so a turn about y, which narrows the box across, leaves the letter
    // size alone.
    const float toPixels = (canvas ? canvas->ScaleFactor() : 1.0f) * std::abs(box.scale.y);

    // Left and right text hang from the box's side, along its own x axis.
    Vec2 anchor = box.center;
    if (align != TextAlign::Center) {
        // In an unturned box 200 pixels wide, left text is anchored 100 pixels left of the centre.
        const float side = align == TextAlign::Left ? -0.5f : 0.5f;
        const Vec2 along = RotateDegrees({box.size.x * side, 0}, box.rotation);
        anchor = anchor + Vec2{along.x, -along.y};
    }
    ctx.list.AddText(kUiLayerBase, text_, anchor, fontSize * toPixels, c, align, bold, outline,
                     outlineWidth * toPixels);
}

}  // namespace engine
