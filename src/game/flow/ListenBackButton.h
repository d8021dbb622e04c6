#pragma once

#include "engine/Component.h"

namespace tessel {

// The phone's back key: quit from the title, pause in play, resume from the menu, try again
// from the game-over screen. A panel over a screen (the challenge list, the statistics, the
// settings) is closed first, and alone. Presses closer than 0.2 s to the last one are ignored;
// one that closed an advert's card over the game counts as the last one too.
class ListenBackButton : public engine::Component {
  public:
    static constexpr double kGuard = 0.2;

    double time = -1;  // game time of the last press handled

    void Update() override;

    void HomeBack();
    void IngameBack();
    void GameOverBack();
    void PauseBack();
    // Closes the topmost open panel; false when none is open.
    bool ClosePanel();
};

}  // namespace tessel
