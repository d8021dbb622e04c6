/*
 * Decides whether a submitted run counts, and for which board. Check reads the run, settles the
 * board from its mode, and replays the moves last, once the header has passed. The verdict's score
 * is the one the replay arrived at.
 */
#include "server/RunCheck.h"

#include "game/rules/Replay.h"
#include "game/rules/Run.h"

namespace tessel::server {

namespace {

// The outcome stays at its default, Invalid.
RunVerdict Rejected(int move, std::string reason) {
    RunVerdict verdict;
    verdict.move = move;
    verdict.reason = std::move(reason);
    return verdict;
}

}  // namespace

RunVerdict RunCheck::Check(const nlohmann::json& run) const {
    // The rules read a run from text, so the JSON is written out again first.
    const rules::RunRead read = rules::ReadRun(run.dump());
    if (!read.run)
        return Rejected(read.move, read.reason);
    RunVerdict verdict;
    if (read.run->mode == rules::ModeKind::Daily) {
        if (!IsCalendarDay(read.run->day))
            return Rejected(-1, "the day is not a real calendar day written YYYYMMDD");
        if (!DayIsOpen(read.run->day, now_()))
            return Rejected(-1, "the day's board is closed: only today and yesterday (UTC) count");
        verdict.board = {BoardKey::Kind::Daily, read.run->day};
    } else if (read.run->mode == rules::ModeKind::Challenge) {
        // Levels count from 1 and the last one is included: with 20 levels, 1 and 20 pass, 0 and
        // 21 do not.
        if (read.run->level < 1 || read.run->level > levels_)
            return Rejected(-1, "no such challenge: levels are 1 to " + std::to_string(levels_));
        verdict.board = {BoardKey::Kind::Challenge, read.run->level};
    } else {
        return Rejected(-1, "only daily and challenge runs go on a board");
    }
    const rules::ReplayResult replayed = rules::Replay(*read.run);
    if (!replayed.valid)
        return Rejected(replayed.move, replayed.reason);
    verdict.outcome = RunVerdict::Outcome::Valid;
    verdict.score = replayed.score;
    return verdict;
}

}  // namespace tessel::server
