/*
 * Carries each dropped piece through score, tutorial, deal and mode, and turns the game in play
 * into save text and back. Saving reads the grid, the panel's total and the tray slots. Loading
 * uses up the stored text, checks it whole, then rebuilds board, score and tray in that order; the
 * tray comes last because whether anything fits depends on the board.
 */
#include "game/flow/GamePlay.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/PattemCreater.h"
#include "game/board/SaveKeys.h"
#include "game/board/Settings.h"
#include "game/flow/GameMode.h"
#include "game/flow/InGameScript.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/Tutorial.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"

namespace tessel {

namespace {

// Four quarter turns give the same piece back, so a long turn count costs no more than three.
constexpr int kTurnsPerRound = 4;

bool IsPlaying(MainState::State state) {
    return state == MainState::State::Ingame || state == MainState::State::Pause;
}

MainObjControl& Objects() {
    return *MainObjControl::Instant();
}

InGameScript& Panel() {
    return *MainCanvas::Main()->inGameScript;
}

}  // namespace

// Acts only when a game in play is sent away; coming back writes nothing and leaves the stored
// save as it is.
void GamePlay::OnAppPause(bool paused) {
    if (!paused || !IsPlaying(MainState::state)) {
        return;
    }
    // The mode of the game, the tray's colours and the best go with it, in the same write.
    if (const GameMode* gameMode = Objects().gameMode) {
        Settings::SetMany(gameMode->SavedGameValues());
        return;
    }
    Settings::SetMany({{"continuedata", SaveData()}, {"continue", 1}});
}

// What the tray asks.

engine::Random& GamePlay::Draws() {
    // GameMode picks this engine source or its own seeded one, so a daily or challenge deal
    // repeats only if the tray draws from here.
    return GameMode::Draws(engine().random);
}

int GamePlay::Score() const {
    return Panel().scoreInt;
}

void GamePlay::DealBegins() {
    if (GameMode* gameMode = Objects().gameMode) {
        gameMode->BeginDeal();
    }
}

void GamePlay::DealDone() {
    if (GameMode* gameMode = Objects().gameMode) {
        gameMode->DealDone();
    }
}

void GamePlay::NothingFits() {
    MainCanvas::Main()->lostScript->GameOver(true);
}

void GamePlay::PieceLifted() {
    if (InTutorial()) {
        Objects().tutorial->StopFinger();
    }
}

void GamePlay::PieceReturned() {
    if (InTutorial()) {
        Objects().tutorial->StartFinger();
    }
}

// The points go in first: UpScoreTxt raises the total at once, and the code below reads it. In the
// tutorial only its next step follows, with no deal check and no move for the mode.
void GamePlay::PieceDropped(const rules::Move& move, int lines, int points) {
    Panel().UpScoreTxt(points);
    MainObjControl& objects = Objects();
    if (InTutorial()) {
        objects.tutorial->Next();
        return;
    }
    // The tutorial's last square is no move of a game: the real one starts before its deal.
    Tutorial* tutorial = objects.tutorial;
    // Asked before Finish and kept, because the answer is needed again after Finish has run.
    const bool tutorialEnds = tutorial != nullptr && tutorial->TakesLastDrop();
    if (tutorialEnds) {
        tutorial->Finish();
    }
    objects.nextViewerCtr->CheckUpdateNewPattem();
    if (objects.gameMode != nullptr && !tutorialEnds) {
        // Read once, this drop's points included, so the run and the mode get the same total.
        const int score = Panel().scoreInt;
        objects.gameMode->RecordMove(move, score);
        objects.gameMode->MoveCommitted(lines, score);
    }
}

bool GamePlay::InTutorial() const {
    return MainState::typePlay == MainState::TypePlay::Tutorial;
}

// Saved game.

std::string GamePlay::SaveData() const {
    // Cells go in row by row, the order RestoreBoard reads: on a board 10 columns wide, row 2,
    // column 3 is index 23. An empty cell still takes an entry, or the later ones would shift.
    const Grid& grid = *Objects().grid;
    SavedGame game;
    game.cells.reserve(grid.grid.size());
    for (int r = 0; r < grid.numberRow; ++r) {
        for (int c = 0; c < grid.numberCol; ++c) {
            const CubeUnit* b = grid.At(r, c);
            game.cells.push_back(b != nullptr ? b->myData.ID : SavedGame::emptyCell);
        }
    }
    game.score = Panel().scoreInt;
    const NextViewerControl& tray = *Objects().nextViewerCtr;
    // An empty slot leaves its entry unset, so each piece comes back in its own slot.
    for (std::size_t i = 0; i < game.tray.size(); ++i) {
        const NextViewer& slot = *tray.listView[i];
        if (slot.state != NextViewer::State::Null) {
            game.tray[i] = SavedPiece{slot.myType, slot.rotateTime};
        }
    }
    return FormatSaveText(game);
}

// The first block's colour stands for the whole piece. Entries are indexed like the saved tray, so
// colour i belongs to piece i.
std::string GamePlay::SaveColors() const {
    TrayColors colors;
    const NextViewerControl& tray = *Objects().nextViewerCtr;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const NextViewer& slot = *tray.listView[i];
        if (slot.state != NextViewer::State::Null && !slot.listBlock.empty()) {
            colors[i] = slot.listBlock.front()->myData.ID;
        }
    }
    return FormatTrayColors(colors);
}

