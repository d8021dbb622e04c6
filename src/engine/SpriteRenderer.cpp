/*
 * Turns a sprite and its node's world transform into one screen quad. The box is sized and turned
 * in world space first, and its corners then go through the camera one by one.
 */
#include "engine/SpriteRenderer.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/SpriteQuad.h"

namespace engine {

void SpriteRenderer::Render(RenderContext& ctx) const {
    if (!enabled || !sprite || !ctx.camera || color.a <= 0)
        return;
    const Node& n = node();
    const Vec3 scale = n.LossyScale();
    float turnY = 0;
    // The y turns of the node and its parents add up; a total of 60 degrees halves the drawn
    // width.
    for (const Node* p = &n; p; p = p->parent())
        turnY += p->localEuler.y;
    // A turn about y narrows the sprite across.
    const Vec2 half{sprite->Extent().x * scale.x * std::abs(CosDegrees(turnY)),
                    sprite->Extent().y * scale.y};
    Vec2 corners[4];
    BoxCornersYUp(n.WorldPosition().xy(), half, n.WorldRotationZ(), corners);
    for (Vec2& c : corners)
        c = ctx.camera->WorldToScreen(c);
    Vec2 uv[4];
    SpriteUvs(sprite, engine().platform().textures(), uv);
    ctx.list.AddQuad(sortingOrder, sprite->texture, corners, uv, color);
}

}  // namespace engine
