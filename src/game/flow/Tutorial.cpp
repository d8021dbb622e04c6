#include "game/flow/Tutorial.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/PattemCreater.h"
#include "game/flow/GameMode.h"
#include "game/flow/GamePlay.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"

namespace tessel {

namespace {

constexpr int kNoCell = -1;
constexpr int kMiddleSlot = 1;

bool IsIn(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Palette index of a pattern cell, or kNoCell where the pattern leaves the cell empty.
int Pattern1(int r, int c) {
    if (!IsIn(c, 2, 4) || r == 3)
        return kNoCell;
    if (r == 2 || r == 4 || r == 7)
        return 2;
    if (r == 6)
        return 3;
    if (c == 3 && (r == 0 || r == 1))
        return 1;
    return 5;
}

int Pattern2(int r, int c) {
    if (!IsIn(r, 3, 5) || c == 2)
        return kNoCell;
    if (c <= 4)
        return 4;
    return r == 4 ? 2 : 5;
}

int Pattern3(int r, int c) {
    const bool inRows = IsIn(r, 3, 4);
    const bool inCols = IsIn(c, 3, 4);
    if (!(inRows || inCols) || (inRows && inCols))
        return kNoCell;
    if (r == 5)
        return 3;
    if (r == 1 || r == 2)
        return 2;
    if (c == 5)
        return 1;
    return 5;
}

}  // namespace

void Tutorial::Preload() {
    if (MainState::typePlay != MainState::TypePlay::Tutorial)
        return;
    grid = MainObjControl::Instant()->grid;
    finger->SetActive(false);
    normalScale = {0.8f, 0.8f, 1};
    smallScale = {0.66f, 0.66f, 1};
}

void Tutorial::Show() {
    // The practice game is the game on the board from its first step.
    if (GamePlay* gamePlay = MainObjControl::Instant()->gamePlay)
        gamePlay->NewGame();
    state = State::Step0;
    finger->SetActive(false);
    if (InGameScript* panel = Panel())
        panel->practice = true;
    Next();
}

void Tutorial::Next() {
    switch (state) {
        case State::Step0:
            OpenMap1();
            state = State::Step1;
            break;
        case State::Step1:
            opening_ = StartTask(WaitOpenMap2());
            state = State::Step2;
            break;
        case State::Step2:
            opening_ = StartTask(WaitOpenMap3());
            state = State::Step3;
            MainState::typePlay = MainState::TypePlay::Normal;
            break;
        case State::Step3:
            break;
    }
}

// The pattern goes onto the game's board as it stands; the cells then show it.
template <class PaletteOf>
void Tutorial::LayPattern(PaletteOf paletteOf) {
    GamePlay& gamePlay = *MainObjControl::Instant()->gamePlay;
    rules::Board board = gamePlay.game().board;
    for (int r = 0; r < grid->numberRow; ++r) {
        for (int c = 0; c < grid->numberCol; ++c) {
            const int palette = paletteOf(r, c);
            if (palette != kNoCell) {
                board.Set({r, c}, palette);
            }
        }
    }
    gamePlay.LayBoard(board);
}

void Tutorial::LoadMap1() {
    LayPattern(Pattern1);
}
void Tutorial::LoadMap2() {
    LayPattern(Pattern2);
}
void Tutorial::LoadMap3() {
    LayPattern(Pattern3);
}

// The step's piece goes into the game's tray; the slot shows it.
void Tutorial::OfferPiece(TypePattem::Type type, bool upright) {
    MainObjControl::Instant()->gamePlay->Offer(kMiddleSlot, type, upright ? 1 : 0);
}

namespace {

engine::Vec3 SlotPosition() {
    const NextViewer& slot = *MainObjControl::Instant()->nextViewerCtr->listView[kMiddleSlot];
    return {slot.node().WorldPosition().xy(), 0};
}

}  // namespace

void Tutorial::OpenMap1() {
    LoadMap1();
    OfferPiece(TypePattem::Type::I1, false);
    StartMoveFinger(SlotPosition(), {3, 3, 0});  // the middle of the gap
    StartFinger();
}

void Tutorial::OpenMap2() {
    LoadMap2();
    OfferPiece(TypePattem::Type::I1, true);
    StartMoveFinger(SlotPosition(), {2, 4, 0});
    StartFinger();
}

void Tutorial::OpenMap3() {
    LoadMap3();
    // The points of the first two steps are discarded; the stored best is the player's own.
    if (Panel() != nullptr)
        MainObjControl::Instant()->gamePlay->ScoreReset();
    OfferPiece(TypePattem::Type::O1, false);
    lastPieceOut_ = true;
}

bool Tutorial::TakesLastDrop() const {
    return lastPieceOut_;
}

// The square is down: the first real game starts here, from 0 and the stored best, and the
// deal that follows is its first.
void Tutorial::Finish() {
    lastPieceOut_ = false;
    if (InGameScript* panel = Panel()) {
        panel->Reset();
        panel->practice = false;
    }
    if (GameMode* gameMode = MainObjControl::Instant()->gameMode)
        gameMode->NewGame();
    if (GamePlay* gamePlay = MainObjControl::Instant()->gamePlay)
        gamePlay->NewGame();
}

// Another game took the board (restart, a mode): nothing of the tutorial may follow it.
void Tutorial::Leave() {
    lastPieceOut_ = false;
    StopTask(opening_);
    StopFinger();
    // The practice points go before the panel takes the new game, or it would keep them.
    if (InGameScript* panel = Panel(); panel && panel->practice) {
        panel->ResetScore();
        panel->practice = false;
    }
}

InGameScript* Tutorial::Panel() {
    MainCanvas* canvas = MainCanvas::Main();
    return canvas ? canvas->inGameScript : nullptr;
}

engine::Task Tutorial::WaitOpenMap2() {
    co_await engine::Wait(1.4);
    OpenMap2();
}

engine::Task Tutorial::WaitOpenMap3() {
    co_await engine::Wait(1.4);
    OpenMap3();
}

void Tutorial::StartMoveFinger(engine::Vec3 startPos, engine::Vec3 targetPos) {
    anim_ = FingerAnim{
        true, startPos, targetPos, startPos + engine::Vec3(0.5f, -0.5f, 0), Phase::MoveShort, 0};
}

void Tutorial::StopFinger() {
    if (!anim_.exists)
        return;
    StopTask(FingerMove);
    finger->SetActive(false);
}

void Tutorial::StartFinger() {
    if (!anim_.exists)
        return;
    finger->SetActive(true);
    // One move at a time: the same move never runs twice side by side.
    StopTask(FingerMove);
    FingerMove = StartTask(RunFinger());
}

engine::Task Tutorial::RunFinger() {
    for (;;) {
        const float wait = StepFinger();
        if (wait > 0)
            co_await engine::Wait(wait);
        else
            co_await engine::NextFrame();
    }
}

void Tutorial::SetFingerPos(engine::Vec3 from, engine::Vec3 to, float t) {
    finger->SetWorldPosition(engine::Lerp(from, to, t));
}

void Tutorial::SetFingerScale(float t) {
    const engine::Vec3 s = engine::Lerp(normalScale, smallScale, t);
    finger->localScale = {s.x, s.y, 0};
}

float Tutorial::StepFinger() {
    FingerAnim& a = anim_;
    const float dt = engine().time.deltaTime;
    for (;;) {
        switch (a.phase) {
            case Phase::MoveShort:
                if (a.elapsed < durationMoveShort) {
                    a.elapsed += dt;
                    SetFingerPos(a.rest, a.startPos, a.elapsed / durationMoveShort);
                    return 0;
                }
                finger->SetWorldPosition(a.startPos);
                a.phase = Phase::Press;
                a.elapsed = 0;
                return 0.1f;
            case Phase::Press:
                if (a.elapsed < durationScale) {
                    a.elapsed += dt;
                    SetFingerScale(a.elapsed / durationScale);
                    return 0;
                }
                finger->localScale = smallScale;
                a.phase = Phase::Drag;
                a.elapsed = 0;
                return 0.1f;
            case Phase::Drag:
                if (a.elapsed < durationMoveUp) {
                    a.elapsed += dt;
                    SetFingerPos(a.startPos, a.targetPos, a.elapsed / durationMoveUp);
                    return 0;
                }
                finger->SetWorldPosition(a.targetPos);
                a.phase = Phase::Release;  // the release starts in the same frame
                a.elapsed = 0;
                continue;
            case Phase::Release:
                if (a.elapsed < durationScale) {
                    a.elapsed += dt;
                    SetFingerScale(1 - a.elapsed / durationScale);
                    return 0;
                }
                a.phase = Phase::Return;
                a.elapsed = 0;
                return 0.1f;
            case Phase::Return:
                if (a.elapsed < durationMoveDown) {
                    a.elapsed += dt;
                    SetFingerPos(a.rest, a.targetPos, 1 - a.elapsed / durationMoveDown);
                    return 0;
                }
                finger->SetWorldPosition(a.rest);
                a.phase = Phase::MoveShort;
                a.elapsed = 0;
                return 0.3f;
        }
    }
}

int Tutorial::RunningStep() const {
    if (MainState::typePlay == MainState::TypePlay::Tutorial)
        return static_cast<int>(state);
    // The third step, under normal rules: from its wait until its square is down.
    if (state == State::Step3 && (lastPieceOut_ || IsRunning(opening_)))
        return 3;
    return 0;
}

std::vector<std::array<int, 2>> Tutorial::TargetCells(int step) {
    switch (step) {
        case 1:  // the gap of row 3 across columns 2 to 4
            return {{3, 2}, {3, 3}, {3, 4}};
        case 2:  // the gap of column 2 up rows 3 to 5
            return {{3, 2}, {4, 2}, {5, 2}};
        case 3:  // the four middle cells where rows 3-4 cross columns 3-4
            return {{3, 3}, {3, 4}, {4, 3}, {4, 4}};
        default:
            return {};
    }
}

}  // namespace tessel
