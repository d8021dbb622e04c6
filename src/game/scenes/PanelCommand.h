#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace tessel {

// Opens a panel nothing in the game opens yet, for automation: "levels" shows the level
// select with the stored levels; "none" closes it again. False for another name or when the
// main scene is not running.
bool ShowPanel(engine::Engine& engine, std::string_view name);

}  // namespace tessel
