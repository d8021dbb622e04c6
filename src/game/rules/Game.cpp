/*
 * Carries a game from its first deal through its moves to a saved form and back. A move passes
 * Check before Apply changes the board, score and tray, and an emptied tray is refilled at once or
 * left to the caller according to the mode. The seed and dealCount together fix the draws of a
 * self-dealt tray, so both must be right before DealNext runs. Saving keeps only cells, score and
 * tray; the rest has to be handed back in when the game is restored.
 */
#include "game/rules/Game.h"

#include <algorithm>
#include <utility>

#include "game/rules/Draws.h"
#include "game/rules/Score.h"

namespace tessel::rules {

const char* Describe(MoveError error) {
    switch (error) {
        case MoveError::None:
            return "";
        case MoveError::NoSuchSlot:
            return "there is no such tray slot (0 to 2)";
        case MoveError::EmptySlot:
            return "the tray slot is empty";
        case MoveError::OffBoard:
            return "the piece does not lie inside the board";
        case MoveError::Occupied:
            return "the piece lands on an occupied cell";
        case MoveError::GameOver:
            return "the game is already over";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

Game Game::Start(ModeKind mode, std::uint32_t seed, int firstColour, int rows, int cols) {
    Game game;
    game.board = Board(rows, cols);
    game.mode = mode;
    game.seed = seed;
    game.nextColour = firstColour;
    // Mode does not matter here: a normal game gets its first tray from the seed too, and
    // dealCount leaves as 1.
    game.DealNext();
    return game;
}

Game Game::Blank(ModeKind mode, std::uint32_t seed, int firstColour, int rows, int cols,
                 int palette) {
    Game game;
    game.board = Board(rows, cols);
    game.mode = mode;
    game.seed = seed;
    game.nextColour = firstColour;
    game.palette = palette;
    return game;
}

// The order decides which reason is reported: a finished game answers GameOver even for a bad
// slot, and the slot's range is tested before it indexes the tray.
MoveError Game::Check(const Move& move) const {
    if (Over()) {
        return MoveError::GameOver;
    }
    if (move.slot < 0 || move.slot >= kTraySize) {
        return MoveError::NoSuchSlot;
    }
    const std::optional<Piece>& piece = tray[static_cast<std::size_t>(move.slot)];
    if (!piece) {
        return MoveError::EmptySlot;
    }
    const Cell main{move.row, move.col};
    // Fits gives only yes or no, so cells outside the board are looked for first; a refusal after
    // this loop can then be put down to an occupied cell.
    for (std::size_t i = 0; i < piece->size(); ++i) {
        if (!board.Inside(piece->CellOf(i, main))) {
            return MoveError::OffBoard;
        }
    }
    return board.Fits(*piece, main) ? MoveError::None : MoveError::Occupied;
}

MoveResult Game::Apply(const Move& move) {
    MoveResult result;
    Apply(move, result);
    return result;
}

void Game::Apply(const Move& move, MoveResult& result) {
    // The list is moved out before the reset, which would otherwise drop its buffer; clear()
    // empties it but keeps the capacity.
    std::vector<Cell> placed = std::move(result.placed);
    placed.clear();
    result = MoveResult{};
    result.placed = std::move(placed);
    result.error = Check(move);
    if (!result.ok()) {
        return;
    }
    std::optional<Piece>& slot = tray[static_cast<std::size_t>(move.slot)];
    board.Place(*slot, {move.row, move.col}, result.placed);
    result.clearing = board.ClearFullLines(result.placed);
    result.lines = result.clearing.count();
    result.cellsCleared = result.clearing.cells;
    result.lineScore = LineScore(result.lines);
    // Blocks count even when their line has just burst: a nine-block square that completes three
    // lines makes 60 + 9 = 69.
    result.points = DropPoints(result.lines, static_cast<int>(result.placed.size()));
    score = AddPoints(score, result.points);
    slot.reset();
    // The tray refills only when its last piece is gone; the deal reads the score just made.
    if (TrayEmpty()) {
        if (DealsItself()) {
            DealNext();
            result.newDeal = true;
        } else {
            result.dealDue = true;
        }
    }
    // Judged after any new deal, so a fresh tray that fits nowhere ends the game within this same
    // move.
    result.over = Over();
}

bool Game::Over() const {
    if (TrayEmpty()) {
        return false;
    }
    return std::none_of(tray.begin(), tray.end(), [&](const std::optional<Piece>& piece) {
        return piece && board.FitsAnywhere(*piece);
    });
}

bool Game::TrayEmpty() const {
    return std::none_of(tray.begin(), tray.end(),
                        [](const std::optional<Piece>& piece) { return piece.has_value(); });
}

Deal Game::DealNext() {
    // The count is read before DealWith raises it: the first deal uses number 0 and leaves
    // dealCount at 1, which is the number the next deal uses.
    Draws draws(DealSeed(seed, dealCount));
    return DealWith(draws);
}

bool Game::Take(int slot, std::optional<Piece> piece) {
    if (slot < 0 || slot >= kTraySize) {
        return false;
    }
    // Neither dealCount nor nextColour moves, so a piece set by hand leaves the sequence of deals
    // as it was.
    tray[static_cast<std::size_t>(slot)] = std::move(piece);
    return true;
}

// Piece colours, mode, seed, dealCount and nextColour are not part of the result; a caller that
// wants them back must keep them separately.
SavedGame Game::Saved() const {
    SavedGame saved;
    saved.cells.reserve(board.cells().size());
    for (const std::int8_t v : board.cells()) {
        saved.cells.push_back(v == kEmpty ? SavedGame::emptyCell : v);
    }
    saved.score = score;
    for (std::size_t i = 0; i < tray.size(); ++i) {
        if (tray[i]) {
            saved.tray[i] = SavedPiece{tray[i]->type(), tray[i]->turns()};
        }
    }
    return saved;
}

std::string Game::SaveText() const {
    return FormatSaveText(Saved());
}

std::optional<Game> Game::FromSaveText(std::string_view text, ModeKind mode, std::uint32_t seed,
                                       int dealCount, int rows, int cols, int palette,
                                       int firstColour) {
    const std::optional<SavedGame> saved = ParseSaveText(text, rows, cols, palette);
    if (!saved) {
        return std::nullopt;
    }
    return FromSaved(*saved, mode, seed, dealCount, rows, cols, palette, firstColour);
}

std::optional<Game> Game::FromSaved(const SavedGame& saved, ModeKind mode, std::uint32_t seed,
                                    int dealCount, int rows, int cols, int palette,
                                    int firstColour) {
    // Signs are tested before the casts: -1 by -1 would wrap round to a product of 1 and match a
    // save of one cell.
    if (rows < 0 || cols < 0 ||
        saved.cells.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {
        return std::nullopt;
    }
    Game game;
    game.board = Board(rows, cols);
    game.mode = mode;
    game.seed = seed;
    game.dealCount = std::max(dealCount, 0);
    game.palette = palette;
    game.nextColour = firstColour;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int v = saved.cells[static_cast<std::size_t>(r * cols + c)];
            // Values outside the palette leave the cell empty instead of failing: with a palette
            // of 7, both 7 and 8 are skipped. ParseSaveText is stricter and refuses such a text
            // outright.
            if (v < SavedGame::emptyCell && v >= 0 && v < palette) {
                game.board.Set({r, c}, v);
            }
        }
    }
    game.score = std::clamp(saved.score, 0, kMaxScore);
    for (std::size_t i = 0; i < game.tray.size(); ++i) {
        if (saved.tray[i]) {
            // The piece is rebuilt with the default colour 0, and nextColour does not advance for
            // it.
            game.tray[i] = Piece(saved.tray[i]->type, saved.tray[i]->rotateTime);
        }
    }
    // A game saved before its first deal has nothing to play; it gets a fresh tray.
    if (game.TrayEmpty() && game.DealsItself()) {
        // Comes last because the deal reads the board, score, seed and dealCount restored above.
        game.DealNext();
    }
    return game;
}

}  // namespace tessel::rules
