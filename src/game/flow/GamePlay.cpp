#include "game/flow/GamePlay.h"

#include <algorithm>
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
#include "game/tray/PlaneView.h"
#include "game/tray/ShowHelpCtr.h"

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

int PaletteSize() {
    return static_cast<int>(Objects().colorControl->sprites.size());
}

// The piece a slot shows, as the rules hold it; nothing for an empty slot.
std::optional<rules::Piece> PieceIn(const NextViewer& slot) {
    if (slot.state == NextViewer::State::Null) {
        return std::nullopt;
    }
    const int colour = slot.listBlock.empty() ? 0 : slot.listBlock.front()->myData.ID;
    return rules::Piece(slot.myType, slot.rotateTime, colour);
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
    return engine().random;
}

void GamePlay::DealDone() {
    if (GameMode* gameMode = Objects().gameMode) {
        gameMode->DealDone();
    }
}

// A daily or challenge game deals from its seed and the deal's number, and deals its next tray
// itself with the move that emptied it; a normal game draws from the engine's source.
const rules::Game& GamePlay::Deal() {
    if (std::exchange(dealtAhead_, false)) {
        return game_;
    }
    FollowColours();
    if (game_.DealsItself()) {
        game_.DealNext();
    } else {
        game_.DealWith(Draws());
    }
    return game_;
}

