#pragma once

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

class TextureFactory;

// Corner order of every quad: top-left, top-right, bottom-right, bottom-left (as seen on screen).

// Texture coordinates of a sprite's rect; the whole texture without a sprite or a known size.
void SpriteUvs(const Sprite* sprite, Vec2 textureSize, Vec2 out[4]);
void SpriteUvs(const Sprite* sprite, const TextureFactory& textures, Vec2 out[4]);

// Corners of a box of half-size `half` around `center`, turned by `degrees` counter-clockwise,
// in a y-up space (world or UI reference units).
void BoxCornersYUp(Vec2 center, Vec2 half, float degrees, Vec2 out[4]);

}  // namespace engine
