#pragma once

namespace engine {
class Engine;
}

namespace tessel {

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainScene = "MainScene";

// Registers the loading scene and the main scene, built from assets/scenes/*.json.
// Throws std::runtime_error naming the file when a scene file is missing or malformed.
void RegisterScenes(engine::Engine& engine);

}  // namespace tessel
