#pragma once

#include "engine/Component.h"

namespace tessel {

// The phone's back key: quit from the title, pause in play, resume from the menu, try again
// from the game-over screen. Presses closer than 0.2 s to the last one are ignored.
class ListenBackButton : public engine::Component {
  public:
    static constexpr double kGuard = 0.2;

    double time = -1;  // game time of the last press handled

    void Update() override;

    void HomeBack();
    void IngameBack();
    void GameOverBack();
    void PauseBack();
};

}  // namespace tessel
