#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

using TextureId = int;
constexpr TextureId kNoTexture = -1;

// A region of a texture. Its bounds in world units at scale 1 come from pixelsPerUnit.
struct Sprite {
    std::string name;
    TextureId texture = kNoTexture;
    int x = 0, y = 0, w = 0, h = 0;  // pixel rect in the texture, y down
    float pixelsPerUnit = 128.0f;

    // Half-size in world units at scale 1.
    Vec2 Extent() const { return {w / pixelsPerUnit * 0.5f, h / pixelsPerUnit * 0.5f}; }
};

}  // namespace engine
