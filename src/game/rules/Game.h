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
    bool over = false;  // no piece left in the tray fits
    bool ok() const { return error == MoveError::None; }
};

// A whole game as a value: the board, the tray, the score, the deals so far, the mode and
// its seed. Every deal is drawn from the portable source seeded by the seed and the deal's
// number, so a game is fully given by its seed and its moves.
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

    // Why the move cannot be played; None when it can.
    MoveError Check(const Move& move) const;
    // Plays the move when it can be played: places the piece, clears the full lines, scores,
    // empties the slot, deals anew when the tray is empty. A move that cannot be played
    // changes nothing and says why.
    MoveResult Apply(const Move& move);

    // No piece left in the tray fits anywhere on the board.
    bool Over() const;
    bool TrayEmpty() const;
    // Deals a new tray from the deal's own seed, whatever was in it.
    Deal DealNext();

    // The saved game of this game, and its stored text.
    SavedGame Saved() const;
    std::string SaveText() const;
    // A game read back from a saved text of a board of rows x cols: its mode, seed and deal
    // count come beside the text. A tray left with no piece at all is dealt anew. Nothing when
    // the text is damaged.
    static std::optional<Game> FromSaveText(std::string_view text, ModeKind mode,
                                            std::uint32_t seed, int dealCount,
                                            int rows = kBoardRows, int cols = kBoardCols,
                                            int palette = kPaletteSize);
    static std::optional<Game> FromSaved(const SavedGame& saved, ModeKind mode, std::uint32_t seed,
                                         int dealCount, int rows = kBoardRows,
                                         int cols = kBoardCols, int palette = kPaletteSize);

    bool operator==(const Game&) const = default;
};

}  // namespace tessel::rules
