/*
 * Works out the corner positions and texture coordinates of quads. Both use the same corner order,
 * so entry i of one belongs to entry i of the other.
 */
#include "engine/SpriteQuad.h"

#include <numbers>

#include "engine/Renderer.h"

namespace engine {

void SpriteUvs(const Sprite* sprite, Vec2 textureSize, Vec2 out[4]) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite && textureSize.x > 0 && textureSize.y > 0) {
        // A sprite at x 64 and 32 wide in a 256-wide texture gets u from 0.25 to 0.375.
        u0 = sprite->x / textureSize.x;
        v0 = sprite->y / textureSize.y;
        u1 = (sprite->x + sprite->w) / textureSize.x;
        v1 = (sprite->y + sprite->h) / textureSize.y;
    }
    out[0] = {u0, v0};
    out[1] = {u1, v0};
    out[2] = {u1, v1};
    out[3] = {u0, v1};
}

void SpriteUvs(const Sprite* sprite, const TextureFactory& textures, Vec2 out[4]) {
    const Vec2 size =
        sprite && sprite->texture != kNoTexture ? textures.TextureSize(sprite->texture) : Vec2{};
    SpriteUvs(sprite, size, out);
}

void BoxCornersYUp(Vec2 center, Vec2 half, float degrees, Vec2 out[4]) {
    const Vec2 local[4] = {
        {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = center + RotateDegrees(local[i], degrees);
}

}  // namespace engine
