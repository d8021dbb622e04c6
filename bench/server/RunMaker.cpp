// Runs for the server's end-to-end test, made with the rules: games played to their end by
// random legal moves, and runs broken on purpose with the move the replay must stop at.
//   tessel_runmaker valid   --day YYYYMMDD [--level N] --count N --seed S
//   tessel_runmaker mutated --day YYYYMMDD --count N --seed S
// One JSON line each: a run, or {"kind", "move", "run"}.
#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/Game.h"
#include "game/rules/Mode.h"
#include "game/rules/Replay.h"
#include "game/rules/Run.h"

namespace {

using namespace tessel::rules;

struct Options {
    std::string kind;
    int day = 0;
    int level = 0;
    int count = 1;
    unsigned seed = 1;
};

std::vector<Move> LegalMoves(const Game& game) {
    std::vector<Move> moves;
    for (int slot = 0; slot < kTraySize; ++slot) {
        for (int row = 0; row < game.board.rows(); ++row) {
            for (int col = 0; col < game.board.cols(); ++col) {
                const Move move{slot, row, col};
                if (game.Check(move) == MoveError::None)
                    moves.push_back(move);
            }
        }
    }
    return moves;
}

Run Header(const Options& options) {
    Run run;
    if (options.level > 0) {
        run.mode = ModeKind::Challenge;
        run.level = options.level;
        run.seed = ChallengeSeed(options.level);
    } else {
        run.mode = ModeKind::Daily;
        run.day = options.day;
        run.seed = DailySeed(options.day);
    }
    return run;
}

// A whole game of random legal moves, to its end.
Run PlayToEnd(const Options& options, std::mt19937& random) {
    Run run = Header(options);
    Game game = Game::Start(run.mode, run.seed);
    while (!game.Over()) {
        const auto moves = LegalMoves(game);
        if (moves.empty())
            break;
        const Move move =
            moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
        game.Apply(move);
        run.moves.push_back(move);
    }
    run.score = game.score;
    return run;
}

// The game as it stands before move `index`.
Game Before(const Run& run, std::size_t index) {
    Game game = Game::Start(run.mode, run.seed);
    for (std::size_t i = 0; i < index; ++i)
        game.Apply(run.moves[i]);
    return game;
}

struct Mutation {
    std::string kind;
    Run run;
    int move = -1;
};

// Move `index` shifted onto a cell its piece cannot take because a block is there.
std::optional<Mutation> OntoOccupied(Run run, std::size_t index) {
    const Game game = Before(run, index);
    const int slot = run.moves[index].slot;
    for (int row = 0; row < game.board.rows(); ++row) {
        for (int col = 0; col < game.board.cols(); ++col) {
            if (game.Check({slot, row, col}) == MoveError::Occupied) {
                run.moves[index] = {slot, row, col};
                return Mutation{"occupied", run, static_cast<int>(index)};
            }
        }
    }
    return std::nullopt;
}

// A mutation the replay must refuse; kept only when it changes the game (two swapped moves
// that commute are still a real game), with the move the replay stops at.
std::optional<Mutation> Refused(std::string kind, Run run) {
    const ReplayResult result = Replay(run);
    if (result.valid)
        return std::nullopt;
    return Mutation{std::move(kind), std::move(run), result.move};
}

std::optional<Mutation> Mutate(const Run& valid, int which, std::mt19937& random) {
    if (valid.moves.size() < 4)
        return std::nullopt;
    auto pick = [&](std::size_t from, std::size_t to) {
        return std::uniform_int_distribution<std::size_t>(from, to)(random);
    };
    Run run = valid;
    switch (which % 6) {
        case 0:
            return OntoOccupied(run, pick(1, run.moves.size() - 1));
        case 1:
            run.score += static_cast<int>(pick(1, 50));
            return Mutation{"score", run, static_cast<int>(run.moves.size())};
        case 2:
            run.moves.erase(run.moves.begin() + static_cast<long>(pick(0, run.moves.size() - 1)));
            return Refused("dropped", run);
        case 3: {
            const std::size_t i = pick(0, run.moves.size() - 2);
            std::swap(run.moves[i], run.moves[pick(i + 1, run.moves.size() - 1)]);
            return Refused("swapped", run);
        }
        case 4:
            run.seed = DailySeed(run.day - 1 > 0 ? run.day - 1 : run.day + 1);
            return Mutation{"seed", run, -1};
        default:
            run.moves.resize(run.moves.size() / 2);
            return Refused("truncated", run);
    }
}

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<Options> Parse(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    Options options;
    options.kind = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        const auto value = Number(argv[i + 1]);
        if (!value)
            return std::nullopt;
        if (flag == "--day")
            options.day = *value;
        else if (flag == "--level")
            options.level = *value;
        else if (flag == "--count")
            options.count = *value;
        else if (flag == "--seed")
            options.seed = static_cast<unsigned>(*value);
        else
            return std::nullopt;
    }
    if (options.level <= 0 && !IsDate(options.day))
        return std::nullopt;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = Parse(argc, argv);
    if (!options || (options->kind != "valid" && options->kind != "mutated")) {
        std::fprintf(stderr,
                     "usage: tessel_runmaker valid|mutated --day YYYYMMDD [--level N] --count N "
                     "--seed S\n");
        return 2;
    }
    std::mt19937 random(options->seed);
    int made = 0;
    for (int attempt = 0; made < options->count && attempt < options->count * 20; ++attempt) {
        const Run run = PlayToEnd(*options, random);
        if (options->kind == "valid") {
            std::printf("%s\n", FormatRun(run).c_str());
            ++made;
            continue;
        }
        if (const auto mutation = Mutate(run, made, random)) {
            std::printf("{\"kind\":\"%s\",\"move\":%d,\"run\":%s}\n", mutation->kind.c_str(),
                        mutation->move, FormatRun(mutation->run).c_str());
            ++made;
        }
    }
    return made == options->count ? 0 : 1;
}
