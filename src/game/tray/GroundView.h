#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "game/board/SpriteData.h"

namespace engine {
class SpriteRenderer;
}

namespace tessel {

class CubeUnit;

// Shadow blocks on the cells a dragged piece would land on.
class GroundView : public engine::Component {
  public:
    // Authored in the scene: the shadow, whose look the code never changes.
    engine::Prefab groundTemplate;

    std::vector<engine::SpriteRenderer*> listBlockRender;
    std::vector<bool> check;
    engine::Vec3 vecDown{0, -100, 0};
    int ID = -1;

    void Awake() override;

    engine::SpriteRenderer* GetCube();
    void SetPattem(const std::vector<CubeUnit*>& listUnit, int row, int col, SpriteData data);
    void HideFromBlock(std::size_t fromIndex);

  private:
    // The largest piece, the 3x3 square, has nine blocks: the pool never grows in play.
    static constexpr int kPoolSize = 9;
};

}  // namespace tessel
