#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Orthographic camera looking down -z; its node's position is the view centre.
class Camera : public Component {
  public:
    float halfHeight = 5;  // orthographic size: half the visible height in world units
    bool isMain = true;
    Color background{0.04f, 0.05f, 0.12f, 1};

    void Awake() override;

    // Width over height of the output, as the camera reports it.
    float aspect() const;
    Vec2 ScreenToWorld(Vec2 screenPixels) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // Pixels per world unit on the current output.
    float PixelsPerUnit() const;
};

}  // namespace engine
