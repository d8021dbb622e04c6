/*
 * Edits a name in typed_: Open loads the leaderboard's current one, Update passes the typed keys
 * to Edit while the box is active, and Confirm offers the result to the leaderboard. The box's
 * active state is the only open flag, so without a box no typing is taken.
 */
#include "game/flow/NameScript.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiText.h"
#include "game/flow/Leaderboard.h"
#include "game/flow/PlayerName.h"

namespace tessel {

void NameScript::Start() {
    if (box)
        box->SetActive(false);
}

void NameScript::Update() {
    if (IsOpen() && !engine().input.typed.empty())
        Edit(engine().input.typed);
}

void NameScript::Open() {
    const Leaderboard* board = Leaderboard::Main();
    typed_ = board ? board->Name() : std::string();
    if (hintText)
        hintText->SetText(hint);
    ShowField();
    if (box)
        box->SetActive(true);
}

void NameScript::Close() {
    if (box)
        box->SetActive(false);
}

bool NameScript::IsOpen() const {
    return box && box->activeSelf();
}

void NameScript::Confirm() {
    Leaderboard* board = Leaderboard::Main();
    // On a refusal, or with no leaderboard, the panel stays open and typed_ is kept for
    // correction.
    if (board && board->SetName(typed_)) {
        Close();
        return;
    }
    if (hintText)
        hintText->SetText(invalidHint);
}

// Keys the name cannot hold are left out; the field stops at the longest name.
void NameScript::Edit(const std::string& keys) {
    for (char c : keys) {
        if (c == '\b') {
            if (!typed_.empty())
                typed_.pop_back();
        } else if (c == '\n') {
            Confirm();
            // An accepted name has closed the panel, so keys after the newline are dropped; after
            // a refusal they are still applied.
            if (!IsOpen())
                return;
        } else if (IsNameChar(c) && typed_.size() < kNameMaxLength) {
            typed_ += c;
        }
    }
    ShowField();
}

void NameScript::ShowField() {
    // The caret is added to the shown text only and never becomes part of the name.
    if (fieldText)
        fieldText->SetText(typed_ + caret);
}

}  // namespace tessel
