#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace tessel {

namespace scenes {
class SceneFile;
}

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
void BuildMainWorld(engine::Scene& scene, const scenes::SceneFile& main);

// The two scene files; each keeps count of the keys its scene has read.
struct SceneFiles {
    std::shared_ptr<scenes::SceneFile> loading;
    std::shared_ptr<scenes::SceneFile> main;
};

// Reads assets/scenes/loading.json and main.json. Throws std::runtime_error naming the file
// when a scene file is missing or malformed.
SceneFiles LoadSceneFiles(const std::string& assetRoot);

// Registers the loading scene and the main scene, built from the files. Building a scene throws
// std::runtime_error naming the file and the key when a value it needs is missing.
SceneFiles RegisterScenes(engine::Engine& engine, SceneOptions options = {});
void RegisterScenes(engine::Engine& engine, const SceneFiles& files, SceneOptions options = {});

}  // namespace tessel
