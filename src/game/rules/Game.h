#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/Cell.h"
#include "game/rules/Deal.h"
#include "game/rules/Mode.h"
#include "game/rules/Piece.h"
#include "game/rules/SaveText.h"

namespace tessel::rules {

inline constexpr int kTraySize = 3;
using Tray = std::array<std::optional<Piece>, kTraySize>;

// One drop: the tray slot's piece with its main block on (row, col), row 0 at the bottom.
// A finger, the demo, the automation and a replay all make the same value.
struct Move {
    int slot = 0;
    int row = 0;
    int col = 0;
    bool operator==(const Move&) const = default;
};

enum class MoveError { None, NoSuchSlot, EmptySlot, OffBoard, Occupied, GameOver };
// A short reason in the player's words ("the slot is empty", ...); "" for None.
const char* Describe(MoveError error);

// What one move did.
struct MoveResult {
    MoveError error = MoveError::None;
    std::vector<Cell> placed;  // the piece's cells, in its block order
    Clearing clearing;         // the lines cleared, in the order they burst
    int lines = 0;
    int cellsCleared = 0;
    int lineScore = 0;  // the line bonus alone
    int points = 0;     // what the score gained: the bonus and one per block placed
    bool newDeal = false;
    // The tray is empty and the game does not deal itself: the caller deals next.
    bool dealDue = false;
    bool over = false;  // no piece left in the tray fits (never while a deal is due)
    bool ok() const { return error == MoveError::None; }
    bool operator==(const MoveResult&) const = default;
};

// A whole game as a value: the board, the tray, the score, the deals so far, the mode and
// its seed. A daily or challenge game draws every deal from the portable source seeded by the
// seed and the deal's number, so it is fully given by its seed and its moves; a normal game is
// dealt by its caller, from any source.
class Game {
  public:
    Board board;
    Tray tray;
    int score = 0;
    int dealCount = 0;
    ModeKind mode = ModeKind::Normal;
    std::uint32_t seed = 0;
    // The palette's rotation: the colour the next piece built takes.
    int nextColour = 0;
    int palette = kPaletteSize;

    Game() = default;
    // A fresh game: an empty board and its first tray dealt.
    static Game Start(ModeKind mode, std::uint32_t seed, int firstColour = 0, int rows = kBoardRows,
                      int cols = kBoardCols);
    // The same before its first deal: an empty board and an empty tray.
    static Game Blank(ModeKind mode, std::uint32_t seed, int firstColour = 0, int rows = kBoardRows,
                      int cols = kBoardCols, int palette = kPaletteSize);

    // Daily and challenge games deal from their seed; a normal game waits for its caller.
    bool DealsItself() const { return mode != ModeKind::Normal; }

    // Why the move cannot be played; None when it can.
    MoveError Check(const Move& move) const;
    // Plays the move when it can be played: places the piece, clears the full lines, scores,
    // empties the slot. When the tray is then empty a game that deals itself deals anew; any
    // other leaves the deal to its caller (dealDue). A move that cannot be played changes
    // nothing and says why.
    MoveResult Apply(const Move& move);
    // The same into `result`, whose lists keep their storage from move to move.
    void Apply(const Move& move, MoveResult& result);

    // No piece left in the tray fits anywhere on the board. An empty tray waits for its deal
    // and is not over.
    bool Over() const;
    bool TrayEmpty() const;
    // Deals a new tray from the deal's own seed, whatever was in it.
    Deal DealNext();
    // The same from a source of the caller's (any Range(a, b) giving [a, b)): the deal is
    // counted and its pieces take the next colours of the rotation.
    template <class Random>
    Deal DealWith(Random& random);
    // A fixed piece (the tutorial's) in a slot, or the slot emptied; false for no such slot.
    bool Take(int slot, std::optional<Piece> piece);

    // The saved game of this game, and its stored text.
    SavedGame Saved() const;
    std::string SaveText() const;
    // A game read back from a saved text of a board of rows x cols: its mode, seed and deal
    // count come beside the text, and the colour its next piece takes. A tray left with no
    // piece at all is dealt anew when the game deals itself, else left for the caller. Nothing
    // when the text is damaged.
    static std::optional<Game> FromSaveText(std::string_view text, ModeKind mode,
                                            std::uint32_t seed, int dealCount,
                                            int rows = kBoardRows, int cols = kBoardCols,
                                            int palette = kPaletteSize, int firstColour = 0);
    static std::optional<Game> FromSaved(const SavedGame& saved, ModeKind mode, std::uint32_t seed,
                                         int dealCount, int rows = kBoardRows,
                                         int cols = kBoardCols, int palette = kPaletteSize,
                                         int firstColour = 0);

    bool operator==(const Game&) const = default;
};

template <class Random>
Deal Game::DealWith(Random& random) {
    ++dealCount;
    const Deal deal = DealTray(board, score, random, nextColour, palette);
    nextColour += deal.attempts * kDealSize;
    for (std::size_t i = 0; i < tray.size(); ++i) {
        tray[i] = deal.pieces[i];
    }
    return deal;
}

}  // namespace tessel::rules
