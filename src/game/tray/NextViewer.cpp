/*
 * Runs one tray slot from deal to lift. A new piece is turned, centred on the slot and recorded as
 * a rest layout, and then a task pops it in around that layout. Showing, scaling and snapping all
 * work from the recorded positions, so these must be renewed whenever the blocks change. The state
 * decides whether the piece is lit, dimmed or absent, and just a lit one can be lifted.
 */
#include "game/tray/NextViewer.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/board/CubeUnit.h"
#include "game/board/GameDefine.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/PattemCreater.h"
#include "game/rules/Deal.h"
#include "game/tray/PlaneView.h"
#include "game/tray/TrayHost.h"

namespace tessel {

namespace {
constexpr engine::Vec3 kParkPos{0, -100, 0};
}

engine::Vec2 NextViewer::SlotPos() const {
    return node().WorldPosition().xy();
}

// With isRotate the turns are drawn from the host's draws and the piece pops in; without it the
// units are kept as they are turned and simply centred.
void NextViewer::SetPattem(std::vector<CubeUnit*> listUnit, TypePattem::Type type, bool isRotate) {
    if (isRotate) {
        SetDealt(std::move(listUnit), type, rules::DrawTurns(type, host->Draws()));
        return;
    }
    myType = type;
    listBlock = std::move(listUnit);
    FixCenterPos();
}

void NextViewer::SetDealt(std::vector<CubeUnit*> listUnit, TypePattem::Type type, int turns) {
    myType = type;
    listBlock = std::move(listUnit);
    for (int turn = 0; turn < turns; ++turn) {
        for (CubeUnit* cube : listBlock) {
            cube->RotateUnit();
        }
    }
    rotateTime = turns;
    // The layout is recorded before the snap, because a pop-in left from the previous piece is
    // finished with the new blocks and needs their offsets.
    FixCenterPos();
    SnapPopIn();
    ScaleUpAnim = StartTask(ScaleUpBlock());
}

void NextViewer::RotatePattemOne() {
    for (CubeUnit* cube : listBlock) {
        cube->RotateUnit();
    }
    RecordLayout();
}

void NextViewer::RotatePattemHardTime(int n) {
    rotateTime = n;
    for (int turn = 0; turn < n; ++turn) {
        RotatePattemOne();
    }
}

void NextViewer::FixCenterPos() {
    if (listBlock.empty()) {
        RecordLayout();
        return;
    }
    // The centroid of the piece's cells, not the middle of its bounding box.
    float sumRow = 0;
    float sumCol = 0;
    for (const CubeUnit* cube : listBlock) {
        sumRow += static_cast<float>(cube->indexRow);
        sumCol += static_cast<float>(cube->indexCol);
    }
    const float count = static_cast<float>(listBlock.size());
    // Columns give x and rows give y. Cells (0,0), (0,1) and (1,0) give a centre of a third on
    // both axes, where the bounding box would give a half.
    const engine::Vec2 center{sumCol / count, sumRow / count};
    const engine::Vec2 slotPos = SlotPos();
    for (CubeUnit* cube : listBlock) {
        cube->MoveCenterPos(slotPos, center);
    }
    RecordLayout();
}

// Keeps the storage of the layout lists: a slot is refilled all game long.
void NextViewer::RecordLayout() {
    // World positions serve ShowAllBlock, and offsets from the slot serve SetBlockPos. Both lists
    // follow the order of listBlock.
    const engine::Vec2 slotPos = SlotPos();
    listBlockPos.clear();
    listBlockLocalPos.clear();
    for (const CubeUnit* cube : listBlock) {
        const engine::Vec2 pos = cube->node().WorldPosition().xy();
        listBlockPos.push_back(pos);
        listBlockLocalPos.push_back(pos - slotPos);
    }
}

void NextViewer::CheckImpossible() {
    if (state == State::Null) {
        return;
    }
    // A fade starts only when the answer disagrees with the current state, so repeated checks on
    // an unchanged board start none.
    const bool fitsNowhere = grid->InvalidPlacePattem(listBlock);
    if (fitsNowhere && state == State::Show) {
        StartTask(StartSetLight(GameDefine::pattemLightAlpha, GameDefine::pattemDarkAlpha));
        state = State::Hide;
    } else if (!fitsNowhere && state == State::Hide) {
        StartTask(StartSetLight(GameDefine::pattemDarkAlpha, GameDefine::pattemLightAlpha));
        state = State::Show;
    }
}

bool NextViewer::ValidMoreThanOne() const {
    return grid->ValidPlaceMoreThanOne(listBlock);
}

engine::Vec2 NextViewer::PosValid() const {
    return grid->PosValidPattem(listBlock);
}

// Parks the blocks but leaves the recorded layout alone, so ShowAllBlock can put them back.
void NextViewer::HideAllBlock() {
    for (CubeUnit* cube : listBlock) {
        cube->node().SetWorldPosition(kParkPos);
    }
}

void NextViewer::ShowAllBlock() {
    for (std::size_t i = 0; i < listBlock.size(); ++i) {
        listBlock[i]->node().SetWorldPosition(engine::Vec3{listBlockPos[i], 0});
    }
    ScaleBlock(scale);
}

// Gives the cubes back to the creator and forgets them. The slot's state is left to the caller.
void NextViewer::SetAllBlock() {
    for (CubeUnit* cube : listBlock) {
        pattemCreater->SetCube(cube);
    }
    listBlock.clear();
}

void NextViewer::SetBlockPos(float newScale) {
    const engine::Vec2 slotPos = SlotPos();
    // Offsets were recorded at the rest scale, so spacing grows by the ratio: with scale 0.5 and
    // newScale 0.6, an offset of 0.5 becomes 0.6. A scale of zero would divide by zero.
    const float k = newScale / scale;
    for (std::size_t i = 0; i < listBlock.size(); ++i) {
        listBlock[i]->node().SetWorldPosition(engine::Vec3{slotPos + listBlockLocalPos[i] * k, 0});
    }
}

void NextViewer::ScaleBlock(float newScale) {
    for (CubeUnit* cube : listBlock) {
        cube->node().localScale = engine::Vec3{newScale, newScale, newScale};
    }
}

void NextViewer::SetLight(float alpha) {
    for (CubeUnit* cube : listBlock) {
        cube->SetAlpha(alpha);
    }
}

engine::Task NextViewer::StartSetLight(float fromAlpha, float toAlpha) {
    float t = 0;
    while (t < durationLight) {
        t += engine().time.deltaTime;
        SetLight(engine::Lerp(fromAlpha, toAlpha, t / durationLight));
        co_await engine::NextFrame();
    }
    // Time advances in frame steps and rarely hits the duration exactly, so the final alpha is set
    // outright. A zero duration comes straight here.
    SetLight(toAlpha);
}

engine::Task NextViewer::ScaleUpBlock() {
    isScaling = true;
    float t = 0;
    while (t < duration) {
        t += engine().time.deltaTime;
        // Grows from nothing to outScale, and the clamp stops a long last frame from overshooting
        // it. The second loop then settles from outScale to scale.
        const float size = outScale * engine::Clamp01(t / duration);
        ScaleBlock(size);
        SetBlockPos(size);
        co_await engine::NextFrame();
    }
    t = 0;
    while (t < durationIn) {
        t += engine().time.deltaTime;
        const float size = engine::Lerp(outScale, scale, t / durationIn);
        ScaleBlock(size);
        SetBlockPos(size);
        co_await engine::NextFrame();
    }
    // Ends exactly at rest, whatever fraction the last frame reached.
    SetBlockPos(scale);
    ScaleBlock(scale);
    isScaling = false;
}

// A running pop-in ends at full size so that a drag or a new piece starts from the rest layout.
void NextViewer::SnapPopIn() {
    if (IsRunning(ScaleUpAnim) && isScaling) {
        StopTask(ScaleUpAnim);
        // The stopped task never gets to its own closing lines, so the flag and the rest layout
        // are set here in its place.
        isScaling = false;
        SetBlockPos(scale);
        ScaleBlock(scale);
    }
}

void NextViewer::OnPointerDown() {
    // Dimmed and empty slots are refused, as is a press outside play.
    if (state != State::Show || MainState::state != MainState::State::Ingame) {
        return;
    }
    // The pop-in has to stop before the blocks are parked, or its next frame would pull them back
    // to the slot.
    SnapPopIn();
    planeView->SetPattem(listBlock, SlotPos(), listBlock.front()->myData, index, scale);
    HideAllBlock();
    host->PieceLifted();
}

}  // namespace tessel
