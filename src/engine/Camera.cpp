/*
 * Converts between world units and screen pixels, with the node's position at the screen centre
 * and one scale, taken from the height, for both axes.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

void Camera::Awake() {
    if (isMain)
        node().scene().mainCamera = this;
}

float Camera::aspect() const {
    const Vec2 s = engine().ScreenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::PixelsPerUnit() const {
    const Vec2 s = engine().ScreenSize();
    return halfHeight > 0 ? s.y / (2 * halfHeight) : 0.0f;
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Vec2 s = engine().ScreenSize();
    const Vec2 c = node().WorldPosition().xy();
    const float ppu = PixelsPerUnit();
    // Screen y grows downwards, hence the minus. On 720 x 1280 with halfHeight 5 the scale is 128,
    // so (1, 2) seen from the origin lands at (488, 384).
    return {s.x * 0.5f + (world.x - c.x) * ppu, s.y * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screenPixels) const {
    const Vec2 s = engine().ScreenSize();
    screenPixels = HoldInReach(screenPixels, s);
    const Vec2 c = node().WorldPosition().xy();
    const float ppu = PixelsPerUnit();
    if (ppu <= 0)
        return c;
    return {c.x + (screenPixels.x - s.x * 0.5f) / ppu, c.y - (screenPixels.y - s.y * 0.5f) / ppu};
}

}  // namespace engine
