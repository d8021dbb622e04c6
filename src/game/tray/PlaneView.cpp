#include "game/tray/PlaneView.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/board/CubeUnit.h"
#include "game/board/GameDefine.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/PattemCreater.h"
#include "game/fx/MainAudio.h"
#include "game/fx/TypeAudio.h"
#include "game/tray/GroundView.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/ShowHelpCtr.h"
#include "game/tray/TrayHost.h"

namespace tessel {

namespace {
// However far the piece is held from its cells, the slide into them stays this short.
constexpr float kMaxDropTime = 0.09f;
}  // namespace

void PlaneView::Start() {
    listBlock.clear();
}

void PlaneView::Update() {
    Drag();
    if (!isAuto) {
        CheckPlace();
    }
}

void PlaneView::SetPattem(const std::vector<CubeUnit*>& listBlock0, engine::Vec2 pos,
                          SpriteData data, int select, float viewScale) {
    // A press on the piece already held (its release never came, e.g. it happened outside
    // the window): keep holding it; rebuilding from the parked slot blocks would stack them.
    if (state == State::Drag && select == selected) {
        return;
    }
    // A second press while a piece is held: the first piece goes back to its slot rather
    // than staying out of view while the tray still counts it.
    if (state == State::Drag) {
        nextViewerCtr->listView[selected]->ShowAllBlock();
    }
    selected = select;
    thisData = data;
    state = State::Drag;
    // The stored lift step takes effect from this pick-up on.
    liftStep = nextLiftStep;
    groundAcepted = false;
    SetAllBlock();
    listBlockLocalPos.resize(listBlock0.size());
    for (std::size_t i = 0; i < listBlock0.size(); ++i) {
        const CubeUnit& source = *listBlock0[i];
        const engine::Vec2 sourcePos = source.node().WorldPosition().xy();
        CubeUnit* cube = pattemCreater->CreateABlock(sourcePos, scale);
        listBlock.push_back(cube);
        cube->indexRow = source.indexRow;
        cube->indexCol = source.indexCol;
        cube->SetSprite(thisData);
        cube->SetLayer(GameDefine::selectingLayer);
        listBlockLocalPos[i] = (sourcePos - pos) / viewScale;
    }
    ScaleBlock(scaleSmall);
    if (IsRunning(ScaleUpAnim) && isScaling) {
        StopTask(ScaleUpAnim);
    }
    ScaleUpAnim = StartTask(ScaleUpBlock());
    helpCtr->HideAllBlock();
}

engine::Task PlaneView::ScaleUpBlock() {
    isScaling = true;
    float t = 0;
    while (t < duration && !listBlock.empty()) {
        t += engine().time.deltaTime;
        const float size = engine::Lerp(scaleSmall, scale, t / duration);
        ScaleBlock(size);
        SetBlockPos(GetFixedMousePos(), size);
        co_await engine::NextFrame();
    }
    SetBlockPos(GetFixedMousePos(), scale);
    isScaling = false;
}

void PlaneView::Drag() {
    if (state != State::Drag || listBlock.empty()) {
        return;
    }
    SetBlockPos(GetFixedMousePos(), scale);
    CheckGround();
}

void PlaneView::CheckPlace() {
    if (engine().input.releasedThisFrame && !listBlock.empty()) {
        PlacePattemGround();
    }
}

engine::Vec2 PlaneView::GetFixedMousePos() const {
    if (isAuto) {
        return faceMousePos;
    }
    return camera->ScreenToWorld(engine().input.pointer) + engine::Vec2{0, Lift()};
}

void PlaneView::SetBlockPos(engine::Vec2 pos, float newScale) {
    const float k = newScale < scale ? newScale / scale : 1.0f;
    for (std::size_t i = 0; i < listBlock.size(); ++i) {
        listBlock[i]->node().SetWorldPosition(engine::Vec3{pos + listBlockLocalPos[i] * k, 0});
    }
}

void PlaneView::ScaleBlock(float newScale) {
    for (CubeUnit* cube : listBlock) {
        cube->node().localScale = engine::Vec3{newScale, newScale, newScale};
    }
}

void PlaneView::SetAllBlock() {
    for (CubeUnit* cube : listBlock) {
        cube->SetLayer(GameDefine::freeLayer);
        pattemCreater->SetCube(cube);
    }
    listBlock.clear();
}

// The landing cell is the main block's nearest cell; exact halves go to the even cell.
bool PlaneView::IsInvalidGrid() {
    const engine::Vec2 mainPos = listBlock.front()->node().WorldPosition().xy();
    cellAcepted.C = engine::RoundHalfEven(mainPos.x);
    cellAcepted.R = engine::RoundHalfEven(mainPos.y);
    return !grid->InvalidPoint(listBlock, cellAcepted.R, cellAcepted.C);
}

bool PlaneView::CheckGround() {
    if (!IsInvalidGrid()) {
        groundAcepted = false;
        grid->TurnOffAllFillLine();
        groundView->HideFromBlock(0);
        lastResetFillCel.reset();
        return false;
    }
    groundAcepted = true;
    const int row = cellAcepted.R;
    const int col = cellAcepted.C;
    const SpriteData data = listBlock.front()->myData;
    groundView->SetPattem(listBlock, row, col, data);
    if (lastResetFillCel && lastResetFillCel->R == row && lastResetFillCel->C == col) {
        return true;
    }
    grid->TurnOffAllFillLine();
    grid->CheckGridFillTest(listBlock, row, col, data);
    lastResetFillCel = cellAcepted;
    return true;
}

void PlaneView::PlacePattemGround() {
    CheckSelectedBlock();
    SetAllBlock();
    groundView->HideFromBlock(0);
    nextViewerCtr->CheckHelp();
    state = State::Free;
}

// A fit shown by the shadow is taken even while the pick-up growth runs: quick players let go
// early, and the landing cell is always judged from the full-size layout.
void PlaneView::CheckSelectedBlock() {
    if (groundAcepted && CheckPlaceInTuto()) {
        CommitPattem();
    } else {
        ReturnPattem();
    }
}

bool PlaneView::CheckPlaceInTuto() const {
    if (!host->InTutorial()) {
        return true;
    }
    const CubeUnit& mainBlock = *listBlock.front();
    for (const CubeUnit* cube : listBlock) {
        const int r = cellAcepted.R + cube->indexRow - mainBlock.indexRow;
        const int c = cellAcepted.C + cube->indexCol - mainBlock.indexCol;
        if (!grid->IsRowFillWith(r, c) && !grid->IsColFillWith(r, c)) {
            return false;
        }
    }
    return true;
}

void PlaneView::CommitPattem() {
    const rules::Move move{selected, cellAcepted.R, cellAcepted.C};
    const rules::MoveResult& result = host->Drop(move);
    // The board's fit and the game's rules agree; a move the game refuses goes back all the same.
    if (!result.ok()) {
        ReturnPattem();
        return;
    }
    const CubeUnit& mainBlock = *listBlock.front();
    const engine::Vec2 mainPos = mainBlock.node().WorldPosition().xy();
    const engine::Vec2 mainCell{static_cast<float>(move.col), static_cast<float>(move.row)};
    const float dropTime = std::min((mainCell - mainPos).Length() / speedMoveDrop, kMaxDropTime);

    const bool isCollect =
        grid->ShowDrop(result, listBlock, scale, thisData, dropTime, listNewBlock);

    NextViewer& slot = *nextViewerCtr->listView[selected];
    slot.SetAllBlock();
    slot.state = NextViewer::State::Null;

    host->PieceDropped(move, result);
    PlayDropSound(isCollect);
}

void PlaneView::ReturnPattem() {
    nextViewerCtr->listView[selected]->ShowAllBlock();
    host->PieceReturned();
    // In any play: a piece let go during its pick-up growth can leave lines lit, and the lit
    // blocks carry the piece's colour until the preview is undone.
    grid->TurnOffAllFillLine();
    lastResetFillCel.reset();
}

void PlaneView::PlayDropSound(bool isCollect) {
    if (!isCollect) {
        MainAudio::Main()->PlaySound(TypeAudio::SoundStop);
        return;
    }
    // The last collect sound comes twice as often as each of the others.
    switch (engine().random.Range(0, 6)) {
        case 0:
            MainAudio::Main()->PlaySound(TypeAudio::SounCollect1);
            break;
        case 1:
            MainAudio::Main()->PlaySound(TypeAudio::SounCollect2);
            break;
        case 2:
            MainAudio::Main()->PlaySound(TypeAudio::SounCollect3);
            break;
        case 3:
            MainAudio::Main()->PlaySound(TypeAudio::SounCollect4);
            break;
        default:
            MainAudio::Main()->PlaySound(TypeAudio::SounCollect5);
            break;
    }
}

}  // namespace tessel
