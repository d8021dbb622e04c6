#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// The UI root: lays out UiRect children in reference units over the whole screen.
// The reference resolution is 720 x 1280 (portrait); the scale keeps all of it visible.
class Canvas : public Component {
  public:
    Vec2 referenceResolution{720, 1280};

    void Awake() override;
    // Reference units to pixels.
    float ScaleFactor() const;
    // Size of the whole screen in reference units.
    Vec2 Size() const;
    Vec2 ScreenSize() const;
};

}  // namespace engine
