#include "game/flow/LostScript.h"

#include <string>

#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/board/Settings.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainState.h"

namespace tessel {

namespace {

void ShowZero(engine::UiText& label) {
    static const std::string zero(1, '0');  // a literal here trips a false GCC warning
    label.SetText(zero);
}

// The screen's parts may be left out of a scene that does not show them yet.
void Show(engine::Node* n, bool visible) {
    if (n)
        n->SetActive(visible);
}

void ScaleTo(engine::Node* n, engine::Vec3 scale) {
    if (n)
        n->localScale = scale;
}

}  // namespace

void LostScript::SetActive(bool isActive) {
    node().SetActive(isActive);
}

void LostScript::Preload() {
    SetActive(false);
    startScale = {0.1f, 1, 1};
}

void LostScript::Reset() {
    if (scoreText)
        ShowZero(*scoreText);
    SetActive(false);
    pressed = false;
    for (engine::Node* button : Buttons()) {
        ScaleTo(button, startScale);
        Show(button, false);
    }
    for (engine::Node* pane : {scorePane, bestPanel, cup})
        ScaleTo(pane, {0, 0, 0});
    Show(newObj, false);
    if (gamoverPanelRec)
        gamoverPanelRec->anchoredPosition = posNormal;
    Show(overBestObj, false);
}

void LostScript::GameOver(bool /*isGray*/) {
    Settings::SetContinue(0);
    if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->inGameScript)
        canvas->inGameScript->KeepBest();
    if (group)
        group->alpha = 0;
    SetActive(true);
    MainState::state = isAuto ? MainState::State::GameOver : MainState::State::Waiting;
}

void LostScript::TryAgainButton() {
    if (MainState::state != MainState::State::GameOver || pressed)
        return;
    pressed = true;
}

}  // namespace tessel
