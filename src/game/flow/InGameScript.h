#pragma once

#include "engine/Component.h"
#include "engine/Task.h"
#include "game/board/PlayMode.h"

namespace engine {
class UiGroup;
class UiText;
}  // namespace engine

namespace tessel {

// The in-game panel: score, best score and the pause button.
class InGameScript : public engine::Component {
  public:
    engine::UiText* scoreTxt = nullptr;
    engine::UiText* bestTxt = nullptr;
    engine::UiGroup* group = nullptr;

    int scoreInt = 0;  // the true total, ahead of the label during a count-up
    int bestInt = 0;   // the best as displayed
    int lastBest = 0;  // the best this panel last stored
    bool isOverBest = false;
    bool scoreRuning = false;
    engine::TaskHandle scoreUp;
    // The tutorial's points: counted on the label, never raising or storing the best.
    bool practice = false;

    void OnAppPause(bool paused) override;

    void Preload() { SetActive(false); }
    void Reset();
    void ResetScore();
    void ResetBest();
    void SetScoreContinue(int value);
    void SetNewScore(int scoreFillLine, int numberUnit);
    void UpScoreTxt(int value);
    engine::Task ScoreUpAnim(int fromScore);
    void Pause();
    void SetActive(bool isActive);

    // Stores a score above the stored best that a count-up has not stored yet, so the best
    // survives a count-up cut short (restart, app sent away, game end). Leaves the panel's
    // own best tracking alone, so a count-up that goes on still ends as usual.
    void KeepBest() const;

    // Writes the best label at once.
    void ShowBest(int value);

    // The crown follows the mode being played: its stored best is read again (a restored
    // game learns its mode after the panel's reset).
    void FollowMode();
    // The mode whose best the crown shows and the panel stores.
    const PlayMode& BestOf() const { return bestOf_; }

  private:
    void ShowScore(int value);
    int StoredBest() const;
    void StoreBest(int value) const;

    PlayMode bestOf_;
};

}  // namespace tessel
