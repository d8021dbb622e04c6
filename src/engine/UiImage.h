#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

// Fills its UiRect with a sprite (or a plain colour without one).
class UiImage : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    bool preserveAspect = false;
    bool enabled = true;  // false: not drawn (the node keeps running and taking taps)
    void Render(RenderContext& ctx) const override;
};

}  // namespace engine
