/*
 * Compares the mode and the passed flag with the pair last written each frame, and takes new text
 * from ModeLine() on a difference.
 */
#include "game/flow/ModeLabel.h"

#include "engine/UiText.h"
#include "game/flow/GameMode.h"
#include "game/flow/ModeMenu.h"

namespace tessel {

// Written again only when the mode changes.
void ModeLabel::Update() {
    const GameMode* gameMode = GameMode::Main();
    // Without written_, a mode equal to the initial shown_ would never be written.
    if (!text || !gameMode ||
        (written_ && gameMode->mode == shown_ && gameMode->Passed() == passedShown_))
        return;
    shown_ = gameMode->mode;
    passedShown_ = gameMode->Passed();
    written_ = true;
    text->SetText(ModeLine());
}

}  // namespace tessel
