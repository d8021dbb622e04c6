#include "game/flow/ListenBackButton.h"

#include "engine/Engine.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainState.h"
#include "game/flow/PauseScript.h"
#include "game/flow/QuitGame.h"
#include "game/flow/SettingsScript.h"

namespace tessel {

void ListenBackButton::Update() {
    const double now = engine().time.time;
    if (!engine().input.backPressed || now - time <= kGuard)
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
        case MainState::State::Waiting:
        case MainState::State::Exit:
            break;
    }
    // A press with nothing to do still restarts the guard.
    time = now;
}

void ListenBackButton::HomeBack() {
    QuitGame(*this);
}

void ListenBackButton::IngameBack() {
    MainCanvas::Main()->pauseScript->PauseGame();
}

void ListenBackButton::GameOverBack() {
    MainCanvas::Main()->lostScript->TryAgainButton();
}

void ListenBackButton::PauseBack() {
    // The settings panel sits over the menu: back closes it first.
    if (SettingsScript* settings = MainCanvas::Main()->settingsScript;
        settings && settings->IsOpen()) {
        settings->Close();
        return;
    }
    MainCanvas::Main()->pauseScript->UnPause();
}

}  // namespace tessel
