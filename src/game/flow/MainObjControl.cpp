/*
 * Wires the scene's gameplay parts together in two phases. Awake sets up settings and timing,
 * links the parts by raw pointers and publishes the instance; Preload later builds their contents
 * when MainCanvas starts, and relies on those links.
 */
#include "game/flow/MainObjControl.h"

#include "engine/Engine.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/board/Settings.h"
#include "game/flow/GamePlay.h"
#include "game/flow/Tutorial.h"
#include "game/fx/EffectCtr.h"
#include "game/fx/ScoreCtr.h"
#include "game/fx/ScreenCtr.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"

namespace tessel {

MainObjControl::~MainObjControl() {
    // A newer instance may have registered since; its pointer must survive this one's end.
    if (main == this)
        main = nullptr;
}

void MainObjControl::Awake() {
    // Settings are read from here on; give them the store first.
    Settings::Use(engine().store());
    engine().time.targetFrameRate = 60;
    engine().time.timeScale = 1;
    screenCtr->Fix(grid->numberRow, grid->numberCol);
    Connect();
    // Set last, so Instant() gives null until the links above are in place.
    main = this;
}

void MainObjControl::Connect() {
    grid->pattemCreater = pattemCreater;
    grid->colorCtr = colorControl;
    grid->scoreCtr = scoreCtr;
    // The address of gamePlay's own board, not a copy: it must stay valid while the grid holds it.
    grid->played = gamePlay != nullptr ? &gamePlay->game().board : nullptr;
    pattemCreater->colorControl = colorControl;
    pattemCreater->effectCtr = effectCtr;
    nextViewerCtr->grid = grid;
    nextViewerCtr->pattemCreater = pattemCreater;
    nextViewerCtr->helpCtr = helpCtr;
    nextViewerCtr->host = gamePlay;
    for (NextViewer* slot : nextViewerCtr->listView) {
        slot->grid = grid;
        slot->pattemCreater = pattemCreater;
        slot->planeView = planeViewCrt;
        slot->host = gamePlay;
    }
    // The plane view is optional; without one the slots above hold null.
    if (planeViewCrt != nullptr) {
        planeViewCrt->grid = grid;
        planeViewCrt->groundView = groundView;
        planeViewCrt->nextViewerCtr = nextViewerCtr;
        planeViewCrt->pattemCreater = pattemCreater;
        planeViewCrt->helpCtr = helpCtr;
        planeViewCrt->host = gamePlay;
    }
}

void MainObjControl::Preload() {
    grid->Preload();
    nextViewerCtr->Preload();
    effectCtr->CreateFirst();
    // Runs in normal play too; MainCanvas shows the tutorial afterwards, only when the play type
    // asks for it.
    tutorial->Preload();
    scoreCtr->Preload();
}

}  // namespace tessel
