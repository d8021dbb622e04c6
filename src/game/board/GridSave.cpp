#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/board/SaveText.h"
#include "game/board/Settings.h"
#include "game/flow/GameMode.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/MainState.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"

namespace tessel {

namespace {

// Four quarter turns give the same piece back, so a long turn count costs no more than three.
constexpr int kTurnsPerRound = 4;

bool IsPlaying(MainState::State state) {
    return state == MainState::State::Ingame || state == MainState::State::Pause;
}

}  // namespace

void Grid::OnAppPause(bool paused) {
    if (!paused || !IsPlaying(MainState::state)) {
        return;
    }
    // The mode of the game goes with it, in the same write.
    std::vector<engine::KeyValue> values{{"continuedata", SaveData()}, {"continue", 1}};
    if (const GameMode* gameMode = MainObjControl::Instant()->gameMode) {
        for (engine::KeyValue& v : gameMode->SavedModeValues()) {
            values.push_back(std::move(v));
        }
    }
    Settings::SetMany(values);
}

std::string Grid::SaveData() const {
    SavedGame game;
    game.cells.reserve(grid.size());
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            const CubeUnit* b = At(r, c);
            game.cells.push_back(b != nullptr ? b->myData.ID : SavedGame::emptyCell);
        }
    }
    game.score = MainCanvas::Main()->inGameScript->scoreInt;
    const NextViewerControl& tray = *MainObjControl::Instant()->nextViewerCtr;
    for (std::size_t i = 0; i < game.tray.size(); ++i) {
        const NextViewer& slot = *tray.listView[i];
        if (slot.state != NextViewer::State::Null) {
            game.tray[i] = SavedPiece{slot.myType, slot.rotateTime};
        }
    }
    return FormatSaveText(game);
}

bool Grid::LoadDataSave() {
    const std::string text = Settings::GetContinueData();
    Settings::SetContinue(0);
    if (text.empty()) {
        return false;
    }
    Settings::SetContinueData("");
    // The whole text is checked before the first block is placed.
    const std::optional<SavedGame> game =
        ParseSaveText(text, numberRow, numberCol, static_cast<int>(colorCtr->sprites.size()));
    if (!game) {
        return false;
    }
    RestoreBoard(*game);
    MainCanvas::Main()->inGameScript->SetScoreContinue(game->score);
    RestoreTray(*game);
    return true;
}

void Grid::RestoreBoard(const SavedGame& game) {
    for (int r = 0; r < numberRow; ++r) {
        for (int c = 0; c < numberCol; ++c) {
            const int v = game.cells[Index(r, c)];
            if (v > 8) {
                continue;
            }
            CubeUnit* b =
                pattemCreater->CreateABlock({static_cast<float>(c), static_cast<float>(r)}, 1.0f);
            At(r, c) = b;
            b->SetSprite(colorCtr->GetSpriteData(v));
            b->row = r;
            b->col = c;
        }
    }
}

void Grid::RestoreTray(const SavedGame& game) {
    NextViewerControl& tray = *MainObjControl::Instant()->nextViewerCtr;
    bool anyPiece = false;
    for (std::size_t i = 0; i < game.tray.size(); ++i) {
        if (!game.tray[i]) {
            continue;
        }
        anyPiece = true;
        const SavedPiece& piece = *game.tray[i];
        NextViewer& slot = *tray.listView[i];
        const engine::Vec3 slotPos = slot.node().WorldPosition();
        std::vector<CubeUnit*> blocks =
            pattemCreater->CreatePattem(piece.type, {slotPos.x, slotPos.y}, slot.scale);
        slot.state = NextViewer::State::Show;
        slot.SetPattem(std::move(blocks), piece.type, false);
        slot.rotateTime = piece.rotateTime;
        for (int turn = 0; turn < piece.rotateTime % kTurnsPerRound; ++turn) {
            slot.RotatePattemOne();
        }
        slot.FixCenterPos();
        slot.CheckImpossible();
    }
    // A game saved before its first deal has nothing to play; it gets a fresh tray.
    if (!anyPiece) {
        tray.GetNewPattems();
        return;
    }
    // As after a drop: a restored game in which nothing fits ends here.
    tray.CheckGameOver();
}

}  // namespace tessel
