/*
 * Carries out the mode buttons' actions, looking up the canvas or the game mode on every call and
 * doing nothing when it is absent. A start hands a mode to GameMode::Start and shows the string
 * that comes back: empty means accepted, other text is the refusal. ModeLine goes the other way
 * and turns the current mode into the text that ModeLabel displays.
 */
#include "game/flow/ModeMenu.h"

#include <cstdio>

#include "game/board/Settings.h"
#include "game/flow/GameMode.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/SelectLevelScript.h"
#include "game/flow/StatsScript.h"
#include "game/fx/Notice.h"

namespace tessel {

namespace {

void Say(const std::string& line) {
    if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->notice && !line.empty())
        canvas->notice->Show(line);
}

void CloseChallenges() {
    if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->levelScript)
        canvas->levelScript->ReSet();
}

}  // namespace

void OpenChallenges() {
    MainCanvas* canvas = MainCanvas::Main();
    if (!canvas || !canvas->levelScript)
        return;
    canvas->levelScript->ResetContentTable();
    canvas->levelScript->SetActive(true);
}

void StartChallenge(int level) {
    GameMode* gameMode = GameMode::Main();
    // Levels count from 1 and must pass both upper bounds: with a stored maximum of 5 but only 3
    // levels, level 4 is stopped by the last test.
    if (!gameMode || level < 1 || level > Settings::GetMaxLevel() || level > gameMode->LevelCount())
        return;  // a locked level stays shut
    const std::string refused = gameMode->Start(gameMode->Challenge(level));
    // A refusal leaves the list open, so another level can be picked.
    if (refused.empty())
        CloseChallenges();
    Say(refused);
}

void StartDaily() {
    if (GameMode* gameMode = GameMode::Main())
        Say(gameMode->Start(gameMode->Daily(gameMode->today())));
}

void StartNormal() {
    if (GameMode* gameMode = GameMode::Main())
        Say(gameMode->Start({}));
}

void OpenStats() {
    MainCanvas* canvas = MainCanvas::Main();
    if (canvas && canvas->statsScript)
        canvas->statsScript->Show();
}

std::string ModeLine() {
    const GameMode* gameMode = GameMode::Main();
    if (!gameMode)
        return {};
    const PlayMode& m = gameMode->mode;
    if (m.kind == ModeKind::Daily) {
        // The day the deal is of, which need not be today.
        const int d = m.date;
        // Zero would print as 0000-00-00, so the word stands alone.
        if (d == 0)
            return "Daily";
        char date[16];
        // The digits are packed as year, month, day: 12340506 splits into 1234, 5 and 6 and prints
        // as 1234-05-06.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
        return std::string("Daily ") + date;
    }
    if (m.kind == ModeKind::Challenge)
        return "Challenge " + std::to_string(m.level) + " \u00b7 target " +
               std::to_string(m.target) + (gameMode->Passed() ? " \u00b7 passed" : "");
    return {};
}

}  // namespace tessel
