/*
 * Turns a back press into at most one action: Update drops presses that come too soon, lets
 * ClosePanel deal with an open panel, and otherwise acts by MainState::state. The guard runs on
 * game time and is shared by panels and screens, so one quick double press cannot close a panel
 * and also leave the screen under it. The actions for play, pause and game over need a main canvas
 * with its scripts set.
 */
#include "game/flow/ListenBackButton.h"

#include "engine/Engine.h"
#include "game/board/MainState.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/NameScript.h"
#include "game/flow/PauseScript.h"
#include "game/flow/QuitGame.h"
#include "game/flow/SelectLevelScript.h"
#include "game/flow/SettingsScript.h"
#include "game/flow/StatsScript.h"
#include "game/flow/TodayScript.h"

namespace tessel {

void ListenBackButton::Update() {
    const double now = engine().time.time;
    const engine::Input& input = engine().input;
    // A press already taken elsewhere does nothing here but restart the guard: taken at 10.0, it
    // makes a press at 10.15 ignored and one at 10.25 count.
    if (input.backTaken) {
        time = now;
        return;
    }
    if (!input.backPressed || now - time <= kGuard)
        return;
    // Every press past the guard restarts it, also one with nothing to do.
    time = now;
    if (ClosePanel())
        return;
    switch (MainState::state) {
        case MainState::State::Home:
            HomeBack();
            break;
        case MainState::State::Ingame:
            IngameBack();
            break;
        case MainState::State::GameOver:
            GameOverBack();
            break;
        case MainState::State::Pause:
            PauseBack();
            break;
        // LostScript holds the state at Waiting during its closing sequence, so a press then
        // cannot skip it.
        case MainState::State::Waiting:
        case MainState::State::Exit:
            break;
    }
}

bool ListenBackButton::ClosePanel() {
    MainCanvas* canvas = MainCanvas::Main();
    if (!canvas)
        return false;
    // The name panel lies over every other one, the day's board over the game-over screen.
    if (NameScript* name = canvas->nameScript; name && name->IsOpen()) {
        name->Close();
        return true;
    }
    if (TodayScript* today = canvas->todayScript; today && today->IsOpen()) {
        today->Close();
        return true;
    }
    if (SelectLevelScript* levels = canvas->levelScript; levels && levels->IsOpen()) {
        levels->ReSet();
        return true;
    }
    if (StatsScript* stats = canvas->statsScript; stats && stats->IsOpen()) {
        stats->Close();
        return true;
    }
    if (SettingsScript* settings = canvas->settingsScript; settings && settings->IsOpen()) {
        settings->Close();
        return true;
    }
    return false;
}

void ListenBackButton::HomeBack() {
    QuitGame(*this);
}

void ListenBackButton::IngameBack() {
    MainCanvas::Main()->pauseScript->PauseGame();
}

void ListenBackButton::GameOverBack() {
    // TryAgainButton checks for itself whether the screen takes taps, so a second press while it
    // is leaving has no effect.
    MainCanvas::Main()->lostScript->TryAgainButton();
}

void ListenBackButton::PauseBack() {
    MainCanvas::Main()->pauseScript->UnPause();
}

}  // namespace tessel
