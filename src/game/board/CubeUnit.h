#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "engine/Task.h"
#include "game/board/SpriteData.h"
#include "game/board/TypePattem.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

namespace tessel {

class EffectCtr;
class PattemCreater;

// One block: its colour, its place in its piece and on the board, its drop and its burst.
class CubeUnit : public engine::Component {
  public:
    // The pool the block goes back to after its burst, and who plays the burst.
    PattemCreater* pool = nullptr;
    EffectCtr* effectCtr = nullptr;
    TypePattem::Type thisType = TypePattem::Type::O0;
    // The node's sprite renderer, found at Awake.
    engine::SpriteRenderer* render = nullptr;
    int row = 0;
    int col = 0;
    int indexRow = 0;
    int indexCol = 0;
    float scale = 1;
    SpriteData myData;
    float targetGray = 0;
    // The small shape over the block, one per palette colour, shown while glyphs are on.
    engine::SpriteRenderer* glyph = nullptr;
    std::array<const engine::Sprite*, 9> glyphSprites{};
    bool glyphsOn = false;
    // Template settings.
    float durationDrop = 0;
    float targetScale = 0.75f;
    float durationScaleEffect = 0.1f;

    void Awake() override;

    void SetSprite(SpriteData data);
    void SetSprite(const engine::Sprite* sprite);
    void SetLayer(int layer);
    void ShowGlyph(bool on);
    void SetAlpha(float alpha);
    // A clockwise quarter turn about the piece's origin.
    void RotateUnit();
    void MoveCenterPos(engine::Vec2 pos, engine::Vec2 center);
    void ApplyRotate();
    engine::Vec2 GetCorrectPos() const;
    void DropDown(engine::Vec3 startPos, engine::Vec3 targetPos, float durationMove);
    // The burst: particles shortly after, then shrink and back to the pool.
    void Effect();

    int GetSpriteID() const { return myData.ID; }
    engine::Node& GetObj() const { return node(); }

    engine::Task StartDrop(engine::Vec3 startPos, engine::Vec3 targetPos, float durationMove);
    engine::Task WaitEffect();
    engine::Task EffectHideBlock();
};

}  // namespace tessel
