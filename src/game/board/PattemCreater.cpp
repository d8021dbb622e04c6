/*
 * Builds pieces and single blocks out of a pool of reusable cubes. The constructor copies each
 * shape from the rules' table into a list; CreatePattem picks the list by type and hands it to
 * Create, which takes one cube per offset through GetCube and gives it colour, scale and place.
 * CreateABlock takes a single cube by the same path. SetCube puts a cube back, where a later
 * GetCube finds it.
 */
#include "game/board/PattemCreater.h"

#include "engine/Node.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/GameDefine.h"

namespace tessel {

namespace {

// Where pooled blocks wait, out of view below the board.
constexpr engine::Vec3 kParkPosition{0, -100, 0};

// The catalogue keeps each block as (column, row).
std::vector<Cell> CatalogueOf(TypePattem::Type type) {
    std::vector<Cell> list;
    for (const rules::Offset& offset : rules::Shape(type)) {
        // The column goes into R and the row into C; swapping them here would mirror each shape
        // over its diagonal, since Create adds R to x and C to y.
        list.emplace_back(offset.col, offset.row);
    }
    return list;
}

}  // namespace

PattemCreater::PattemCreater()
    : listO0(CatalogueOf(TypePattem::Type::O0)),
      listO1(CatalogueOf(TypePattem::Type::O1)),
      listO2(CatalogueOf(TypePattem::Type::O2)),
      listI0(CatalogueOf(TypePattem::Type::I0)),
      listI1(CatalogueOf(TypePattem::Type::I1)),
      listI2(CatalogueOf(TypePattem::Type::I2)),
      listI3(CatalogueOf(TypePattem::Type::I3)),
      listL0(CatalogueOf(TypePattem::Type::L0)),
      listL1(CatalogueOf(TypePattem::Type::L1)),
      listT0(CatalogueOf(TypePattem::Type::T0)),
      listT1(CatalogueOf(TypePattem::Type::T1)),
      listLB0(CatalogueOf(TypePattem::Type::LB0)),
      listZ0(CatalogueOf(TypePattem::Type::Z0)),
      listU0(CatalogueOf(TypePattem::Type::U0)),
      listPlus(CatalogueOf(TypePattem::Type::Plus)),
      listW(CatalogueOf(TypePattem::Type::W)) {}

// The pointer leads into a member of this object, so it must not outlive the creator.
const std::vector<Cell>* PattemCreater::GetPattemList(TypePattem::Type type) const {
    using T = TypePattem::Type;
    switch (type) {
        case T::O0:
            return &listO0;
        case T::O1:
            return &listO1;
        case T::O2:
            return &listO2;
        case T::I0:
            return &listI0;
        case T::I1:
            return &listI1;
        case T::I2:
            return &listI2;
        case T::I3:
            return &listI3;
        case T::L0:
            return &listL0;
        case T::L1:
            return &listL1;
        case T::T0:
            return &listT0;
        case T::T1:
            return &listT1;
        case T::LB0:
            return &listLB0;
        case T::Z0:
            return &listZ0;
        case T::U0:
            return &listU0;
        case T::Plus:
            return &listPlus;
        case T::W:
            return &listW;
    }
    return nullptr;
}

std::vector<CubeUnit*> PattemCreater::CreatePattem(TypePattem::Type type, engine::Vec2 pos,
                                                   float scale) {
    const std::vector<Cell>* pattemList = GetPattemList(type);
    // Leaving before Create means an unknown type takes no cube from the pool and draws no colour;
    // the caller gets an empty piece.
    if (pattemList == nullptr) {
        return {};
    }
    return Create(*pattemList, type, pos, scale);
}

std::vector<CubeUnit*> PattemCreater::Create(const std::vector<Cell>& pattemList,
                                             TypePattem::Type thisType, engine::Vec2 pos,
                                             float scale) {
    std::vector<CubeUnit*> result;
    result.reserve(pattemList.size());
    // One colour for the whole piece.
    const SpriteData colour = colorControl->GetRandSpriteData();
    for (const Cell& offset : pattemList) {
        CubeUnit* cube = GetCube();
        result.push_back(cube);
        cube->thisType = thisType;
        cube->SetSprite(colour);
        cube->node().localScale = {scale, scale, scale};
        // With pos (3, -4), scale 0.5 and an offset of R 2, C 1, the cube lands at (4, -3.5) and
        // gets indexRow 1 and indexCol 2.
        cube->node().SetWorldPosition({pos.x + static_cast<float>(offset.R) * scale,
                                       pos.y + static_cast<float>(offset.C) * scale, 0});
        cube->scale = scale;
        cube->indexRow = offset.C;
        cube->indexCol = offset.R;
    }
    return result;
}

// Sets only the node's scale and position. The sprite stays as GetCube hands it over, so the
// caller must set it, along with the block's row and column on the board.
CubeUnit* PattemCreater::CreateABlock(engine::Vec2 pos, float scale) {
    CubeUnit* cube = GetCube();
    cube->node().localScale = {scale, scale, scale};
    cube->node().SetWorldPosition({pos.x, pos.y, 0});
    return cube;
}

CubeUnit* PattemCreater::GetCube() {
    CubeUnit* cube = nullptr;
    if (!listCube.empty()) {
        cube = listCube.back();
        listCube.pop_back();
        // Alpha is reset on reused cubes only; a fresh one keeps the template's.
        cube->SetAlpha(GameDefine::pattemLightAlpha);
    } else {
        // The pool grows only when it is empty at a request.
        cube = node().scene().Instantiate(cubeTemplate).GetComponentInChildren<CubeUnit>();
    }
    // Blocks warmed by the scene come here first without them.
    cube->pool = this;
    cube->effectCtr = effectCtr;
    return cube;
}

void PattemCreater::SetCube(CubeUnit* cube) {
    // A cube must come back once per GetCube: a second return would list the same pointer twice
    // and hand one cube to two pieces.
    listCube.push_back(cube);
    cube->node().SetWorldPosition(kParkPosition);
}

}  // namespace tessel
