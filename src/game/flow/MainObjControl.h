#pragma once

#include "engine/Component.h"

namespace tessel {

class ColorControl;
class EffectCtr;
class PattemCreater;
class NextViewerControl;
class Grid;
class PlaneView;
class GroundView;
class CameraScript;
class ScoreCtr;
class ShowHelpCtr;
class ScreenCtr;
class Tutorial;
class GameMode;
class GamePlay;

// Registry of the gameplay components of the main scene.
class MainObjControl : public engine::Component {
  public:
    static inline MainObjControl* main = nullptr;
    static MainObjControl* Instant() { return main; }

    ColorControl* colorControl = nullptr;
    EffectCtr* effectCtr = nullptr;
    PattemCreater* pattemCreater = nullptr;
    NextViewerControl* nextViewerCtr = nullptr;
    Grid* grid = nullptr;
    PlaneView* planeViewCrt = nullptr;
    GroundView* groundView = nullptr;
    CameraScript* camScript = nullptr;
    ScoreCtr* scoreCtr = nullptr;
    ShowHelpCtr* helpCtr = nullptr;
    ScreenCtr* screenCtr = nullptr;
    Tutorial* tutorial = nullptr;
    GameMode* gameMode = nullptr;  // mode, seeded deals, statistics, per-move save
    GamePlay* gamePlay = nullptr;  // every drop's effects, the save and restore of the game

    ~MainObjControl() override;
    // Frame rate 60, time scale 1, camera fitted to the board, then registers itself.
    void Awake() override;
    // Hands the board, the block pool and the tray the parts they work with.
    void Connect();
    // One-time build: board, tray, particle pool, tutorial, score pop-ups.
    void Preload();
};

}  // namespace tessel
