// Any moves on any board the game can hold: the rules keep, and the saved text written after
// every move reads back as the same game.
//
// Bytes: 1 seed byte (its high bit: a normal game, which its caller deals, else a daily), 8 bytes
// of board (one bit a cell, the colour from the cell's place), 3 tray
// bytes (type and turns, or an empty slot), then three bytes a move (slot, row, col; the high
// values fall off the board on purpose). A normal game's emptied tray is dealt from the next byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/rules/Draws.h"
#include "game/rules/Game.h"
#include "game/rules/Score.h"

namespace {

using tessel::rules::Board;
using tessel::rules::Cell;
using tessel::rules::Game;
using tessel::rules::kEmpty;
using tessel::rules::ModeKind;
using tessel::rules::Move;
using tessel::rules::MoveResult;
using tessel::rules::Piece;
using tessel::rules::PieceType;

// Aborts instead of returning an error, so the fuzzer keeps the input that broke the rule; unlike
// assert, it still checks when NDEBUG is defined.
void Require(bool ok, const char* rule) {
    if (!ok) {
        std::fprintf(stderr, "broken rule: %s\n", rule);
        std::abort();
    }
}

// Hands out the fuzzer's input one byte at a time without owning it, so it must not outlive that
// buffer. Past the end Next() gives 0 instead of failing, so even an empty input builds a whole
// game: an empty board and three pieces made from byte 0.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A board the game can hold: no line is complete (a drop would have cleared it).
Board BoardOf(Bytes& bytes) {
    Board board;
    for (int r = 0; r < board.rows(); ++r) {
        // Bit c stands for column c: 0x05 fills columns 0 and 2 of the row.
        const std::uint8_t row = bytes.Next();
        for (int c = 0; c < board.cols(); ++c) {
            if (row & (1u << c)) {
                board.Set({r, c}, (r * 3 + c) % tessel::rules::kPaletteSize);
            }
        }
    }
    // Opens one cell in each full row, then in each column still full. Emptying cells can't
    // complete a line, so one pass each way is enough. Row 2, if full, loses (2, 2), which also
    // opens column 2 before the columns are looked at.
    for (int r = 0; r < board.rows(); ++r) {
        bool full = true;
        for (int c = 0; c < board.cols(); ++c) {
            full = full && !board.IsEmpty({r, c});
        }
        if (full) {
            board.Set({r, r % board.cols()}, kEmpty);
        }
    }
    for (int c = 0; c < board.cols(); ++c) {
        bool full = true;
        for (int r = 0; r < board.rows(); ++r) {
            full = full && !board.IsEmpty({r, c});
        }
        if (full) {
            board.Set({c % board.rows(), c}, kEmpty);
        }
    }
    return board;
}

// Bytes from 0xF0 up mean an empty slot; the rest give a piece. 0x7A is 122: turns 122 / 16 % 6 =
// 1, and a last argument of 122 % 9 = 5.
std::optional<Piece> PieceOf(std::uint8_t b) {
    if (b >= 0xF0) {
        return std::nullopt;
    }
    return Piece(static_cast<PieceType>(b % tessel::rules::kPieceTypeCount), b / 16 % 6, b % 9);
}

// Counted by hand, apart from the board's own scans.
bool FitsSomewhere(const Game& game, const Piece& piece) {
    for (int r = 0; r < game.board.rows(); ++r) {
        for (int c = 0; c < game.board.cols(); ++c) {
            bool fits = true;
            for (std::size_t i = 0; i < piece.size() && fits; ++i) {
                const Cell cell = piece.CellOf(i, {r, c});
                // Inside() comes first, so At() is asked only about cells on the board.
                fits = game.board.Inside(cell) && game.board.At(cell) == kEmpty;
            }
            if (fits) {
                return true;
            }
        }
    }
    return false;
}

// An empty tray gives true as well, so the answer means "over" only when the tray holds a piece.
bool NoPieceFits(const Game& game) {
    for (const auto& piece : game.tray) {
        if (piece && FitsSomewhere(game, *piece)) {
            return false;
        }
    }
    return true;
}

void CheckSavedTextReadsBack(const Game& game) {
    const std::string text = game.SaveText();
    // Mode, seed and deal count are handed in from the game itself, so the comparisons below cover
    // what the text has to carry: board, score and tray.
    const std::optional<Game> back = Game::FromSaveText(text, game.mode, game.seed, game.dealCount);
    Require(back.has_value(), "the saved text of a game reads back");
    Require(back->board == game.board, "the board reads back");
    Require(back->score == game.score, "the score reads back");
    for (std::size_t i = 0; i < game.tray.size(); ++i) {
        Require(back->tray[i].has_value() == game.tray[i].has_value(), "the tray reads back");
        if (game.tray[i]) {
            Require(back->tray[i]->type() == game.tray[i]->type() &&
                        back->tray[i]->turns() == game.tray[i]->turns() &&
                        back->tray[i]->blocks().size() == game.tray[i]->blocks().size(),
                    "every tray piece reads back with its turns");
        }
    }
    // Catches a difference in anything the text holds that the field checks above don't compare.
    Require(back->SaveText() == text, "the text written again is the same");
}

void CheckMove(const Game& before, const Game& after, const Move& move, const MoveResult& r) {
    if (!r.ok()) {
        // Compares the whole game, so a refused move may not leave even a partial change behind.
        Require(after == before, "a move that cannot be played changes nothing");
        return;
    }
    Require(after.score >= before.score, "the score only grows");
    Require(after.score == tessel::rules::AddPoints(before.score, r.points), "the move's points");
    Require(r.points == tessel::rules::LineScore(r.lines) + static_cast<int>(r.placed.size()),
            "points are the line bonus and one per block");
    // Taken from the game before the move, since the move uses the piece up. The slot may be
    // dereferenced only because refused moves have already returned.
    const Piece& piece = *before.tray[static_cast<std::size_t>(move.slot)];
    Require(r.placed.size() == piece.size(), "every block of the piece is placed");
    for (std::size_t i = 0; i < r.placed.size(); ++i) {
        Require(before.board.IsEmpty(r.placed[i]), "a block lands only on an empty cell");
        for (std::size_t j = 0; j < i; ++j) {
            Require(!(r.placed[i] == r.placed[j]), "no two blocks in one cell");
        }
    }
    // With 10 cells filled, a piece of 3 that clears 8 must leave 5. A cell where a cleared row
    // and column cross counts once.
    Require(after.board.Filled() ==
                before.board.Filled() + static_cast<int>(r.placed.size()) - r.cellsCleared,
            "blocks are placed or cleared, never lost or doubled");
    Require(r.newDeal == (after.dealCount == before.dealCount + 1), "a deal is counted");
    if (r.dealDue) {
        Require(!r.newDeal && !after.DealsItself(), "only a game its caller deals waits for it");
        Require(after.TrayEmpty() && !r.over && !after.Over(),
                "an emptied tray waiting for its deal is not over");
        // Must return before the checks below: they demand a filled tray, and NoPieceFits would
        // call an empty one over.
        return;
    }
    Require(r.over == NoPieceFits(after), "over exactly when no tray piece fits");
    Require(!after.TrayEmpty(), "the tray is never left empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes bytes(data, size);
    const std::uint8_t seed = bytes.Next();
    // The whole byte is the seed, high bit included: 0x85 starts a normal game with seed 133.
    Game game = Game::Start(seed & 0x80 ? ModeKind::Normal : ModeKind::Daily, seed);
    game.board = BoardOf(bytes);
    for (auto& slot : game.tray) {
        slot = PieceOf(bytes.Next());
    }
    // An all-empty tray is not a state to play from, since CheckMove holds that only a game
    // awaiting its deal has one.
    if (game.TrayEmpty()) {
        game.tray[0] = Piece(PieceType::O0);
    }
    CheckSavedTextReadsBack(game);
    while (bytes.More()) {
        // The remainders reach just past the valid range: slot 3 is beyond the tray, rows and
        // columns 8 and 9 beyond the board. Braces fix the reading order as slot, row, col; bytes
        // 7, 19, 4 give slot 3, row 9, col 4.
        const Move move{bytes.Next() % 4, bytes.Next() % 10, bytes.Next() % 10};
        const Game before = game;
        const MoveResult result = game.Apply(move);
        CheckMove(before, game, move, result);
        CheckSavedTextReadsBack(game);
        // The deal has to come before the next move, as the tray is empty until then. If the input
        // has run out, the draws are seeded with 0.
        if (result.dealDue) {
            tessel::rules::Draws draws(bytes.Next());
            const int deals = game.dealCount;
            game.DealWith(draws);
            Require(game.dealCount == deals + 1 && !game.TrayEmpty(), "the caller's deal fills it");
            CheckSavedTextReadsBack(game);
        }
    }
    return 0;
}
