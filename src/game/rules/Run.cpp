/*
 * Writes a run as one line of JSON and reads it back. ReadRun guards Read, which parses the text
 * and lets ReadHeader and then ReadMoves fill a local Run. These two return false once they have
 * put the reason into the shared RunRead, so the first fault found is the one reported. Only the
 * form and ranges are checked here; whether the seed fits and the moves can be played is left to
 * Replay.
 */
#include "game/rules/Run.h"

#include <climits>
#include <exception>

#include "game/rules/JsonReader.h"
#include "game/rules/Score.h"

namespace tessel::rules {

namespace {

// The range is tested in 64 bits, before a caller narrows the value, so a large number is refused
// instead of wrapping. The integer flag keeps out forms such as 3.0 and 1e2. On failure `out` is
// left as it was.
bool ReadInt(const JsonValue& value, std::int64_t low, std::int64_t high, std::int64_t& out) {
    if (value.kind != JsonValue::Kind::Number || !value.integer || value.number < low ||
        value.number > high) {
        return false;
    }
    out = value.number;
    return true;
}

// A named member that must be a whole number in [low, high].
bool ReadField(const JsonValue& object, const char* name, std::int64_t low, std::int64_t high,
               std::int64_t& out, RunRead& read) {
    const JsonValue* value = object.Find(name);
    if (value == nullptr) {
        read.reason = std::string("the run has no \"") + name + "\"";
        return false;
    }
    if (!ReadInt(*value, low, high, out)) {
        read.reason = std::string("\"") + name + "\" is not a whole number from " +
                      std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    return true;
}

// Any three numbers that fit an int make a move, even [-5, 99, 0]; tray and board limits are left
// to Game::Apply during the replay.
bool ReadMove(const JsonValue& value, Move& move) {
    if (value.kind != JsonValue::Kind::Array || value.items.size() != 3) {
        return false;
    }
    std::int64_t slot = 0, row = 0, col = 0;
    if (!ReadInt(value.items[0], INT_MIN, INT_MAX, slot) ||
        !ReadInt(value.items[1], INT_MIN, INT_MAX, row) ||
        !ReadInt(value.items[2], INT_MIN, INT_MAX, col)) {
        return false;
    }
    move = {static_cast<int>(slot), static_cast<int>(row), static_cast<int>(col)};
    return true;
}

bool ReadMoves(const JsonValue& object, Run& run, RunRead& read) {
    const JsonValue* moves = object.Find("moves");
    if (moves == nullptr || moves->kind != JsonValue::Kind::Array) {
        read.reason = "the run has no \"moves\" list";
        return false;
    }
    run.moves.reserve(moves->items.size());
    for (std::size_t i = 0; i < moves->items.size(); ++i) {
        Move move;
        if (!ReadMove(moves->items[i], move)) {
            // For [[0,1,2],[1,3]] this is 1, as the second entry has two items. No other fault in
            // reading sets the index, so it otherwise stays -1.
            read.move = static_cast<int>(i);
            read.reason = "move " + std::to_string(i) + " is not [slot, row, col] in whole numbers";
            return false;
        }
        run.moves.push_back(move);
    }
    return true;
}

bool ReadHeader(const JsonValue& object, Run& run, RunRead& read) {
    std::int64_t version = 0;
    if (!ReadField(object, "version", INT_MIN, INT_MAX, version, read)) {
        return false;
    }
    run.version = static_cast<int>(version);
    // The version is settled before other members are read, so a run in another format is reported
    // as such and not as lacking some field.
    if (run.version != kRunVersion) {
        read.reason = "unknown version " + std::to_string(run.version);
        return false;
    }
    const JsonValue* mode = object.Find("mode");
    // The order of the tests matters: the null check guards mode->text, and run.mode is compared
    // only once the word has been recognised. "normal" is a known word but is refused, as such a
    // game has no day or level to derive its seed from.
    if (mode == nullptr || mode->kind != JsonValue::Kind::String ||
        !ModeKindFromString(mode->text, run.mode) || run.mode == ModeKind::Normal) {
        read.reason = "unknown mode: a run is of a daily or a challenge game";
        return false;
    }
    std::int64_t value = 0;
    // The mode decides which member is required. The other one is not looked at if present, and
    // its field in the run stays 0.
    if (run.mode == ModeKind::Daily) {
        if (!ReadField(object, "day", 0, INT_MAX, value, read)) {
            return false;
        }
        run.day = static_cast<int>(value);
    } else {
        if (!ReadField(object, "level", 1, INT_MAX, value, read)) {
            return false;
        }
        run.level = static_cast<int>(value);
    }
    // The upper bound makes the cast to 32 bits lossless.
    if (!ReadField(object, "seed", 0, UINT32_MAX, value, read)) {
        return false;
    }
    run.seed = static_cast<std::uint32_t>(value);
    // This is the same ceiling that ParseSaveText sets for a saved score.
    if (!ReadField(object, "score", 0, kMaxScore, value, read)) {
        return false;
    }
    run.score = static_cast<int>(value);
    return true;
}

RunRead Read(std::string_view text) {
    RunRead read;
    JsonRead json = ReadJson(text);
    if (!json.value) {
        read.reason = "the run is not JSON: " + json.error;
        return read;
    }
    if (json.value->kind != JsonValue::Kind::Object) {
        read.reason = "the run is not a JSON object";
        return read;
    }
    Run run;
    // The moves are not examined when the header is faulty. The run is handed over only after both
    // steps succeed, so a caller never receives a half-filled one.
    if (!ReadHeader(*json.value, run, read) || !ReadMoves(*json.value, run, read)) {
        return read;
    }
    read.run = std::move(run);
    return read;
}

}  // namespace

std::string FormatRun(const Run& run) {
    std::string out =
        "{\"version\":" + std::to_string(run.version) + ",\"mode\":\"" + ToString(run.mode) + "\",";
    // Only the member belonging to the mode is written, so a level set on a daily run is lost and
    // reads back as 0. A normal run would be written with a day, but ReadRun refuses it.
    if (run.mode == ModeKind::Challenge) {
        out += "\"level\":" + std::to_string(run.level) + ",";
    } else {
        out += "\"day\":" + std::to_string(run.day) + ",";
    }
    out += "\"seed\":" + std::to_string(run.seed) + ",\"moves\":[";
    for (std::size_t i = 0; i < run.moves.size(); ++i) {
        const Move& m = run.moves[i];
        // The comma goes before each move but the first, because JSON allows none after the last;
        // a run without moves gives [].
        if (i > 0) {
            out += ",";
        }
        out += "[" + std::to_string(m.slot) + "," + std::to_string(m.row) + "," +
               std::to_string(m.col) + "]";
    }
    out += "],\"score\":" + std::to_string(run.score) + "}";
    return out;
}

RunRead ReadRun(std::string_view text) noexcept {
    try {
        return Read(text);
    } catch (const std::exception& e) {
        // Only memory can run out here; the answer still comes.
        RunRead read;
        read.reason = std::string("the run could not be read: ") + e.what();
        return read;
    } catch (...) {
        RunRead read;
        read.reason = "the run could not be read";
        return read;
    }
}

}  // namespace tessel::rules