const rules::MoveResult& GamePlay::Drop(const rules::Move& move) {
    FollowColours();
    game_.Apply(move, lastMove_);
    dealtAhead_ = lastMove_.newDeal;
    return lastMove_;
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

void GamePlay::PieceDropped(const rules::Move& move, const rules::MoveResult& result) {
    Panel().UpScoreTxt(result.points);
    MainObjControl& objects = Objects();
    if (InTutorial()) {
        objects.tutorial->Next();
        return;
    }
    // The tutorial's last square is no move of a game: the real one starts before its deal.
    Tutorial* tutorial = objects.tutorial;
    const bool tutorialEnds = tutorial != nullptr && tutorial->TakesLastDrop();
    if (tutorialEnds) {
        tutorial->Finish();
    }
    objects.nextViewerCtr->CheckUpdateNewPattem();
    if (objects.gameMode != nullptr && !tutorialEnds) {
        const int score = game_.score;
        objects.gameMode->RecordMove(move, score);
        objects.gameMode->MoveCommitted(result.lines, score);
    }
}

bool GamePlay::InTutorial() const {
    return MainState::typePlay == MainState::TypePlay::Tutorial;
}

// The game on the board.

void GamePlay::NewGame() {
    const GameMode* gameMode = Objects().gameMode;
    const bool ofMode = gameMode != nullptr && !InTutorial();
    // As Game::Blank, in place: the board keeps its storage from game to game.
    game_.mode = ofMode ? gameMode->mode.kind : ModeKind::Normal;
    game_.seed = ofMode ? gameMode->mode.seed : 0;
    game_.dealCount = 0;
    game_.tray = {};
    game_.nextColour = Objects().colorControl->count;
    game_.palette = PaletteSize();
    // The game goes on from the board as it stands (the tutorial's last one), from 0; a board
    // of another size than the scene's starts empty.
    const Grid& grid = *Objects().grid;
    if (game_.board.rows() != std::max(grid.numberRow, 0) ||
        game_.board.cols() != std::max(grid.numberCol, 0)) {
        game_.board = rules::Board(std::max(grid.numberRow, 0), std::max(grid.numberCol, 0));
    }
    game_.score = 0;
    dealtAhead_ = false;
}

void GamePlay::ClearTable() {
    MainObjControl& objects = Objects();
    if (objects.grid) {
        objects.grid->SetAllBlock();
    }
    if (objects.nextViewerCtr) {
        objects.nextViewerCtr->SetAllBlock();
    }
    if (objects.planeViewCrt) {
        objects.planeViewCrt->SetAllBlock();
    }
    if (objects.helpCtr) {
        objects.helpCtr->HideAllBlock();
    }
    game_.board.Clear();
    game_.tray = {};
    dealtAhead_ = false;
}

void GamePlay::LayBoard(const rules::Board& board) {
    game_.board = board;
    Objects().grid->Show(board);
}

void GamePlay::Offer(int slotIndex, rules::PieceType type, int turns) {
    MainObjControl& objects = Objects();
    NextViewer& slot = *objects.nextViewerCtr->listView[static_cast<std::size_t>(slotIndex)];
    std::vector<CubeUnit*> piece =
        objects.pattemCreater->CreatePattem(type, slot.node().WorldPosition().xy(), slot.scale);
    const int colour = piece.empty() ? 0 : piece.front()->myData.ID;
    game_.Take(slotIndex, rules::Piece(type, turns, colour));
    slot.SetPattem(std::move(piece), type, false);
    // The turn is counted like any other, or a game saved now would come back lying flat.
    slot.RotatePattemHardTime(turns);
    slot.state = NextViewer::State::Show;
}

void GamePlay::ScoreReset() {
    Panel().ResetScore();
    game_.score = 0;
}

void GamePlay::SetScore(int score) {
    Panel().SetScoreContinue(score);
    game_.score = score;
}

void GamePlay::AdoptShown() {
    MainObjControl& objects = Objects();
    bool changed = false;
    objects.grid->ReadShown(shown_);
    if (!(shown_ == game_.board)) {
        game_.board = shown_;
        changed = true;
    }
    if (const int score = Panel().scoreInt; score != game_.score) {
        game_.score = score;
        changed = true;
    }
    // A tray the last move dealt is still to be shown; the slots are not it yet.
    if (!dealtAhead_) {
        const NextViewerControl& tray = *objects.nextViewerCtr;
        for (std::size_t i = 0; i < game_.tray.size(); ++i) {
            std::optional<rules::Piece> shown = PieceIn(*tray.listView[i]);
            if (shown != game_.tray[i]) {
                game_.tray[i] = std::move(shown);
                changed = true;
            }
        }
    }
    FollowColours();
    if (changed) {
        ++outsideChanges_;
    }
}

void GamePlay::FollowColours() {
    game_.nextColour = Objects().colorControl->count;
    game_.palette = PaletteSize();
}

// Saved game.

std::string GamePlay::SaveData() {
    FollowColours();
    return game_.SaveText();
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
    Settings::SetMany({{keys.flag, 0}});
    if (text.empty()) {
        return false;
    }
    Settings::SetMany({{keys.text, std::string()}});
    Grid& grid = *Objects().grid;
    const int palette = PaletteSize();
    // The game of the mode whose keys these are: its seed and deals come from the mode.
    const GameMode* gameMode = Objects().gameMode;
    const bool ofMode = gameMode != nullptr && SaveKeys::For(gameMode->mode.kind).text == keys.text;
    const ModeKind kind = ofMode ? gameMode->mode.kind : ModeKind::Normal;
    const int dealCount = ofMode ? gameMode->SavedDeals() : 0;
    // The whole text is checked before the first block is placed.
    std::optional<rules::Game> game = rules::Game::FromSaveText(
        text, kind, ofMode ? gameMode->mode.seed : 0, dealCount, grid.numberRow, grid.numberCol,
        palette, Objects().colorControl->count);
    if (!game) {
        return false;
    }
    game_ = std::move(*game);
    // A seeded game saved before its first deal was dealt as it was read.
    dealtAhead_ = game_.dealCount > std::max(dealCount, 0);
    grid.Show(game_.board);
    Panel().SetScoreContinue(game_.score);
    RestoreTray(ParseTrayColors(Settings::ReadString(keys.colors), palette));
    return true;
}

void GamePlay::RestoreTray(const TrayColors& colors) {
    NextViewerControl& tray = *Objects().nextViewerCtr;
    // A game saved before its first deal has nothing to play; it gets a fresh tray.
    if (dealtAhead_ || game_.TrayEmpty()) {
        tray.GetNewPattems();
        return;
    }
    PattemCreater& pattemCreater = *Objects().pattemCreater;
    const ColorControl& palette = *Objects().colorControl;
    for (std::size_t i = 0; i < game_.tray.size(); ++i) {
        if (!game_.tray[i]) {
            continue;
        }
        rules::Piece& piece = *game_.tray[i];
        NextViewer& slot = *tray.listView[i];
        const engine::Vec3 slotPos = slot.node().WorldPosition();
        std::vector<CubeUnit*> blocks =
            pattemCreater.CreatePattem(piece.type(), {slotPos.x, slotPos.y}, slot.scale);
        // The piece comes back in the colour it was left in.
        if (colors[i]) {
            for (CubeUnit* b : blocks) {
                b->SetSprite(palette.GetSpriteData(*colors[i]));
            }
        }
        piece.SetColour(blocks.empty() ? 0 : blocks.front()->myData.ID);
        slot.state = NextViewer::State::Show;
        slot.SetPattem(std::move(blocks), piece.type(), false);
        slot.rotateTime = piece.turns();
        for (int turn = 0; turn < piece.turns() % kTurnsPerRound; ++turn) {
            slot.RotatePattemOne();
        }
        slot.FixCenterPos();
        slot.CheckImpossible();
    }
    game_.nextColour = palette.count;
    // As after a drop: a restored game in which nothing fits ends here.
    tray.CheckGameOver();
}

}  // namespace tessel
