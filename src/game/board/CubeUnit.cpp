/*
 * Runs one block through its life: it takes a colour, turns and moves with its piece, drops onto
 * the board, and bursts. The index fields place it within the piece, while row and col are its
 * board cell, one world unit per cell. The drop and the burst are tasks spread over frames. The
 * burst ends by handing the block back to its pool. Awake must run first, since the sprite setters
 * write through the renderer it finds.
 */
#include "game/board/CubeUnit.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "game/board/PattemCreater.h"
#include "game/fx/EffectCtr.h"

namespace tessel {

namespace {

// The particles come a moment after the block starts to shrink.
constexpr double kWaitBurst = 0.02;

}  // namespace

void CubeUnit::Awake() {
    render = node().GetComponent<engine::SpriteRenderer>();
}

void CubeUnit::SetSprite(SpriteData data) {
    // Stored before ShowGlyph, which picks the glyph by this ID.
    myData = data;
    render->sprite = data.sprite;
    ShowGlyph(glyphsOn);
}

void CubeUnit::ShowGlyph(bool on) {
    glyphsOn = on;
    if (glyph == nullptr) {
        return;
    }
    // A negative ID turns into a huge unsigned number, so the one size check also rejects it and
    // the glyph is hidden.
    const auto id = static_cast<std::size_t>(myData.ID);
    glyph->sprite = id < glyphSprites.size() ? glyphSprites[id] : nullptr;
    glyph->node().SetActive(on && glyph->sprite != nullptr);
}

// Changes the picture only; the colour ID and the glyph stay as they were.
void CubeUnit::SetSprite(const engine::Sprite* sprite) {
    render->sprite = sprite;
}

void CubeUnit::SetLayer(int layer) {
    render->sortingOrder = layer;
    if (glyph != nullptr) {
        glyph->sortingOrder = layer + 1;
    }
}

void CubeUnit::SetAlpha(float alpha) {
    render->color = engine::Color(1, 1, 1, alpha);
    if (glyph != nullptr) {
        glyph->color = engine::Color(1, 1, 1, alpha);
    }
}

// Index (r, c) becomes (-c, r), and the node moves by the same difference times scale. A block one
// above the origin, (1, 0), goes to (0, 1), one to the right: x grows by scale and y falls by
// scale.
void CubeUnit::RotateUnit() {
    const engine::Vec3 p = node().WorldPosition();
    const int r = indexRow;
    const int c = indexCol;
    const float s = scale;
    indexRow = -c;
    indexCol = r;
    node().SetWorldPosition(
        {p.x - s * static_cast<float>(c - r), p.y - s * static_cast<float>(r + c), 0});
}

void CubeUnit::MoveCenterPos(engine::Vec2 pos, engine::Vec2 center) {
    node().SetWorldPosition({pos.x + scale * (static_cast<float>(indexCol) - center.x),
                             pos.y + scale * (static_cast<float>(indexRow) - center.y), 0});
}

void CubeUnit::ApplyRotate() {
    // The square looks the same after a turn; it keeps its place.
    if (thisType == TypePattem::Type::O1) {
        return;
    }
    node().SetWorldPosition({static_cast<float>(col), static_cast<float>(row), 0});
}

engine::Vec2 CubeUnit::GetCorrectPos() const {
    return {static_cast<float>(col), static_cast<float>(row)};
}

void CubeUnit::DropDown(engine::Vec3 startPos, engine::Vec3 targetPos, float durationMove) {
    StartTask(StartDrop(startPos, targetPos, durationMove));
}

engine::Task CubeUnit::StartDrop(engine::Vec3 startPos, engine::Vec3 targetPos,
                                 float durationMove) {
    float timer = 0;
    while (timer < durationMove) {
        timer += engine().time.deltaTime;
        // The clamp stops a long last frame from overshooting the target.
        const float k = engine::Clamp01(timer / durationMove);
        const engine::Vec3 p = startPos + (targetPos - startPos) * k;
        node().SetWorldPosition({p.x, p.y, 0});
        co_await engine::NextFrame();
    }
    node().SetWorldPosition({targetPos.x, targetPos.y, 0});
    timer = 0;
    const engine::Vec3 target{1, 1, 1};
    // Settle to board size, easing out from wherever the scale stands each frame.
    while (timer < durationDrop) {
        timer += engine().time.deltaTime;
        const float k = engine::Clamp01(timer / durationDrop);
        const engine::Vec3 current = node().localScale;
        // Each step starts from the already moved scale, so the steps compound: from 0.5 in four
        // equal frames it goes 0.625, 0.8125, 0.953, 1.
        node().localScale = current + (target - current) * k;
        co_await engine::NextFrame();
    }
    node().localScale = target;
}

// Both tasks run side by side. WaitEffect reads the position and colour after its wait, so the
// shrink has to outlast that wait, or the block could be back in the pool by then.
void CubeUnit::Effect() {
    StartTask(WaitEffect());
    StartTask(EffectHideBlock());
}

engine::Task CubeUnit::WaitEffect() {
    co_await engine::Wait(kWaitBurst);
    const engine::Vec3 p = node().WorldPosition();
    if (effectCtr != nullptr) {
        effectCtr->Effect({p.x, p.y}, myData.ID);
    }
}

engine::Task CubeUnit::EffectHideBlock() {
    float timer = 0;
    while (timer < durationScaleEffect) {
        timer += engine().time.deltaTime;
        const float k = engine::Clamp01(timer / durationScaleEffect);
        // Shrinks from full size whatever the scale was: with targetScale 0.75 it stands at 0.875
        // halfway through.
        const float s = 1 + (targetScale - 1) * k;
        node().localScale = {s, s, s};
        co_await engine::NextFrame();
    }
    if (pool != nullptr) {
        pool->SetCube(this);
    }
}

}  // namespace tessel
