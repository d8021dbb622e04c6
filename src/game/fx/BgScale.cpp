/*
 * Measures the sprite and the main camera's view once at start and writes the node's scale from
 * them.
 */
#include "game/fx/BgScale.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace tessel {

void BgScale::Start() {
    const engine::Vec2 size = node().GetComponent<engine::SpriteRenderer>()->Extent() * 2;
    const engine::Camera& cam = *scene().mainCamera;
    // A halfHeight of 5 makes a view 10 units high.
    const float vh = 2 * cam.halfHeight;
    const float vw = vh * cam.aspect();
    node().localScale = {vw, size.x * vh / size.y, 1};
}

}  // namespace tessel
