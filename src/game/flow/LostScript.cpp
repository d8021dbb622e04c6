/*
 * Runs the end of a game: drops its save, fixes the final score, and leads through timed
 * coroutines from the finished board to the result panel and, on try again, back out of it.
 * GameOver starts WaitSwitch, which sets MoveIn and WaitState going side by side; WaitState starts
 * the count-up. AnimOut undoes this and ends in Next. MainState::state and pressed together decide
 * whether taps count. The score is read once in GameOver, and the result look, the count-up and
 * the best label all work from that one value.
 */
#include "game/flow/LostScript.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/Settings.h"
#include "game/flow/AdsController.h"
#include "game/flow/FaderControl.h"
#include "game/flow/GameMode.h"
#include "game/flow/GamePlay.h"
#include "game/flow/InGameScript.h"
#include "game/flow/Leaderboard.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/PauseScript.h"
#include "game/flow/TodayScript.h"
#include "game/fx/CameraScript.h"
#include "game/fx/EffectControl.h"
#include "game/fx/MainAudio.h"
#include "game/fx/ShowNumber.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"
#include "game/tray/ShowHelpCtr.h"

namespace tessel {

namespace {

// The screen's parts may be left out of a scene that does not show them.
void Show(engine::Node* n, bool visible) {
    if (n)
        n->SetActive(visible);
}

void ScaleTo(engine::Node* n, engine::Vec3 scale) {
    if (n)
        n->localScale = scale;
}

void Play(TypeAudio sound) {
    if (MainAudio* audio = MainAudio::Main())
        audio->PlaySound(sound);
}

void Stop(TypeAudio sound) {
    if (MainAudio* audio = MainAudio::Main())
        audio->StopSound(sound);
}

// Ends a sound when it leaves scope: a count-up stopped or hidden halfway stops its loop too.
struct StopOnExit {
    TypeAudio sound;
    explicit StopOnExit(TypeAudio s) : sound(s) {}
    // A copy would stop the loop when it went out of scope while the count-up was still going.
    StopOnExit(const StopOnExit&) = delete;
    StopOnExit& operator=(const StopOnExit&) = delete;
    ~StopOnExit() { Stop(sound); }
};

constexpr engine::Vec3 kGone{0, 0, 0};
constexpr engine::Vec3 kPaneScale{0.5f, 0.5f, 0.5f};
constexpr engine::Vec3 kFull{1, 1, 1};
// AnimOut waits the same 0.3 s after its last button before the panel moves, so a longer shrink
// would still be running by then.
constexpr float kShrinkSeconds = 0.3f;

}  // namespace

void LostScript::SetActive(bool isActive) {
    node().SetActive(isActive);
}

void LostScript::Preload() {
    SetActive(false);
    startScale = {0.1f, 1, 1};
    // The sound button's icon is the pause menu's icon 1: one switch, both icons in step.
    if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->pauseScript && soundIcon)
        canvas->pauseScript->soundIgame1 = soundIcon;
}

void LostScript::Reset() {
    // Only the label goes to 0; the score field keeps its value until GameOver reads the next one.
    SetScore(0);
    SetActive(false);
    pressed = false;
    for (engine::Node* button : Buttons()) {
        ScaleTo(button, startScale);
        Show(button, false);
    }
    // Scaled to nothing but not switched off: scorePane and bestPanel come back through Grow,
    // which never activates a node, so hiding them here would keep them out of sight.
    for (engine::Node* pane : {scorePane, bestPanel, cup})
        ScaleTo(pane, kGone);
    Show(newObj, false);
    if (gamoverPanelRec)
        gamoverPanelRec->anchoredPosition = posNormal;
    Show(overBestObj, false);
    ShowResultLook(false);
    passed = false;
    stars = 0;
    daily = false;
    if (leaderText)
        leaderText->SetText({});
}

