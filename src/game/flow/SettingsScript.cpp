/*
 * Each tap handler writes its new value to Settings and then calls Apply, which reads the stored
 * values back, hands them to the scene's components and redraws the labels. Start runs the same
 * Apply, so stored choices take effect before the panel is first opened. The name is not kept
 * here: it is read from the leaderboard, and Update watches it for changes while the panel is
 * open.
 */
#include "game/flow/SettingsScript.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiText.h"
#include "game/board/CubeUnit.h"
#include "game/board/Settings.h"
#include "game/flow/Leaderboard.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/NameScript.h"
#include "game/fx/CameraScript.h"
#include "game/fx/OnChangeScale.h"
#include "game/fx/ScaleInOut.h"
#include "game/fx/ScoreCtr.h"
#include "game/tray/PlaneView.h"

namespace tessel {

void SettingsScript::Start() {
    Apply();
    if (box)
        box->SetActive(false);
}

void SettingsScript::Open() {
    // The labels are filled before the box appears, so it never opens on old values.
    ShowValues();
    if (box)
        box->SetActive(true);
}

void SettingsScript::Close() {
    if (box)
        box->SetActive(false);
}

bool SettingsScript::IsOpen() const {
    return box && box->activeSelf();
}

void SettingsScript::ToggleGlyphs() {
    Settings::SetGlyphs(!Settings::GetGlyphs());
    Apply();
}

void SettingsScript::NextLift() {
    // Steps round the three lifts: 0 to 1, 1 to 2, and 2 back to 0.
    Settings::SetLiftStep((Settings::GetLiftStep() + 1) % 3);
    Apply();
}

void SettingsScript::ToggleReducedMotion() {
    Settings::SetReducedMotion(!Settings::GetReducedMotion());
    Apply();
}

void SettingsScript::ChangeName() {
    if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->nameScript)
        canvas->nameScript->Open();
}

// The name panel lies over this one: its pill shows the name once it is kept.
void SettingsScript::Update() {
    const Leaderboard* board = Leaderboard::Main();
    // Comparing with the name last shown keeps the labels from being rebuilt on every frame.
    if (IsOpen() && board && board->Name() != nameShown_)
        ShowValues();
}

void SettingsScript::Apply() {
    const bool glyphs = Settings::GetGlyphs();
    const bool reduced = Settings::GetReducedMotion();
    // One pass over the scene's components serves both settings; a component takes the first
    // branch whose type it matches.
    for (engine::Component* c : node().scene().components()) {
        if (auto* cube = dynamic_cast<CubeUnit*>(c))
            cube->ShowGlyph(glyphs);
        else if (auto* cam = dynamic_cast<CameraScript*>(c))
            cam->reducedMotion = reduced;
        else if (auto* pulse = dynamic_cast<OnChangeScale*>(c))
            pulse->reducedMotion = reduced;
        else if (auto* beat = dynamic_cast<ScaleInOut*>(c))
            beat->reducedMotion = reduced;
        else if (auto* score = dynamic_cast<ScoreCtr*>(c))
            score->reducedMotion = reduced;
    }
    // The lift is taken at each pick-up, so a piece in the hand keeps its height.
    if (MainObjControl* obj = MainObjControl::Instant(); obj && obj->planeViewCrt)
        obj->planeViewCrt->nextLiftStep = Settings::GetLiftStep();
    ShowValues();
}

void SettingsScript::ShowValues() {
    auto onOff = [this](bool on) { return on ? onText : offText; };
    if (glyphsText)
        glyphsText->SetText(glyphsLabel + ": " + onOff(Settings::GetGlyphs()));
    // The stored step indexes liftNames directly, so it must stay within 0 to 2.
    if (liftText)
        liftText->SetText(liftLabel + ": " +
                          liftNames[static_cast<std::size_t>(Settings::GetLiftStep())]);
    if (motionText)
        motionText->SetText(motionLabel + ": " + onOff(Settings::GetReducedMotion()));
    const Leaderboard* board = Leaderboard::Main();
    // Recorded even without a nameText, or Update would see a difference on every frame. With no
    // leaderboard it is empty and the label shows noNameText.
    nameShown_ = board ? board->Name() : std::string();
    if (nameText)
        nameText->SetText(nameLabel + ": " + (nameShown_.empty() ? noNameText : nameShown_));
}

}  // namespace tessel
