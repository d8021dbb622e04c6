#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace tessel {

// Opens a panel for automation as its button would: "levels" shows the challenge list with
// the stored levels, "stats" the statistics of the last game's mode; "none" closes both.
// False for another name or when the main scene is not running.
bool ShowPanel(engine::Engine& engine, std::string_view name);

}  // namespace tessel
