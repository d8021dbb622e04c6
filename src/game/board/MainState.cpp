/*
 * Gives each screen state and play type a fixed English name. Neither switch has a default label,
 * so the compiler can warn when a new enumerator is left out; a value outside the enum yields an
 * empty string, not null.
 */
#include "game/board/MainState.h"

namespace tessel {

const char* ToString(MainState::State s) {
    switch (s) {
        case MainState::State::Home:
            return "Home";
        case MainState::State::Ingame:
            return "Ingame";
        case MainState::State::GameOver:
            return "GameOver";
        case MainState::State::Pause:
            return "Pause";
        case MainState::State::Waiting:
            return "Waiting";
        case MainState::State::Exit:
            return "Exit";
    }
    return "";
}

const char* ToString(MainState::TypePlay t) {
    switch (t) {
        case MainState::TypePlay::Normal:
            return "Normal";
        case MainState::TypePlay::Tutorial:
            return "Tutorial";
    }
    return "";
}

}  // namespace tessel
