// A 200-move run replayed by the rules alone, as the server checks every score: read from its
// JSON and played again from the seed. It must take well under a millisecond.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "game/rules/Game.h"
#include "game/rules/Replay.h"
#include "game/rules/Run.h"

namespace {

using tessel::rules::Game;
using tessel::rules::ModeKind;
using tessel::rules::Move;

constexpr std::size_t kMoves = 200;

// Places left for the big pieces: a board that keeps them is a board that lasts.
int Room(const tessel::rules::Board& board) {
    using tessel::rules::Piece;
    using tessel::rules::PieceType;
    int room = 0;
    for (const Piece& piece : {Piece(PieceType::O2), Piece(PieceType::I3), Piece(PieceType::I3, 1),
                               Piece(PieceType::L1), Piece(PieceType::L1, 2)}) {
        for (int r = 0; r < board.rows(); ++r) {
            for (int c = 0; c < board.cols(); ++c) {
                room += board.Fits(piece, {r, c}) ? 1 : 0;
            }
        }
    }
    return room;
}

// A careful player: the drop that clears the most and keeps the most room.
std::optional<Move> BestMove(const Game& game) {
    std::optional<Move> best;
    int bestValue = 0;
    for (int slot = 0; slot < 3; ++slot) {
        for (int r = 0; r < game.board.rows(); ++r) {
            for (int c = 0; c < game.board.cols(); ++c) {
                Game trial = game;
                const tessel::rules::MoveResult result = trial.Apply({slot, r, c});
                if (!result.ok()) {
                    continue;
                }
                const int value =
                    10 * result.cellsCleared - 3 * trial.board.Filled() + Room(trial.board);
                if (!best || value > bestValue) {
                    best = Move{slot, r, c};
                    bestValue = value;
                }
            }
        }
    }
    return best;
}

// The first day whose deal lasts the careful player 200 moves, cut there.
tessel::rules::Run LongRun() {
    for (int day = 20260101; day < 20261231; ++day) {
        if (!tessel::rules::IsDate(day)) {
            continue;
        }
        tessel::rules::Run run;
        run.day = day;
        run.seed = tessel::rules::DailySeed(day);
        Game game = Game::Start(ModeKind::Daily, run.seed);
        while (run.moves.size() < kMoves) {
            const std::optional<Move> move = BestMove(game);
            if (!move) {
                break;
            }
            game.Apply(*move);
            run.moves.push_back(*move);
        }
        if (run.moves.size() == kMoves) {
            run.score = game.score;
            return run;
        }
    }
    return {};
}

void BM_Replay200Moves(benchmark::State& state) {
    const tessel::rules::Run run = LongRun();
    const std::string text = tessel::rules::FormatRun(run);
    if (run.moves.size() != kMoves || !tessel::rules::ReplayText(text).valid) {
        state.SkipWithError("no valid 200-move run to replay");
        return;
    }
    for (auto _ : state) {
        const tessel::rules::ReplayResult result = tessel::rules::ReplayText(text);
        benchmark::DoNotOptimize(result.score);
    }
    state.counters["moves"] = static_cast<double>(run.moves.size());
    state.counters["score"] = static_cast<double>(run.score);
}
BENCHMARK(BM_Replay200Moves)->Unit(benchmark::kMicrosecond);

}  // namespace
