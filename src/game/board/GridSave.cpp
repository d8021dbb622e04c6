#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/board/SaveKeys.h"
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
    // The mode of the game, the tray's colours and the best go with it, in the same write.
    if (const GameMode* gameMode = MainObjControl::Instant()->gameMode) {
        Settings::SetMany(gameMode->SavedGameValues());
        return;
    }
    Settings::SetMany({{"continuedata", SaveData()}, {"continue", 1}});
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

std::string Grid::SaveColors() const {
    TrayColors colors;
    const NextViewerControl& tray = *MainObjControl::Instant()->nextViewerCtr;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const NextViewer& slot = *tray.listView[i];
        if (slot.state != NextViewer::State::Null && !slot.listBlock.empty()) {
            colors[i] = slot.listBlock.front()->myData.ID;
        }
    }
    return FormatTrayColors(colors);
}

bool Grid::LoadDataSave() {
    return LoadDataSave(SaveKeys::For(ModeKind::Normal));
}

bool Grid::LoadDataSave(const SaveKeys& keys) {
    // As the settings' getter: an absent text is created empty.
    if (!Settings::HasKey(keys.text)) {
        Settings::SetMany({{keys.text, std::string()}});
    }
    const std::string text = Settings::ReadString(keys.text);
    Settings::SetMany({{keys.flag, 0}});
    if (text.empty()) {
        return false;
    }
    Settings::SetMany({{keys.text, std::string()}});
    // The whole text is checked before the first block is placed.
    const std::optional<SavedGame> game =
        ParseSaveText(text, numberRow, numberCol, static_cast<int>(colorCtr->sprites.size()));
    if (!game) {
        return false;
    }
    RestoreBoard(*game);
    MainCanvas::Main()->inGameScript->SetScoreContinue(game->score);
    const int palette = static_cast<int>(colorCtr->sprites.size());
    RestoreTray(*game, ParseTrayColors(Settings::ReadString(keys.colors), palette));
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

void Grid::RestoreTray(const SavedGame& game, const TrayColors& colors) {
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
        // The piece comes back in the colour it was left in.
        if (colors[i]) {
            for (CubeUnit* b : blocks) {
                b->SetSprite(colorCtr->GetSpriteData(*colors[i]));
            }
        }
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
