#include "game/flow/MainObjControl.h"

#include "engine/Engine.h"
#include "game/board/Grid.h"
#include "game/board/Settings.h"
#include "game/flow/Tutorial.h"
#include "game/fx/EffectCtr.h"
#include "game/fx/ScoreCtr.h"
#include "game/fx/ScreenCtr.h"
#include "game/tray/NextViewerControl.h"

namespace tessel {

MainObjControl::~MainObjControl() {
    if (main == this)
        main = nullptr;
}

void MainObjControl::Awake() {
    // Settings are read from here on; give them the store first.
    Settings::Use(engine().store());
    engine().time.targetFrameRate = 60;
    engine().time.timeScale = 1;
    screenCtr->Fix(grid->numberRow, grid->numberCol);
    main = this;
}

void MainObjControl::Preload() {
    grid->Preload();
    nextViewerCtr->Preload();
    effectCtr->CreateFirst();
    tutorial->Preload();
    scoreCtr->Preload();
}

}  // namespace tessel
