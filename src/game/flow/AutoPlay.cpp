#include "game/flow/AutoPlay.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/Tutorial.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"

namespace tessel {

namespace {
// The demo's pace, in seconds of scaled time.
constexpr double kFirstWait = 1.0;
constexpr double kWaitBeforeGlide = 0.4;
constexpr float kGlideLength = 0.7f;
constexpr double kWaitAfterDrop = 2.2;
constexpr double kWaitOnGameOver = 8.5;
constexpr double kWaitAfterTryAgain = 2.0;
constexpr double kWaitBetweenMoves = 1.0;
}  // namespace

void AutoPlay::Start() {
    engine().time.timeScale = static_cast<float>(timeScale);
    MainObjControl& reg = *MainObjControl::Instant();
    grid = reg.grid;
    nextViewerCtr = reg.nextViewerCtr;
    planeView = reg.planeViewCrt;
    planeView->isAuto = true;
    if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->lostScript) {
        canvas->lostScript->isAuto = true;
    }
    StartAuto();
}

void AutoPlay::StartAuto() {
    loop_ = StartTask(PlayLoop());
}

// Slot 0, then slot 1, if lit and its piece fits somewhere; otherwise slot 2 untested.
NextViewer& AutoPlay::ChooseSlot() const {
    for (int i = 0; i < 2; ++i) {
        NextViewer& slot = *nextViewerCtr->listView[i];
        if (slot.state == NextViewer::State::Show && !grid->InvalidPlacePattem(slot.listBlock)) {
            return slot;
        }
    }
    return *nextViewerCtr->listView[2];
}

engine::Vec2 AutoPlay::RaisedSlotPos(const NextViewer& slot) const {
    return slot.node().WorldPosition().xy() + engine::Vec2{0, planeView->Lift()};
}

// Lifts the piece exactly as a press on the slot would, then keeps its layout in cells.
void AutoPlay::Lift(NextViewer& slot) {
    const engine::Vec2 slotPos = slot.node().WorldPosition().xy();
    planeView->faceMousePos = RaisedSlotPos(slot);
    const SpriteData data = slot.listBlock.empty() ? SpriteData{} : slot.listBlock.front()->myData;
    planeView->SetPattem(slot.listBlock, slotPos, data, slot.index, slot.scale);
    // After the lift, so a piece someone else still holds is sent back to its own slot.
    planeView->selected = slot.index;
    listBlockOffset.clear();
    for (const CubeUnit* cube : slot.listBlock) {
        listBlockOffset.push_back((cube->node().WorldPosition().xy() - slotPos) / slot.scale);
    }
    slot.HideAllBlock();
    // As a press does: the tutorial's finger stops while its piece is held.
    if (MainState::typePlay == MainState::TypePlay::Tutorial) {
        MainObjControl::Instant()->tutorial->StopFinger();
    }
    planeView->faceMousePos = RaisedSlotPos(slot);
    target = MainState::typePlay == MainState::TypePlay::Tutorial
                 ? GetPlaceInTuto(slot.listBlock)
                 : grid->GetPlacePattem(slot.listBlock);
}

// The tutorial takes a drop only where every block completes a line, though its piece fits
// elsewhere too: the first such place, scanned like the board's; else the board's own answer.
Cell AutoPlay::GetPlaceInTuto(const std::vector<CubeUnit*>& listUnit) const {
    if (listUnit.empty()) {
        return grid->GetPlacePattem(listUnit);
    }
    const CubeUnit& mainBlock = *listUnit.front();
    for (int r = 0; r < grid->numberRow; ++r) {
        for (int c = 0; c < grid->numberCol; ++c) {
            if (grid->InvalidPoint(listUnit, r, c)) {
                continue;
            }
            const bool completes =
                std::all_of(listUnit.begin(), listUnit.end(), [&](const CubeUnit* cube) {
                    const int br = r + cube->indexRow - mainBlock.indexRow;
                    const int bc = c + cube->indexCol - mainBlock.indexCol;
                    return grid->IsRowFillWith(br, bc) || grid->IsColFillWith(br, bc);
                });
            if (completes) {
                return Cell(r, c);
            }
        }
    }
    return grid->GetPlacePattem(listUnit);
}

void AutoPlay::ClearKept() {
    listBlockOffset.clear();
    target = Cell();
    timer = 0;
    glideStart = glideEnd = {};
    glideLength = 0;
}

engine::Task AutoPlay::PlayLoop() {
    co_await engine::Wait(kFirstWait);
    for (;;) {
        Lift(ChooseSlot());
        co_await engine::Wait(kWaitBeforeGlide);

        glideStart = planeView->faceMousePos;
        // Nothing held (an empty slot taken untested): the point stays where it is.
        glideEnd = listBlockOffset.empty()
                       ? glideStart
                       : engine::Vec2{static_cast<float>(target.C), static_cast<float>(target.R)} -
                             listBlockOffset.front();
        glideLength = kGlideLength;
        timer = 0;
        while (timer < glideLength) {
            timer += engine().time.deltaTime;
            const float f = std::clamp(timer / glideLength, 0.0f, 1.0f);
            planeView->faceMousePos = glideStart + (glideEnd - glideStart) * f;
            co_await engine::NextFrame();
        }
        // The main block now stands on the target cell; the drop is judged as a release.
        planeView->faceMousePos = glideEnd;
        planeView->PlacePattemGround();
        co_await engine::Wait(kWaitAfterDrop);

        if (MainState::state == MainState::State::GameOver) {
            engine().log.Write("Wait game over");
            // A game over that try again did not end is the same game, not another one.
            games += overSeen_ ? 0 : 1;
            overSeen_ = true;
            co_await engine::Wait(kWaitOnGameOver);
            if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->lostScript) {
                canvas->lostScript->TryAgainButton();
                ++tryAgain;
            }
            co_await engine::Wait(kWaitAfterTryAgain);
        } else {
            overSeen_ = false;
        }
        ClearKept();
        co_await engine::Wait(kWaitBetweenMoves);
    }
}

}  // namespace tessel
