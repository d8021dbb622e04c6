/*
 * Derives the store keys of a mode's saved game by adding suffixes to one prefix.
 */
#include "game/board/SaveKeys.h"

namespace tessel {

namespace {

SaveKeys WithPrefix(const std::string& prefix) {
    // These fill SaveKeys in field order, so a reordered field would silently take another's key;
    // the flag is the bare prefix.
    return {prefix + "data", prefix,          prefix + "colors", prefix + "seed", prefix + "level",
            prefix + "date", prefix + "deal", prefix + "streak", prefix + "run"};
}

}  // namespace

SaveKeys SaveKeys::For(ModeKind kind) {
    switch (kind) {
        case ModeKind::Daily:
            return WithPrefix("dailygame");
        case ModeKind::Challenge:
            return WithPrefix("challengegame");
        case ModeKind::Normal:
            break;
    }
    return WithPrefix("continue");
}

}  // namespace tessel
