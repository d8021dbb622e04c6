/*
 * Checks a run by playing it again. ReplayText parses the text and passes the run to Replay, which
 * guards Play against exceptions. Play judges the header first, because mode and seed start the
 * game, then applies the moves in order and compares scores last. FormatReplayResult writes either
 * outcome as JSON.
 */
#include "game/rules/Replay.h"

#include <exception>

#include "game/rules/JsonReader.h"

namespace tessel::rules {

namespace {

ReplayResult Invalid(int move, std::string reason) {
    ReplayResult result;
    result.move = move;
    result.reason = std::move(reason);
    return result;
}

// Why the header names no game we deal, or "" when it does: the seed must be the one the day
// or the level gives, so no run can pick a deal of its own.
std::string HeaderFault(const Run& run) {
    // Replay also accepts a Run that never passed through ReadRun, so version and mode are tested
    // here as well.
    if (run.version != kRunVersion) {
        return "unknown version " + std::to_string(run.version);
    }
    if (run.mode == ModeKind::Daily) {
        // ReadHeader accepts any day number from 0 up, so a date such as 20230230 is first refused
        // here.
        if (!IsDate(run.day)) {
            return "the day is not a real calendar day written YYYYMMDD";
        }
        if (run.seed != DailySeed(run.day)) {
            return "the seed is not the seed of the day";
        }
        return {};
    }
    if (run.mode == ModeKind::Challenge) {
        if (run.level < 1) {
            return "the level is not a level (from 1)";
        }
        if (run.seed != ChallengeSeed(run.level)) {
            return "the seed is not the seed of the level";
        }
        return {};
    }
    return "unknown mode: a run is of a daily or a challenge game";
}

ReplayResult Play(const Run& run) {
    if (const std::string fault = HeaderFault(run); !fault.empty()) {
        return Invalid(-1, fault);
    }
    Game game = Game::Start(run.mode, run.seed);
    int lines = 0;
    for (std::size_t i = 0; i < run.moves.size(); ++i) {
        const MoveResult result = game.Apply(run.moves[i]);
        // Play stops at the first refused move, since later ones were chosen for the board it
        // would have left. The index counts from 0.
        if (!result.ok()) {
            return Invalid(static_cast<int>(i),
                           "move " + std::to_string(i) + ": " + Describe(result.error));
        }
        lines += result.lines;
    }
    const int played = static_cast<int>(run.moves.size());
    // With 12 moves the indices are 0 to 11, so move = 12 marks a wrong score. A game that is not
    // over can still be valid; `over` merely reports it.
    if (game.score != run.score) {
        return Invalid(played, "the run claims " + std::to_string(run.score) +
                                   " points; its moves make " + std::to_string(game.score));
    }
    ReplayResult result;
    result.valid = true;
    result.score = game.score;
    result.moves = played;
    result.lines = lines;
    result.over = game.Over();
    return result;
}

}  // namespace

ReplayResult Replay(const Run& run) noexcept {
    // An exception leaving a noexcept function ends the process, so what Play throws becomes a
    // result with move -1.
    try {
        return Play(run);
    } catch (const std::exception& e) {
        return Invalid(-1, std::string("the run could not be replayed: ") + e.what());
    } catch (...) {
        return Invalid(-1, "the run could not be replayed");
    }
}

ReplayResult ReplayText(std::string_view text) noexcept {
    RunRead read = ReadRun(text);
    if (!read.run) {
        ReplayResult result;
        result.move = read.move;
        result.reason = std::move(read.reason);
        return result;
    }
    return Replay(*read.run);
}

std::string FormatReplayResult(const ReplayResult& result) {
    if (result.valid) {
        return "{\"valid\":true,\"score\":" + std::to_string(result.score) +
               ",\"moves\":" + std::to_string(result.moves) +
               ",\"lines\":" + std::to_string(result.lines) +
               ",\"over\":" + (result.over ? "true" : "false") + "}";
    }
    // A reason can itself contain quotes, as in: the run has no "day". JsonQuote keeps the line
    // valid JSON.
    return "{\"valid\":false,\"move\":" + std::to_string(result.move) +
           ",\"reason\":" + JsonQuote(result.reason) + "}";
}

}  // namespace tessel::rules
