/*
 * Activates its node and holds the game in Exit for duration seconds, then sets Home or GameOver
 * before hiding the node again.
 */
#include "game/flow/Exit.h"

#include "engine/Node.h"
#include "game/board/MainState.h"

namespace tessel {

void Exit::StartWait(bool isHome) {
    SetActive(true);
    StartTask(Wait(isHome));
}

engine::Task Exit::Wait(bool isHome) {
    MainState::state = MainState::State::Exit;
    co_await engine::Wait(duration);
    MainState::state = isHome ? MainState::State::Home : MainState::State::GameOver;
    SetActive(false);
}

void Exit::SetActive(bool isActive) {
    node().SetActive(isActive);
}

}  // namespace tessel
