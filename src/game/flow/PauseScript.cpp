#include "game/flow/PauseScript.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/Settings.h"
#include "game/flow/AdsController.h"
#include "game/flow/FaderControl.h"
#include "game/flow/GameMode.h"
#include "game/flow/GamePlay.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/QuitGame.h"
#include "game/fx/MainAudio.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"
#include "game/tray/ShowHelpCtr.h"

namespace tessel {

namespace {

void PlayClick() {
    if (MainAudio* audio = MainAudio::Main())
        audio->PlaySound(TypeAudio::SoundClick);
}

}  // namespace

void PauseScript::SetActive(bool isActive) {
    node().SetActive(isActive);
}

void PauseScript::Reset() {
    SetActive(false);
    // Hiding the menu ends its slide, and a new game ends any restart.
    running = false;
    restarting_ = false;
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

void PauseScript::PauseGame(bool click) {
    if (MainState::typePlay == MainState::TypePlay::Tutorial)
        return;
    if (MainState::state == MainState::State::Waiting || isFading || running)
        return;
    isFading = true;
    FaderControl& fader = *MainCanvas::Main()->faderScript;
    fader.FadeInPanelFix(*group, [this] { OffFading(); });
    MainState::state = MainState::State::Pause;
    if (click)
        PlayClick();
    IEMove = StartTask(MoveIn());
}

void PauseScript::UnPause() {
    if (isFading || running)
        return;
    MainState::state = MainState::State::Ingame;
    isFading = true;
    FaderControl& fader = *MainCanvas::Main()->faderScript;
    fader.FadeOutPanelFix(*group, 0.4f, [this] { OffFading(); });
    IEMove = StartTask(MoveOut());
}

void PauseScript::SetPanelPos(engine::Vec2 pos) {
    if (pausePanelRec)
        pausePanelRec->anchoredPosition = pos;
}

engine::Task PauseScript::MoveIn() {
    running = true;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine().time.deltaTime;
        SetPanelPos(posIn + (engine::Vec2{0, 0} - posIn) * acMoveIn.Evaluate(elapsed / duration));
        co_await engine::NextFrame();
    }
    SetPanelPos({0, 0});
    running = false;
}

// No final snap: the fade-out usually hides the menu first, which ends the slide.
engine::Task PauseScript::MoveOut() {
    running = true;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine().time.deltaTime;
        SetPanelPos(engine::Vec2{0, 0} +
                    (posOut - engine::Vec2{0, 0}) * acMoveOut.Evaluate(elapsed / duration));
        co_await engine::NextFrame();
    }
    running = false;
}

void PauseScript::Restart() {
    // A second tap before the cover is up would start a second new game on top of the first,
    // and the two deals would leave the first deal's blocks stranded in the tray.
    if (restarting_)
        return;
    restarting_ = true;
    if (AdsController* ads = AdsController::Instance())
        ads->ShowInterstitial();
    MainCanvas::Main()->faderScript->Fade([this] { MidleTryAgain(); });
}

void PauseScript::MidleTryAgain() {
    MainObjControl& objects = *MainObjControl::Instant();
    objects.gamePlay->ClearTable();
    MainCanvas& canvas = *MainCanvas::Main();
    canvas.faderScript->FadeInPanel(*canvas.inGameScript->group, {});
    // The interrupted game is given up.
    if (objects.gameMode)
        objects.gameMode->GiveUp();
    GameMode::ClearSave();
    canvas.Reset(true);
}

void PauseScript::Exit() {
    // The same way as closing the window: the scene hears "to the background" first, so the
    // running game and a new best are kept.
    QuitGame(*this);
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
