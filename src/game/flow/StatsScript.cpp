/*
 * Fills the panel from one mode's statistics and then shows it; the numbers are read once per Show
 * and do not follow later changes. Without a GameMode the normal mode's statistics are read
 * directly.
 */
#include "game/flow/StatsScript.h"

#include <cmath>
#include <string>

#include "engine/Node.h"
#include "engine/UiText.h"
#include "game/flow/GameMode.h"

namespace tessel {

namespace {

const char* TitleOf(ModeKind kind) {
    switch (kind) {
        case ModeKind::Daily:
            return "Daily statistics";
        case ModeKind::Challenge:
            return "Challenge statistics";
        // Leaves the switch for the plain title below, so every path returns a string.
        case ModeKind::Normal:
            break;
    }
    return "Statistics";
}

void Put(engine::UiText* text, long long value) {
    if (text)
        text->SetText(std::to_string(value));
}

}  // namespace

void StatsScript::Show() {
    const GameMode* gameMode = GameMode::Main();
    const ModeKind kind = gameMode ? gameMode->mode.kind : ModeKind::Normal;
    const ModeStats s = gameMode ? gameMode->Stats(kind) : ModeStats::Read(kind);
    if (titleText)
        titleText->SetText(TitleOf(kind));
    Put(values[0], s.played);
    // Rounds to the nearest whole number, halves away from zero: 12.5 shows as 13.
    Put(values[1], std::llround(s.Average()));
    Put(values[2], s.best);
    Put(values[3], s.mostLines);
    Put(values[4], s.longestStreak);
    node().SetActive(true);
}

void StatsScript::Close() {
    node().SetActive(false);
}

bool StatsScript::IsOpen() const {
    return node().activeSelf();
}

}  // namespace tessel
