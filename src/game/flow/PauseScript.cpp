#include "game/flow/PauseScript.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiImage.h"
#include "game/board/Settings.h"
#include "game/flow/MainAudio.h"
#include "game/flow/MainState.h"

namespace tessel {

void PauseScript::SetActive(bool isActive) {
    node().SetActive(isActive);
}

void PauseScript::ShowSoundIcons(bool on) {
    if (soundIgame1)
        soundIgame1->sprite = on ? soundOn1 : soundOff1;
    if (soundIgame2)
        soundIgame2->sprite = on ? soundOn2 : soundOff2;
}

void PauseScript::CheckSound() {
    const bool on = Settings::GetSound() != 0;
    ShowSoundIcons(on);
    if (MainAudio* audio = MainAudio::Main()) {
        if (on)
            audio->SoundOn();
        else
            audio->SoundOff();
    }
}

void PauseScript::PauseGame() {
    if (MainState::typePlay == MainState::TypePlay::Tutorial)
        return;
    if (MainState::state == MainState::State::Waiting || isFading || running)
        return;
    SetActive(true);
    MainState::state = MainState::State::Pause;
    if (MainAudio* audio = MainAudio::Main())
        audio->PlaySound(TypeAudio::SoundClick);
}

void PauseScript::UnPause() {
    if (isFading || running)
        return;
    MainState::state = MainState::State::Ingame;
    SetActive(false);
}

void PauseScript::SoundClick() {
    const bool turnOn = Settings::GetSound() != 1;
    ShowSoundIcons(turnOn);
    Settings::SetSound(turnOn ? 1 : 0);
    if (MainAudio* audio = MainAudio::Main()) {
        if (turnOn)
            audio->SoundOn();
        else
            audio->SoundOff();
        // After the switch, so it is heard only when the sound came on.
        audio->PlaySound(TypeAudio::SoundClick);
    }
}

void PauseScript::RateClick() {
    if (!storeLink.empty())
        engine().OpenURL(storeLink);
}

void PauseScript::MoreClick() {
    if (!developerLink.empty())
        engine().OpenURL(developerLink);
}

void PauseScript::OffFading() {
    running = false;
    isFading = false;
}

}  // namespace tessel
