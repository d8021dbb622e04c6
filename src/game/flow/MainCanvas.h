#pragma once

#include "engine/Component.h"
#include "engine/Task.h"

namespace tessel {

class InGameScript;
class LostScript;
class PauseScript;
class SettingsScript;
class FaderControl;
class StartGameScript;
class Exit;
class Notice;
class SelectLevelScript;
class StatsScript;
class TodayScript;
class NameScript;

// Registry of the screens; decides tutorial or normal play and starts every game.
class MainCanvas : public engine::Component {
  public:
    static inline MainCanvas* mainCanvas = nullptr;
    static MainCanvas* Main() { return mainCanvas; }

    InGameScript* inGameScript = nullptr;
    LostScript* lostScript = nullptr;
    PauseScript* pauseScript = nullptr;
    SettingsScript* settingsScript = nullptr;
    FaderControl* faderScript = nullptr;
    StartGameScript* startGameScript = nullptr;
    Exit* exitScript = nullptr;
    Notice* notice = nullptr;                  // short lines for the player, above every panel
    SelectLevelScript* levelScript = nullptr;  // the challenge list
    StatsScript* statsScript = nullptr;
    TodayScript* todayScript = nullptr;  // the day's board
    NameScript* nameScript = nullptr;    // the leaderboard's name

    ~MainCanvas() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void Preload();
    void CheckPreloadTutorial();
    void Reset(bool isIngame);
    void EffectGrid();
    engine::Task loadPattemDelay();
};

}  // namespace tessel
