#pragma once

#include <cstdint>

namespace tessel {

// Which screen the game is in, and whether this game is the tutorial.
class MainState {
  public:
    enum class State : std::int32_t {
        Home = 0,
        Ingame = 1,
        GameOver = 2,
        Pause = 3,
        Waiting = 4,
        Exit = 5
    };
    enum class TypePlay : std::int32_t { Normal = 0, Tutorial = 1 };

    static inline State state = State::Home;
    static inline TypePlay typePlay = TypePlay::Normal;

    static void SetState(State newState) { state = newState; }
    static State GetState() { return state; }
    // Start-up values, for a new main scene (and for tests).
    static void ResetToStart() {
        state = State::Home;
        typePlay = TypePlay::Normal;
    }
};

const char* ToString(MainState::State s);
const char* ToString(MainState::TypePlay t);

}  // namespace tessel
