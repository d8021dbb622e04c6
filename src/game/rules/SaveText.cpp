#include "game/rules/SaveText.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "game/rules/Score.h"

namespace tessel::rules {

namespace {

constexpr char kFieldSeparator = '+';
constexpr char kEntrySeparator = '-';
constexpr std::size_t kFieldCount = 5;

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

// Plain decimal digits only, as the writer puts them: no sign, no spaces, no overflow.
std::optional<int> ParseNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (char ch : text) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Above 8 is an empty cell (the writer uses 9); a block's colour must be in the palette.
bool IsCellValue(int value, int colours) {
    return value >= SavedGame::emptyCell || value < colours;
}

// A board without a free cell can never be written: a full line is always cleared, and
// nothing could be dealt on it.
bool HasFreeCell(const std::vector<int>& cells) {
    return std::any_of(cells.begin(), cells.end(),
                       [](int value) { return value >= SavedGame::emptyCell; });
}

// Every cell followed by "-": the split leaves one empty piece after the last cell.
std::optional<std::vector<int>> ParseCells(std::string_view field, int rows, int cols,
                                           int colours) {
    const std::vector<std::string_view> entries = Split(field, kEntrySeparator);
    const std::size_t cellCount = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (entries.size() != cellCount + 1 || !entries.back().empty()) {
        return std::nullopt;
    }
    std::vector<int> cells;
    cells.reserve(cellCount);
    for (std::size_t i = 0; i < cellCount; ++i) {
        const std::optional<int> value = ParseNumber(entries[i]);
        if (!value || !IsCellValue(*value, colours)) {
            return std::nullopt;
        }
        cells.push_back(*value);
    }
    if (!HasFreeCell(cells)) {
        return std::nullopt;
    }
    return cells;
}

// An empty field is an empty slot; otherwise exactly a type name and a turn count. A name that
// is no type's is the single block, so one odd name does not cost the player the game.
bool ParseSlot(std::string_view field, std::optional<SavedPiece>& slot) {
    slot.reset();
    if (field.empty()) {
        return true;
    }
    const std::vector<std::string_view> parts = Split(field, kEntrySeparator);
    if (parts.size() != 2) {
        return false;
    }
    const std::optional<int> rotateTime = ParseNumber(parts[1]);
    if (!rotateTime) {
        return false;
    }
    slot = SavedPiece{TypeFromName(parts[0]), *rotateTime};
    return true;
}

}  // namespace

std::string FormatSaveText(const SavedGame& game) {
    std::string text;
    for (int cell : game.cells) {
        text += std::to_string(cell);
        text += kEntrySeparator;
    }
    text += kFieldSeparator;
    text += std::to_string(game.score);
    for (const std::optional<SavedPiece>& slot : game.tray) {
        text += kFieldSeparator;
        if (slot) {
            text += Name(slot->type);
            text += kEntrySeparator;
            text += std::to_string(slot->rotateTime);
        }
    }
    return text;
}

std::optional<SavedGame> ParseSaveText(std::string_view text, int rows, int cols, int colours) {
    if (rows < 0 || cols < 0) {
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = Split(text, kFieldSeparator);
    if (fields.size() != kFieldCount) {
        return std::nullopt;
    }
    SavedGame game;
    std::optional<std::vector<int>> cells = ParseCells(fields[0], rows, cols, colours);
    const std::optional<int> score = ParseNumber(fields[1]);
    // A score above the ceiling would overflow with the next drop.
    if (!cells || !score || *score > kMaxScore) {
        return std::nullopt;
    }
    game.cells = std::move(*cells);
    game.score = *score;
    for (std::size_t i = 0; i < game.tray.size(); ++i) {
        if (!ParseSlot(fields[i + 2], game.tray[i])) {
            return std::nullopt;
        }
    }
    return game;
}

std::string FormatTrayColors(const TrayColors& colors) {
    std::string text;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (i > 0) {
            text += kEntrySeparator;
        }
        text += std::to_string(colors[i].value_or(SavedGame::emptyCell));
    }
    return text;
}

TrayColors ParseTrayColors(std::string_view text, int colours) {
    TrayColors colors;
    const std::vector<std::string_view> entries = Split(text, kEntrySeparator);
    if (entries.size() != colors.size()) {
        return {};
    }
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::optional<int> id = ParseNumber(entries[i]);
        if (!id) {
            return {};
        }
        if (*id < colours && *id < SavedGame::emptyCell) {
            colors[i] = *id;
        }
    }
    return colors;
}

}  // namespace tessel::rules
