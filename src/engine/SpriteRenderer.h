#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

// Draws a sprite centred on its node, sized by the sprite's bounds times the node's scale.
class SpriteRenderer : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    int sortingOrder = 0;
    bool enabled = true;  // false: not drawn (the node keeps running)

    // Half-size in world units at scale 1 (zero without a sprite).
    Vec2 Extent() const { return sprite ? sprite->Extent() : Vec2{}; }
    void Render(RenderContext& ctx) const override;
};

}  // namespace engine
