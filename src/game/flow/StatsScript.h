#pragma once

#include <array>

#include "engine/Component.h"

namespace engine {
class UiText;
}

namespace tessel {

// The statistics panel: what the player has done in the mode of the last game.
class StatsScript : public engine::Component {
  public:
    engine::UiText* titleText = nullptr;
    // Games played, average, best, most lines in one move, longest clear streak.
    std::array<engine::UiText*, 5> values{};

    void Show();
    void Close();
    bool IsOpen() const;
};

}  // namespace tessel
