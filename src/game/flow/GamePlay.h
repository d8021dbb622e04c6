#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "game/board/SaveText.h"
#include "game/rules/Game.h"
#include "game/tray/TrayHost.h"

namespace tessel {

struct SaveKeys;

// The game being played: it holds the rules' game of the board, every drop is played on it
// and reaches the score, the tutorial, the next deal and the mode from here, and the game on
// the board is saved and restored here, board and tray together.
class GamePlay : public engine::Component, public TrayHost {
  public:
    void OnAppPause(bool paused) override;

    // What the tray asks.
    engine::Random& Draws() override;
    int Score() const override;
    void DealBegins() override;
    void DealDone() override;
    const rules::Game& Deal() override;
    const rules::MoveResult& Drop(const rules::Move& move) override;
    void NothingFits() override;
    void PieceLifted() override;
    void PieceReturned() override;
    void PieceDropped(const rules::Move& move, const rules::MoveResult& result) override;
    bool InTutorial() const override;

    // The rules' game the board and the tray show.
    const rules::Game& game() const { return game_; }
    // A new game of the running mode begins on the board as it stands, before its first deal.
    void NewGame();
    // Board, tray and the piece in the hand go back to the pool (try again, restart, another
    // mode); the score stays until the next game starts.
    void ClearTable();
    // The tutorial's steps: its board laid out, its fixed piece offered in a slot (turned
    // `turns` times), its practice points dropped.
    void LayBoard(const rules::Board& board);
    void Offer(int slot, rules::PieceType type, int turns);
    void ScoreReset();
    // How often the board, the tray or the score was found changed by something other than the
    // game (a test laying a board straight into the cells); the game then took it over.
    int OutsideChanges() const { return outsideChanges_; }

    // Saved game. False when the stored game was damaged and dropped: the caller then starts
    // the game fresh and deals.
    bool LoadDataSave();
    // The same for the saved game of any mode.
    bool LoadDataSave(const SaveKeys& keys);
    std::string SaveData();
    // The tray pieces' colours, stored beside the text.
    std::string SaveColors() const;

  private:
    // Takes over what the cells, the slots and the score show when they differ from the game;
    // the tray is left out while a deal is being shown.
    void Follow(bool withTray);
    void RestoreTray(const TrayColors& colors);

    rules::Game game_;
    rules::Board shown_;          // scratch of Follow, kept so a drop allocates nothing once warm
    rules::MoveResult lastMove_;  // the last drop's result, its lists kept from drop to drop
    // The last move's game dealt its next tray itself; the tray shows that deal next.
    bool dealtAhead_ = false;
    int outsideChanges_ = 0;
};

}  // namespace tessel
