/*
 * Turns a tap on the title into play: Update picks out the tap, StartPlayGame adds the click
 * sound, and Middle changes the game state and has the fader swap the panels.
 */
#include "game/flow/StartGameScript.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/board/MainState.h"
#include "game/flow/FaderControl.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/PauseScript.h"
#include "game/fx/MainAudio.h"

namespace tessel {

void StartGameScript::Update() {
    const engine::Input& in = engine().input;
    if (in.pressedThisFrame && MainState::state == MainState::State::Home &&
        !scene().IsPointerOverUi(in.pointer))
        StartPlayGame();
}

void StartGameScript::StartPlayGame() {
    if (MainAudio* audio = MainAudio::Main())
        audio->PlaySound(TypeAudio::SoundClick);
    Middle();
}

void StartGameScript::Middle() {
    // The state leaves Home before the fade begins, so Update ignores further taps while the title
    // panel is still fading.
    MainState::state = MainState::State::Ingame;
    MainCanvas& canvas = *MainCanvas::Main();
    // The canvas, its fader, its in-game panel and both groups must be set by now.
    canvas.faderScript->SwichPanel(*group, *canvas.inGameScript->group, {});
}

// The maker's page is the same link the pause menu opens.
void StartGameScript::MoreClick() {
    MainCanvas::Main()->pauseScript->MoreClick();
}

void StartGameScript::SetActive(bool isActive) {
    node().SetActive(isActive);
}

}  // namespace tessel
