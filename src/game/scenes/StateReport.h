#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace tessel {

// One JSON object describing what the player sees: state, score, board, tray, drag, camera.
// Fields of screens that are not up yet are empty.
nlohmann::json DescribeState(engine::Engine& engine);

}  // namespace tessel
