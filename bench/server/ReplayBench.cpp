// How many runs one core proves a second: the server's check of a run (its board, then the
// rules' replay of every move) over whole games of random legal moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "game/rules/Game.h"
#include "game/rules/Mode.h"
#include "game/rules/Run.h"
#include "server/BoardKey.h"
#include "server/RunCheck.h"

namespace {

using namespace tessel::rules;

// Random legal moves, or (careful) the move that scores most, so games last as long as a
// player's.
std::vector<nlohmann::json> WholeGames(int day, int count, bool careful) {
    // The fixed seed makes repeated calls with the same day, count and careful flag give the same
    // games within one build.
    std::mt19937 random(7);
    std::vector<nlohmann::json> runs;
    for (int i = 0; i < count; ++i) {
        Run run;
        run.mode = ModeKind::Daily;
        run.day = day;
        run.seed = DailySeed(day);
        Game game = Game::Start(run.mode, run.seed);
        while (!game.Over()) {
            std::vector<Move> legal;
            for (int slot = 0; slot < kTraySize; ++slot)
                for (int row = 0; row < game.board.rows(); ++row)
                    for (int col = 0; col < game.board.cols(); ++col)
                        if (game.Check({slot, row, col}) == MoveError::None)
                            legal.push_back({slot, row, col});
            // Shuffling serves both modes: the random player takes the first move, and the careful
            // one settles equal scores by this order, since only a strictly higher score replaces
            // its choice.
            std::shuffle(legal.begin(), legal.end(), random);
            Move chosen = legal.front();
            if (careful) {
                int best = -1;
                for (const Move& move : legal) {
                    Game trial = game;
                    // Each candidate is played on a copy. Ending the game costs 1000, so a final
                    // move worth 12 counts as -988 and loses to the starting best of -1; if every
                    // move ends the game this way, the shuffled first move stays chosen.
                    const int points = trial.Apply(move).points + (trial.Over() ? -1000 : 0);
                    if (points > best) {
                        best = points;
                        chosen = move;
                    }
                }
            }
            run.moves.push_back(chosen);
            game.Apply(run.moves.back());
        }
        run.score = game.score;
        // Parsing happens here so that the timed loop measures the check and not the reading of
        // JSON text.
        runs.push_back(nlohmann::json::parse(FormatRun(run)));
    }
    return runs;
}

void BM_ReplayRuns(benchmark::State& state) {
    const auto now = std::chrono::system_clock::now();
    // One instant picks the day and also drives the checker's clock, so a benchmark running past
    // midnight still checks its runs on the day they were made for.
    const int today = tessel::server::UtcDay(now);
    const auto runs = WholeGames(today, state.range(0) ? 20 : 200, state.range(0) != 0);
    const tessel::server::RunCheck check(20, [now] { return now; });
    std::size_t moves = 0;
    for (const auto& run : runs)
        moves += run["moves"].size();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto verdict = check.Check(runs[i++ % runs.size()]);
        if (verdict.outcome != tessel::server::RunVerdict::Outcome::Valid)
            state.SkipWithError("a whole game was refused");
        benchmark::DoNotOptimize(verdict.score);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["moves_per_run"] = static_cast<double>(moves) / static_cast<double>(runs.size());
    // Iterations times the mean game length: with 200 runs of 4000 moves in all, 1000 iterations
    // count as 20000 moves, which kIsRate divides by the elapsed time.
    state.counters["moves_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(moves) /
                               static_cast<double>(runs.size()),
                           benchmark::Counter::kIsRate);
    state.counters["runs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayRuns)->ArgName("careful")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
