/*
 * Computes the camera's view in world units on Awake and divides it by the sprite's size to get
 * the scale.
 */
#include "game/fx/FitCamera.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace tessel {

void FitCamera::Awake() {
    const engine::Vec2 size = node().GetComponent<engine::SpriteRenderer>()->Extent() * 2;
    const engine::Vec2 screen = engine().ScreenSize();
    const float vh = 2 * scene().mainCamera->halfHeight;
    // A view 10 units high on a 1080 x 1920 screen is 5.625 wide.
    const float vw = vh / screen.y * screen.x;
    engine::Vec3& scale = node().localScale;
    // An axis that is switched off keeps its scale.
    scale = {setFitX ? vw / size.x : scale.x, setFitY ? vh / size.y : scale.y, 1};
}

}  // namespace tessel
