#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board/TypePattem.h"

namespace tessel {

// One tray slot of a saved game.
struct SavedPiece {
    TypePattem::Type type = TypePattem::Type::O0;
    int rotateTime = 0;
    bool operator==(const SavedPiece&) const = default;
};

// A saved game as plain values: the cells row by row from the bottom, the score, the tray.
struct SavedGame {
    // The marker of an empty cell.
    static constexpr int emptyCell = 9;

    std::vector<int> cells;
    int score = 0;
    std::array<std::optional<SavedPiece>, 3> tray;
    bool operator==(const SavedGame&) const = default;
};

// The stored text: cells each followed by "-", then "+score", then "+Name-turns" per slot.
std::string FormatSaveText(const SavedGame& game);

// The whole text checked against a board of rows x cols and a palette of `colours` entries;
// nothing when any part is damaged (a board with no free cell, a score above the ceiling
// included), so a board is never half built from it. An unknown type name reads as O0.
std::optional<SavedGame> ParseSaveText(std::string_view text, int rows, int cols,
                                       int colours = SavedGame::emptyCell);

}  // namespace tessel
