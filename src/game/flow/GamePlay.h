#pragma once

#include <string>

#include "engine/Component.h"
#include "game/board/SaveText.h"
#include "game/tray/TrayHost.h"

namespace tessel {

struct SaveKeys;

// The game being played: every drop reaches the score, the tutorial, the next deal and the
// mode from here, and the game on the board is saved and restored here, board and tray
// together.
class GamePlay : public engine::Component, public TrayHost {
  public:
    void OnAppPause(bool paused) override;

    // What the tray asks.
    engine::Random& Draws() override;
    int Score() const override;
    void DealBegins() override;
    void DealDone() override;
    void NothingFits() override;
    void PieceLifted() override;
    void PieceReturned() override;
    void PieceDropped(const rules::Move& move, int lines, int points) override;
    bool InTutorial() const override;

    // Saved game. False when the stored game was damaged and dropped: the caller then starts
    // the game fresh and deals.
    bool LoadDataSave();
    // The same for the saved game of any mode.
    bool LoadDataSave(const SaveKeys& keys);
    std::string SaveData() const;
    // The tray pieces' colours, stored beside the text.
    std::string SaveColors() const;

  private:
    void RestoreBoard(const SavedGame& game);
    void RestoreTray(const SavedGame& game, const TrayColors& colors);
};

}  // namespace tessel