bool GamePlay::LoadDataSave() {
    return LoadDataSave(SaveKeys::For(ModeKind::Normal));
}

bool GamePlay::LoadDataSave(const SaveKeys& keys) {
    // As the settings' getter: an absent text is created empty.
    if (!Settings::HasKey(keys.text)) {
        Settings::SetMany({{keys.text, std::string()}});
    }
    const std::string text = Settings::ReadString(keys.text);
    // The flag is lowered whatever the text holds, and the text is emptied before it is parsed, so
    // a damaged save is not tried again.
    Settings::SetMany({{keys.flag, 0}});
    if (text.empty()) {
        return false;
    }
    Settings::SetMany({{keys.text, std::string()}});
    const Grid& grid = *Objects().grid;
    const int palette = static_cast<int>(Objects().colorControl->sprites.size());
    // The whole text is checked before the first block is placed.
    const std::optional<SavedGame> game =
        ParseSaveText(text, grid.numberRow, grid.numberCol, palette);
    if (!game) {
        return false;
    }
    RestoreBoard(*game);
    Panel().SetScoreContinue(game->score);
    RestoreTray(*game, ParseTrayColors(Settings::ReadString(keys.colors), palette));
    return true;
}

void GamePlay::RestoreBoard(const SavedGame& game) {
    Grid& grid = *Objects().grid;
    // Cells are gathered in a rules board first, so the grid takes the whole position in one Show.
    // The cell list must hold numberRow times numberCol entries; its length is not checked here.
    rules::Board board(grid.numberRow, grid.numberCol);
    for (int r = 0; r < grid.numberRow; ++r) {
        for (int c = 0; c < grid.numberCol; ++c) {
            const int v = game.cells[static_cast<std::size_t>(r * grid.numberCol + c)];
            if (v < SavedGame::emptyCell) {  // above 8 is an empty cell
                board.Set({r, c}, v);
            }
        }
    }
    grid.Show(board);
}

void GamePlay::RestoreTray(const SavedGame& game, const TrayColors& colors) {
    NextViewerControl& tray = *Objects().nextViewerCtr;
    PattemCreater& pattemCreater = *Objects().pattemCreater;
    const ColorControl& palette = *Objects().colorControl;
    bool anyPiece = false;
    for (std::size_t i = 0; i < game.tray.size(); ++i) {
        if (!game.tray[i]) {
            continue;
        }
        // One piece is enough to count the tray as dealt; the other slots may already be used up.
        anyPiece = true;
        const SavedPiece& piece = *game.tray[i];
        NextViewer& slot = *tray.listView[i];
        const engine::Vec3 slotPos = slot.node().WorldPosition();
        std::vector<CubeUnit*> blocks =
            pattemCreater.CreatePattem(piece.type, {slotPos.x, slotPos.y}, slot.scale);
        // The piece comes back in the colour it was left in.
        if (colors[i]) {
            // Must come before SetPattem, as the block list is moved away there.
            for (CubeUnit* b : blocks) {
                b->SetSprite(palette.GetSpriteData(*colors[i]));
            }
        }
        slot.state = NextViewer::State::Show;
        slot.SetPattem(std::move(blocks), piece.type, false);
        slot.rotateTime = piece.rotateTime;
        // Counts on the saved number, not the slot's: 7 stored turns make 7 % 4 = 3 quarter turns,
        // 8 make none.
        for (int turn = 0; turn < piece.rotateTime % kTurnsPerRound; ++turn) {
            slot.RotatePattemOne();
        }
        // Centring and the fit check follow the turns, so they apply to the shape the player gets.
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
