/*
 * Keeps the game's total and best score and animates their labels. Points raise the total at once;
 * a timed count-up follows on the label, lifts the shown best as it passes it and stores it at the
 * end. Since a count-up can be cut short, KeepBest compares the total itself on a reset or when
 * the app is sent away.
 */
#include "game/flow/InGameScript.h"

#include <algorithm>
#include <cstdint>

#include "engine/Node.h"
#include "engine/UiText.h"
#include "game/board/GameDefine.h"
#include "game/board/Settings.h"
#include "game/flow/GameMode.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/PauseScript.h"
#include "game/fx/ShowNumber.h"
#include "game/rules/Score.h"

namespace tessel {

namespace {

// Points stop at the ceiling: a long game never wraps round to a negative score.
int AddCapped(int score, std::int64_t points) {
    return rules::AddPoints(score, points);
}

}  // namespace

void InGameScript::ShowScore(int value) {
    ShowNumber(scoreTxt, value);
}
void InGameScript::ShowBest(int value) {
    ShowNumber(bestTxt, value);
}

void InGameScript::KeepBest() const {
    if (!practice && scoreInt > lastBest)
        StoreBest(scoreInt);
}

int InGameScript::StoredBest() const {
    if (bestOf_.kind == ModeKind::Normal)
        return Settings::GetBest();
    return std::max(0, Settings::ReadInt(BestKey(bestOf_)));
}

void InGameScript::StoreBest(int value) const {
    if (bestOf_.kind == ModeKind::Normal)
        Settings::SetBest(value);
    else
        Settings::SetMany({{BestKey(bestOf_), value, engine::Write::Raise}});
}

// Both bests start from the stored value, so a count-up stores nothing until it has shown a higher
// one.
void InGameScript::FollowMode() {
    const GameMode* gameMode = GameMode::Main();
    bestOf_ = gameMode ? gameMode->mode : PlayMode{};
    bestInt = lastBest = StoredBest();
    ShowBest(bestInt);
}

void InGameScript::OnAppPause(bool paused) {
    if (paused)
        KeepBest();
}

void InGameScript::Reset() {
    // The game that ends keeps its best under its own mode before the crown follows the next.
    ResetScore();
    FollowMode();
    scoreInt = 0;
    isOverBest = false;
}

// KeepBest needs the total before it is zeroed. A stopped count-up never reaches its last line, so
// its flag is cleared here.
void InGameScript::ResetScore() {
    KeepBest();
    StopTask(scoreUp);
    scoreRuning = false;
    scoreInt = 0;
    ShowScore(0);
}

void InGameScript::ResetBest() {
    bestInt = 0;
    Settings::ClearBest();
}

void InGameScript::SetScoreContinue(int value) {
    scoreInt = value;
    ShowScore(scoreInt);
}

void InGameScript::SetNewScore(int scoreFillLine, int numberUnit) {
    UpScoreTxt(AddCapped(scoreFillLine, numberUnit));
}

void InGameScript::UpScoreTxt(int value) {
    if (value <= 0)
        return;
    // The new count-up covers only the latest gain; one still running is dropped, and the new one
    // stores the best at its own end.
    const int fromScore = scoreInt;
    scoreInt = AddCapped(scoreInt, value);
    if (IsRunning(scoreUp)) {
        StopTask(scoreUp);
        ShowScore(scoreInt);
    }
    scoreUp = StartTask(ScoreUpAnim(fromScore));
}

engine::Task InGameScript::ScoreUpAnim(int fromScore) {
    scoreRuning = true;
    // A gain of 50 steps by 50 / 12 = 4: twelve steps show 48 and the thirteenth is held to the
    // total. Gains under 12 divide to 0, and without the minimum of 1 the loop would never end.
    const int unitPlus = std::max(1, (scoreInt - fromScore) / 12);
    int shown = fromScore;
    co_await engine::Wait(0.2);
    while (shown < scoreInt) {
        co_await engine::Wait(0.08);
        shown = std::min(scoreInt, shown + unitPlus);
        ShowScore(shown);
        if (!practice && shown > bestInt) {
            bestInt = shown;
            ShowBest(bestInt);
        }
    }
    ShowScore(scoreInt);
    if (bestInt > lastBest) {
        StoreBest(bestInt);
        isOverBest = true;
        lastBest = bestInt;
    }
    scoreRuning = false;
}

void InGameScript::Pause() {
    // The button has its own click; one tap is heard once.
    MainCanvas::Main()->pauseScript->PauseGame(false);
}

void InGameScript::SetActive(bool isActive) {
    node().SetActive(isActive);
}

}  // namespace tessel
