#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/TypePattem.h"

namespace tessel {

class ColorControl;
class CubeUnit;
class EffectCtr;

// The piece factory and the block pool. Blocks are never destroyed, only parked here.
class PattemCreater : public engine::Component {
  public:
    // Scene settings.
    engine::Prefab cubeTemplate;
    std::vector<CubeUnit*> listCube;
    // Set by the scene's control: the palette a new piece draws its colour from, and the
    // bursts every block of the pool plays.
    ColorControl* colorControl = nullptr;
    EffectCtr* effectCtr = nullptr;

    // The shapes, one offset per block, main block first. Each offset keeps the column in R
    // and the row in C; the builder reads them that way.
    std::vector<Cell> listO0, listO1, listO2, listI0, listI1, listI2, listI3, listL0, listL1,
        listT0, listT1, listLB0, listZ0, listU0, listPlus, listW;

    PattemCreater();

    std::vector<CubeUnit*> CreatePattem(TypePattem::Type type, engine::Vec2 pos, float scale);
    CubeUnit* CreateABlock(engine::Vec2 pos, float scale);
    void SetCube(CubeUnit* cube);

    std::vector<CubeUnit*> Create(const std::vector<Cell>& pattemList, TypePattem::Type thisType,
                                  engine::Vec2 pos, float scale);
    CubeUnit* GetCube();

  private:
    // The catalogue array of a type, null for a value outside the sixteen.
    const std::vector<Cell>* GetPattemList(TypePattem::Type type) const;
};

}  // namespace tessel