void LostScript::GameOver(bool /*isGray*/) {
    GameMode::ClearSave();
    // A copy of the store for recovery, taken once this frame's writes are in.
    Settings::KeepCopy();
    MainCanvas* canvas = MainCanvas::Main();
    if (canvas && canvas->inGameScript)
        canvas->inGameScript->KeepBest();
    // The panel is active but transparent during the 4.6 s that WaitSwitch takes before it asks
    // the fader to switch panels.
    if (group)
        group->alpha = 0;
    SetActive(true);
    // With isAuto taps count at once; otherwise Waiting refuses them until WaitState has brought
    // up the last button.
    MainState::state = isAuto ? MainState::State::GameOver : MainState::State::Waiting;
    // scoreInt is the true total even while the in-game label is still counting. ShowResult judges
    // this value, so it must be read first.
    score = canvas && canvas->inGameScript ? canvas->inGameScript->scoreInt : 0;
    ShowResult();
    SendRun();
    StartTask(WaitSwitch());
}

void LostScript::ShowResultLook(bool challenge) {
    for (engine::Node* n : resultObjs)
        Show(n, challenge);
    for (engine::Node* n : plainObjs)
        Show(n, !challenge);
}

// A challenge says whether it was passed and lights the stars its final score earned.
void LostScript::ShowResult() {
    const GameMode* gameMode = GameMode::Main();
    const bool challenge = gameMode && gameMode->mode.kind == ModeKind::Challenge;
    // challenge is true only when gameMode exists, so the uses of gameMode from here on need no
    // check of their own. Reaching the target exactly passes: 500 points against a target of 500.
    passed = challenge && score >= gameMode->mode.target;
    stars = challenge ? gameMode->Stars(score) : 0;
    ShowResultLook(challenge);
    if (!challenge)
        return;
    if (resultText)
        resultText->SetText("Level " + std::to_string(gameMode->mode.level) +
                            (passed ? " passed" : " not passed"));
    // Stars fill from the first place: with 2 earned, places 0 and 1 show and place 2 is hidden.
    for (int i = 0; i < 3; ++i)
        Show(starLit[static_cast<std::size_t>(i)], i < stars);
}

void LostScript::SendRun() {
    const GameMode* gameMode = GameMode::Main();
    // Set before the conditions for sending, because Update, WaitState and OpenToday need it even
    // when no run goes out.
    daily = gameMode && gameMode->mode.kind == ModeKind::Daily;
    Leaderboard* board = Leaderboard::Main();
    if (gameMode && board && gameMode->mode.Seeded() &&
        MainState::typePlay == MainState::TypePlay::Normal)
        board->GameEnded();
}

void LostScript::Update() {
    const Leaderboard* board = Leaderboard::Main();
    if (!leaderText || !board || !daily)
        return;
    // The answer may come while the screen is up: the line follows it.
    if (const std::string& line = board->Line(); line != leaderText->text())
        leaderText->SetText(line);
}

engine::Node* LostScript::LeaderNode() const {
    return leaderText ? &leaderText->node() : nullptr;
}

bool LostScript::DailyOnly(const engine::Node* n) const {
    // The null check matters: with no leaderText in the scene LeaderNode is null, and a null n
    // would match it and pass for a daily-only node.
    return n && (n == todayButton || n == LeaderNode());
}

std::string LostScript::LeaderLineShown() const {
    const engine::Node* n = LeaderNode();
    return n && n->activeInHierarchy() ? std::string(leaderText->text()) : std::string();
}

void LostScript::OpenToday() {
    const GameMode* gameMode = GameMode::Main();
    MainCanvas* canvas = MainCanvas::Main();
    // pressed is left alone, so try again still answers after the day's board was opened.
    if (TakesTaps() && daily && gameMode && canvas && canvas->todayScript)
        canvas->todayScript->Open(gameMode->mode.date);
}

