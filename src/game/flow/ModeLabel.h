#pragma once

#include "engine/Component.h"
#include "game/board/PlayMode.h"

namespace engine {
class UiText;
}

namespace tessel {

// The small line under the score naming a daily or challenge game, and a challenge passed;
// empty in normal play.
class ModeLabel : public engine::Component {
  public:
    engine::UiText* text = nullptr;

    void Update() override;

  private:
    PlayMode shown_;
    bool passedShown_ = false;
    bool written_ = false;
};

}  // namespace tessel
