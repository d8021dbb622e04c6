#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rules/Piece.h"

namespace tessel::rules {

// One tray slot of a saved game.
struct SavedPiece {
    PieceType type = PieceType::O0;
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

// The palette ID of each tray piece, stored beside the text: "3-9-7", the empty-cell marker for
// an empty slot.
using TrayColors = std::array<std::optional<int>, 3>;
std::string FormatTrayColors(const TrayColors& colors);
// Missing or damaged (not three numbers) gives no colour at all; an ID outside the palette
// gives none for its slot. A slot without a colour takes a fresh one, as before colours were
// kept.
TrayColors ParseTrayColors(std::string_view text, int colours);

}  // namespace tessel::rules