// Counted from the game over: losing sound and gray board at 1.0 s, advert at 3.5 s, camera out at
// 4.0 s, result panel at 4.6 s.
engine::Task LostScript::WaitSwitch() {
    co_await engine::Wait(1.0);
    Play(TypeAudio::SoundLose);
    MainObjControl* objects = MainObjControl::Instant();
    if (objects && objects->grid)
        objects->grid->GrayScaleMap(true);
    co_await engine::Wait(2.5);
    if (AdsController* ads = AdsController::Instance())
        ads->ShowInterstitial();
    co_await engine::Wait(0.5);
    if (objects && objects->camScript)
        objects->camScript->MoveOut();
    co_await engine::Wait(0.6);
    // Written before WaitState grows bestPanel, so the label is right when it first appears.
    SetBestScore();
    StartTask(WaitState());
    StartTask(MoveIn());
    MainCanvas* canvas = MainCanvas::Main();
    if (canvas && canvas->faderScript && canvas->inGameScript)
        canvas->faderScript->StartTask(
            canvas->faderScript->StartSwichPanelFix(canvas->inGameScript->group, group, {}));
}

engine::Task LostScript::MoveIn() {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine().time.deltaTime;
        if (gamoverPanelRec)
            gamoverPanelRec->anchoredPosition =
                posUp + (posNormal - posUp) * acMoveIn.Evaluate(elapsed / duration);
        co_await engine::NextFrame();
    }
    // The last step can run past the end: 0.49 s plus a 0.02 s frame over a duration of 0.5
    // evaluates the curve at 1.02. This puts the panel exactly at rest, also when a duration of 0
    // skips the loop.
    if (gamoverPanelRec)
        gamoverPanelRec->anchoredPosition = posNormal;
}

engine::Task LostScript::WaitState() {
    co_await engine::Wait(0.25);
    Grow(scorePane, kPaneScale, 0.45f);
    co_await engine::Wait(0.1);
    // The count starts 0.1 s into the pane's 0.45 s growth, so the digits already turn while it
    // opens.
    StartTask(ScoreUpAnim());
    co_await engine::Wait(0.2);
    Grow(bestPanel, kPaneScale, 0.3f);
    Pop(cup, kFull, {1.7f, 1.7f, 1.7f}, 0.5f);
    co_await engine::Wait(0.2);
    for (engine::Node* button : {playButton, moreButton, rateButton, soundButton}) {
        // soundButton's turn stands for the whole group from LastOfRow, which pops together;
        // daily-only nodes are left out after other games.
        if (button == soundButton) {
            for (engine::Node* last : LastOfRow())
                if (!DailyOnly(last) || daily)
                    Pop(last, kFull, {1.3f, 1.3f, 1.3f}, 0.3f);
        } else {
            Pop(button, kFull, {1.3f, 1.3f, 1.3f}, 0.3f);
        }
        co_await engine::Wait(0.05);
    }
    // Reached about 0.95 s in, while the last pops and a longer count-up are still running.
    MainState::state = MainState::State::GameOver;
}

// Aims at roughly 30 steps of 0.05 s. A score of 300 gives 10, lowered to 9, so 34 steps or 1.7 s;
// a score of 60 gives 2, raised to 3, so 20 steps or 1 s.
int LostScript::CountUpStep(int finalScore) {
    const int step = std::max(finalScore / 30, 3);
    // Round steps would show round numbers only; one less keeps the digits turning.
    if (step == 5 || step == 10 || step == 15)
        return step - 1;
    return step;
}

engine::Task LostScript::ScoreUpAnim() {
    int shownValue = 0;
    const int step = CountUpStep(score);
    Play(TypeAudio::SoundScore);
    const StopOnExit loop{TypeAudio::SoundScore};
    while (shownValue < score) {
        co_await engine::Wait(0.05);
        shownValue = std::min(score, shownValue + step);
        SetScore(shownValue);
    }
    // The guard alone would let the loop play on through the pause and into the over-best sound,
    // since it acts only when the coroutine ends.
    Stop(TypeAudio::SoundScore);
    SetScore(score);
    co_await engine::Wait(0.15);
    MainCanvas* canvas = MainCanvas::Main();
    if (canvas && canvas->inGameScript && canvas->inGameScript->isOverBest) {
        Show(overBestObj, true);
        Play(TypeAudio::SoundOverBest);
    }
}

