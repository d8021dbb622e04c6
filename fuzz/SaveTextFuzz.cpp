// The saved-game reader over arbitrary bytes: whatever it accepts must fit the board, and
// writing an accepted game and reading it again must give the same game.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "game/board/SaveText.h"
#include "game/board/TypePattem.h"

namespace {

using tessel::SavedGame;
using tessel::SavedPiece;
using tessel::TypePattem;

// The main scene's board and palette, and the worked example's small board.
struct BoardSize {
    int rows;
    int cols;
    int colours;
};
constexpr BoardSize kBoards[] = {{8, 8, 9}, {2, 3, 9}};

void Require(bool ok, const char* rule, const BoardSize& board) {
    if (!ok) {
        std::fprintf(stderr, "broken rule on the %dx%d board: %s\n", board.rows, board.cols, rule);
        std::abort();
    }
}

// A cell holds a palette colour or is empty: 9 is the writer's mark, above 9 reads as empty.
bool IsCell(int value, int colours) {
    return (value >= 0 && value < colours) || value >= SavedGame::emptyCell;
}

bool IsPiece(const SavedPiece& piece) {
    const int type = static_cast<int>(piece.type);
    return type >= 0 && type < TypePattem::typeCount && *TypePattem::Name(piece.type) != '\0' &&
           piece.rotateTime >= 0;
}

void CheckFitsBoard(const SavedGame& game, const BoardSize& board) {
    Require(game.cells.size() == static_cast<std::size_t>(board.rows * board.cols),
            "one cell per board cell", board);
    for (int cell : game.cells) {
        Require(IsCell(cell, board.colours), "every cell a palette colour or empty", board);
    }
    Require(game.score >= 0, "score not negative", board);
    for (const std::optional<SavedPiece>& slot : game.tray) {
        Require(!slot || IsPiece(*slot), "every tray piece a known type turned >= 0 times", board);
    }
}

void CheckRoundTrip(const SavedGame& game, const BoardSize& board) {
    const std::string written = tessel::FormatSaveText(game);
    const std::optional<SavedGame> again =
        tessel::ParseSaveText(written, board.rows, board.cols, board.colours);
    Require(again.has_value(), "a written game reads back", board);
    Require(*again == game, "a written game reads back as the same game", board);
    Require(tessel::FormatSaveText(*again) == written, "writing it again gives the same text",
            board);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const BoardSize& board : kBoards) {
        const std::optional<SavedGame> game =
            tessel::ParseSaveText(text, board.rows, board.cols, board.colours);
        if (game) {
            CheckFitsBoard(*game, board);
            CheckRoundTrip(*game, board);
        }
    }
    return 0;
}
