#include "game/flow/MainCanvas.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/Settings.h"
#include "game/flow/AdsController.h"
#include "game/flow/FaderControl.h"
#include "game/flow/GameMode.h"
#include "game/flow/GamePlay.h"
#include "game/flow/InGameScript.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/PauseScript.h"
#include "game/flow/Tutorial.h"
#include "game/fx/CameraScript.h"
#include "game/fx/Notice.h"
#include "game/tray/NextViewerControl.h"

namespace tessel {

MainCanvas::~MainCanvas() {
    if (mainCanvas == this)
        mainCanvas = nullptr;
}

void MainCanvas::Awake() {
    mainCanvas = this;
}

void MainCanvas::Start() {
    Preload();
    if (GameMode* gameMode = MainObjControl::Instant()->gameMode;
        gameMode && MainState::typePlay == MainState::TypePlay::Normal)
        gameMode->ResumeLast();
    Reset(false);
}

// What the store has to tell the player (restored, cannot be saved), one line at a time.
void MainCanvas::Update() {
    if (!notice || !notice->Current().empty())
        return;
    const std::string line = engine().store().TakeNotice();
    if (!line.empty())
        notice->Show(line);
}

void MainCanvas::Preload() {
    MainState::state = MainState::State::Ingame;
    CheckPreloadTutorial();
    MainObjControl& objects = *MainObjControl::Instant();
    objects.Preload();
    if (MainState::typePlay == MainState::TypePlay::Tutorial)
        objects.tutorial->Show();
    inGameScript->SetActive(false);
    lostScript->Preload();
    pauseScript->PreLoad();
}

void MainCanvas::CheckPreloadTutorial() {
    if (Settings::GetTimePlay() != 0) {
        MainState::typePlay = MainState::TypePlay::Normal;
    } else {
        MainState::typePlay = MainState::TypePlay::Tutorial;
        // Stored at once: the tutorial is offered on the very first start only.
        Settings::SetTimePlay(1);
    }
}

void MainCanvas::Reset(bool isIngame) {
    if (isIngame) {
        if (Tutorial* tutorial = MainObjControl::Instant()->tutorial)
            tutorial->Leave();
        MainState::state = MainState::State::Ingame;
        faderScript->StartTask(faderScript->StartFadeInPanel(inGameScript->group, {}));
    } else {
        inGameScript->group->alpha = 1;
        inGameScript->SetActive(true);
    }
    inGameScript->Reset();
    lostScript->Reset();
    pauseScript->Reset();
    faderScript->SetActive(false);
    EffectGrid();
    AdsController::Instance()->ShowBanner();
}

void MainCanvas::EffectGrid() {
    MainObjControl& objects = *MainObjControl::Instant();
    if (MainState::typePlay == MainState::TypePlay::Tutorial) {
        objects.camScript->StartNoAnim();
        return;
    }
    GameMode* gameMode = objects.gameMode;
    if (gameMode ? gameMode->HasSave() : Settings::GetContinue() != 0) {
        objects.camScript->StartNoAnim();
        // The reader clears the save and the game on the board is saved again at once, in one
        // write: an app ended right after the restore still finds its game.
        Settings::Batch batch;
        if (gameMode)
            gameMode->ReadSaved();
        // A damaged save is dropped by the board; the game then starts like a fresh one.
        const bool restored = gameMode ? objects.gamePlay->LoadDataSave(gameMode->Keys())
                                       : objects.gamePlay->LoadDataSave();
        if (gameMode)
            gameMode->Restored(restored);
        if (restored)
            return;
        objects.gamePlay->NewGame();
        StartTask(loadPattemDelay());
        return;
    }
    if (gameMode)
        gameMode->NewGame();
    objects.gamePlay->NewGame();
    objects.camScript->StartAnim();
    StartTask(loadPattemDelay());
}

engine::Task MainCanvas::loadPattemDelay() {
    co_await engine::Wait(0.7);
    MainObjControl::Instant()->nextViewerCtr->GetNewPattems();
}

}  // namespace tessel
