#pragma once

#include <optional>

#include "game/scenes/SceneJson.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace tessel {

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainScene = "MainScene";

// What the command line adds to the scenes.
struct SceneOptions {
    bool fps = false;              // the frame-time line at the top left
    bool demo = false;             // the demo auto-player plays by itself
    std::optional<int> demoSpeed;  // its time scale instead of the authored one
    bool refit = false;            // the view fits the screen again whenever its size changes
};

// The world of the main scene alone, from main.json: the control, camera, board, pieces, tray,
// bursts, tutorial finger and sounds, without the screens above them.
void BuildMainWorld(engine::Scene& scene, const scenes::Json& main);

// Registers the loading scene and the main scene, built from assets/scenes/*.json.
// Throws std::runtime_error naming the file when a scene file is missing or malformed.
void RegisterScenes(engine::Engine& engine, SceneOptions options = {});

}  // namespace tessel
