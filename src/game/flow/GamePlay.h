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
    const rules::Game& Deal() override;
    void DealDone() override;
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
    // The game stands at this score, the panel showing it.
    void SetScore(int score);
    // Takes over what the cells, the slots and the score show where they differ from the game.
    // No play asks this: only a test that lays the cells, the slots or the score by hand.
    void AdoptShown();
    // How often AdoptShown found the board, the tray or the score changed by hand.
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
    // Every piece built takes the next colour from the palette's counter, the tutorial's and a
    // restored tray's too.
    void FollowColours();
    void RestoreTray(const TrayColors& colors);

    rules::Game game_;
    rules::Board shown_;          // scratch of AdoptShown
    rules::MoveResult lastMove_;  // the last drop's result, its lists kept from drop to drop
    // The last move's game dealt its next tray itself; the tray shows that deal next.
    bool dealtAhead_ = false;
    int outsideChanges_ = 0;
};

}  // namespace tessel
