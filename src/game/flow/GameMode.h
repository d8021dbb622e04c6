#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/KeyValueStore.h"
#include "engine/Task.h"
#include "game/board/ModeStats.h"
#include "game/board/PlayMode.h"
#include "game/board/SaveKeys.h"
#include "game/rules/Run.h"

namespace tessel {

// The mode of the running game (normal, daily deal, challenge), its seeded deals, the
// statistics, and the save after every move: a game ended by the system at any moment comes
// back as of its last move.
class GameMode : public engine::Component {
  public:
    static inline GameMode* main = nullptr;
    static GameMode* Main() { return main; }

    // Authored: the target score of challenge N is targets[N - 1]; star k needs the target
    // times starShares[k - 1].
    std::vector<int> targets;
    std::array<float, 3> starShares{1.0f, 1.5f, 2.0f};
    // Today's date as yyyymmdd; the local calendar unless a test sets another.
    std::function<int()> today = &LocalDate;

    PlayMode mode;
    // Deals of the game on the board so far, as its rules count them.
    int DealCount() const;
    // The deals of the saved game being restored, as its mode's `deal` key keeps them.
    int SavedDeals() const { return savedDeals_; }
    int streak = 0;  // moves in a row, up to the last, that cleared a line

    ~GameMode() override;
    void Awake() override;

    int LevelCount() const { return static_cast<int>(targets.size()); }
    PlayMode Daily(int yyyymmdd) const;
    // Level outside 1..LevelCount gives a normal game.
    PlayMode Challenge(int level) const;

    // A deal has been shown.
    void DealDone();
    // A piece was dropped and the board, score and tray have taken it.
    void MoveCommitted(int lines, int score);
    // The drop as a move of the game's run (daily and challenge games keep one).
    void RecordMove(const rules::Move& move, int score);
    // The run of the game on the board, or of the one that ended until the next starts;
    // nothing in a normal game or when a restored game's run was lost.
    const std::optional<rules::Run>& run() const { return run_; }

    // At start-up: the mode the player left the game in, as its save names it.
    void ResumeLast();
    // The mode's own save, as stored (a normal game when it names no valid one).
    PlayMode SavedMode(ModeKind kind) const;
    SaveKeys Keys() const { return SaveKeys::For(mode.kind); }
    // Whether a saved game of exactly this mode (the same day, the same level) waits.
    bool HasSave() const;
    // The running mode's save is given up (game over, restart); the other modes keep theirs.
    static void ClearSave();

    // Game starts. A fresh game of the current mode; a saved game, read back with its deal
    // count and streak (the board's reader comes in between and decides whether the save was
    // good).
    void NewGame();
    void ReadSaved();
    void Restored(bool restored);

    // Keeps the game on the board for its mode and goes over to `next`: its own saved game
    // when one waits, else a fresh one. Empty when it did, or why not (the tutorial, the
    // title, a game-over sequence still running, a piece held).
    std::string Start(const PlayMode& next);
    using engine::Component::Start;  // the lifecycle hook keeps its name beside it

    // Every value of a save beside the text, for one write with it.
    std::vector<engine::KeyValue> SavedModeValues() const;
    // The whole save of the game on the board: text, flag, tray colours, mode and the best,
    // under the keys of its mode.
    std::vector<engine::KeyValue> SavedGameValues() const;
    // The save of the game on the board with its mode and whatever the last move changed,
    // written in one transaction. Nothing of the game when it is not in play.
    void SaveNow();

    // The statistics as the player sees them: the stored ones and the game being played, its
    // best the crown's when the crown shows that mode.
    ModeStats Stats(ModeKind kind) const;
    // The running game is thrown away for a new one: it counts as played.
    void GiveUp();

    // The challenge's target was reached in this game.
    bool Passed() const { return passed_; }
    // Stars a score earns in this game: none outside a challenge.
    int Stars(int score) const;

  private:
    // The same with the deals given: a new game writes its 0 before the board holds it.
    std::vector<engine::KeyValue> SavedModeValues(int deals) const;
    void RequestSave();
    engine::Task SaveAtEndOfFrame();
    void GameEnded(int score);
    void CheckTarget(int score);
    void Hold(std::vector<engine::KeyValue> values);
    void MoveOldSave();
    void AcknowledgePass() const;
    // The score of a game in play that the statistics count; 0 when none is.
    int RunningScore() const;
    // The score of the game kept under this kind's keys, waiting to be restored; 0 when none.
    int KeptScore(ModeKind kind) const;

    void BeginRun();
    void ReadRun();

    int savedDeals_ = 0;
    std::optional<rules::Run> run_;
    std::vector<engine::KeyValue> held_;
    bool saveWanted_ = false;
    bool ended_ = false;
    bool passed_ = false;
};

}  // namespace tessel