void LostScript::AnimScore() {
    StartTask(ScoreUpAnim());
}

void LostScript::SetScore(int value) {
    ShowNumber(scoreText, value);
}

void LostScript::SetBestScore() {
    const MainCanvas* canvas = MainCanvas::Main();
    const int best = canvas && canvas->inGameScript ? canvas->inGameScript->bestInt : 0;
    // bestInt is the best as displayed and can trail the final score: with 1200 scored and 1150
    // displayed, 1200 is shown.
    ShowNumber(bestText, std::max(score, best));
}

bool LostScript::NewBestShown() const {
    // overBestObj keeps its own active flag when the whole screen is hidden, so the screen's flag
    // is checked too.
    return overBestObj && overBestObj->activeSelf() && node().activeSelf();
}

bool LostScript::TakesTaps() const {
    return MainState::state == MainState::State::GameOver && !pressed;
}

void LostScript::TryAgainButton() {
    if (!TakesTaps())
        return;
    // The state stays GameOver while AnimOut runs, so this flag is what stops a second tap from
    // starting it again. Reset clears it.
    pressed = true;
    StartTask(AnimOut());
}

engine::Task LostScript::AnimOut() {
    if (MainObjControl* objects = MainObjControl::Instant(); objects && objects->gamePlay)
        objects->gamePlay->ClearTable();
    for (engine::Node* last : LastOfRow())
        Shrink(last);
    co_await engine::Wait(0.05);
    Shrink(rateButton);
    co_await engine::Wait(0.05);
    Shrink(moreButton);
    co_await engine::Wait(0.05);
    Shrink(playButton);
    co_await engine::Wait(0.3);
    StartTask(MoveOut());
    co_await engine::Wait(0.1);
    Shrink(cup);
    co_await engine::Wait(0.05);
    Shrink(bestPanel);
    co_await engine::Wait(0.05);
    Shrink(scorePane);
    // Taps open about 0.6 s after the count-up starts, so its loop may still be playing here.
    Stop(TypeAudio::SoundScore);
    co_await engine::Wait(0.4);
    MainCanvas* canvas = MainCanvas::Main();
    if (canvas && canvas->faderScript && canvas->inGameScript)
        canvas->faderScript->StartTask(
            canvas->faderScript->StartFadeInPanel(canvas->inGameScript->group, [this] { Next(); }));
    else
        Next();
}

engine::Task LostScript::MoveOut() {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine().time.deltaTime;
        const float t = elapsed / duration;
        if (gamoverPanelRec)
            gamoverPanelRec->anchoredPosition =
                posNormal + (posUp - posNormal) * acMoveOut.Evaluate(t);
        // Clamped because the last step can evaluate the curve past its end, and alpha has to stay
        // within 0 to 1.
        if (group)
            group->alpha = 1 - engine::Clamp01(acFadeOut.Evaluate(t));
        co_await engine::NextFrame();
    }
}

void LostScript::Next() {
    if (MainCanvas* canvas = MainCanvas::Main())
        canvas->Reset(true);
}

void LostScript::Pop(engine::Node* n, engine::Vec3 to, engine::Vec3 through, float seconds) {
    if (!n)
        return;
    // Reset switches the buttons off, so the node must be activated or its scaling would not be
    // seen.
    n->SetActive(true);
    StartTask(EffectControl::ScaleInOut(*n, to, through, seconds));
}

void LostScript::Grow(engine::Node* n, engine::Vec3 to, float seconds) {
    if (n)
        StartTask(EffectControl::Scale(*n, to, seconds, {}));
}

// The node stays active at scale zero; switching the buttons off is left to Reset.
void LostScript::Shrink(engine::Node* n) {
    if (n)
        StartTask(EffectControl::Scale(*n, kGone, kShrinkSeconds, {}));
}

}  // namespace tessel
