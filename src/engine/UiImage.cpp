/*
 * Draws a node's screen box as one quad, with its opacity scaled by the alpha passed down in the
 * context.
 */
#include "engine/UiImage.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/SpriteQuad.h"
#include "engine/UiRect.h"

namespace engine {

void UiImage::Render(RenderContext& ctx) const {
    const UiRect* rect = node().GetComponent<UiRect>();
    if (!enabled || !rect)
        return;
    Color c = color;
    c.a *= ctx.uiAlpha;
    if (c.a <= 0)
        return;

    const UiRect::Box box = rect->ScreenBox();
    Vec2 size = box.size;
    if (preserveAspect && sprite && sprite->w > 0 && sprite->h > 0 && size.y > 0) {
        // Fit inside the box without stretching the art.
        const float spriteAspect = static_cast<float>(sprite->w) / sprite->h;
        // With a square sprite, a 200 x 100 box is narrowed to 100 x 100 and a 100 x 200 box is
        // shortened to the same.
        if (size.x / size.y > spriteAspect)
            size.x = size.y * spriteAspect;
        else
            size.y = size.x / spriteAspect;
    }
    Vec2 corners[4];
    // Built around the origin so that the y flip below mirrors only the offsets, not the box's
    // centre.
    BoxCornersYUp({}, size * 0.5f, box.rotation, corners);
    for (Vec2& p : corners)
        p = box.center + Vec2{p.x, -p.y};  // y up to screen y down
    Vec2 uv[4];
    SpriteUvs(sprite, engine().platform().textures(), uv);
    ctx.list.AddQuad(kUiLayerBase, sprite ? sprite->texture : kNoTexture, corners, uv, c);
}

}  // namespace engine
