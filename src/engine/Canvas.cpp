/*
 * Relates the UI's reference units to screen pixels, using one scale for both axes.
 */
#include "engine/Canvas.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

void Canvas::Awake() {
    node().scene().canvas = this;
}

Vec2 Canvas::ScreenSize() const {
    return engine().ScreenSize();
}

float Canvas::ScaleFactor() const {
    const Vec2 s = ScreenSize();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    // The tighter axis decides: 1080 x 1280 gives min(1.5, 1) = 1, so Size is 1080 x 1280 units.
    return std::min(s.x / referenceResolution.x, s.y / referenceResolution.y);
}

Vec2 Canvas::Size() const {
    const float k = ScaleFactor();
    return k > 0 ? ScreenSize() / k : referenceResolution;
}

}  // namespace engine
