#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/RenderGlobals.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Time.h"

namespace engine {

// A scene load that runs in the background and waits for permission to replace the scene.
struct SceneLoad {
    std::string name;
    bool isDone = false;
    bool allowSceneActivation = false;
};

struct EngineConfig {
    std::string assetRoot;
    std::uint64_t seed = 1;
    // Multiplies the platform clock (faster or slower than real time); the game's own
    // timeScale is separate.
    double clockScale = 1.0;
};

// The frame loop: one active scene, time, input, random, store and assets.
class Engine {
  public:
    using SceneBuilder = std::function<void(Scene&)>;
    // One step of a scene built in parts; true while steps remain.
    using SceneStep = std::function<bool()>;
    // Starts building into the scene and returns the step that goes on with it.
    using StagedSceneBuilder = std::function<SceneStep(Scene&)>;

    Engine(Platform& platform, KeyValueStore& store, ImageCodec& codec, EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Time time;
    Input input;
    Random random;
    RenderGlobals renderGlobals;
    Log log;

    Platform& platform() { return platform_; }
    KeyValueStore& store() { return store_; }
    Assets& assets() { return *assets_; }
    AudioDevice& audio() { return platform_.audio(); }
    Vec2 ScreenSize() const { return platform_.ScreenSize(); }

    void RegisterScene(const std::string& name, SceneBuilder builder);
    // A scene built one step a frame when loaded in the background (all at once otherwise),
    // so no frame of the scene that runs meanwhile carries the whole build.
    void RegisterStagedScene(const std::string& name, StagedSceneBuilder builder);
    // Replaces the active scene at once (builds and awakes it).
    Scene& LoadScene(const std::string& name);
    // Builds the scene in the background; it replaces the active scene at the start of the
    // first frame in which it is done and allowed.
    SceneLoad& LoadSceneAsync(const std::string& name);
    Scene* activeScene() { return scene_.get(); }

    // One whole frame in the contract's order.
    void RunFrame();
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void OpenURL(const std::string& url) { platform_.OpenURL(url); }

    // The outside services (advertising, sharing, an overlay); each may be null.
    void SetServices(const Services& services) { services_ = services; }
    AdsSdk* ads() const { return services_.ads; }
    ShareSheet* share() const { return services_.share; }
    Network* network() const { return services_.network; }

    const DrawList& lastDrawList() const { return drawList_; }

  private:
    std::unique_ptr<Scene> Build(const std::string& name);
    const StagedSceneBuilder& BuilderOf(const std::string& name) const;
    void ActivatePendingScene();
    void ReadInput(const PlatformEvents& ev);
    void Draw();
    void AdvanceClock();
    // The scene's tasks see this frame's number and times.
    void ShowClock(Scene& scene, bool betweenFrames) const;

    Platform& platform_;
    KeyValueStore& store_;
    EngineConfig config_;
    std::unique_ptr<Assets> assets_;
    std::map<std::string, StagedSceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> pending_;
    SceneStep pendingStep_;  // set while the pending scene still has steps to build
    std::unique_ptr<SceneLoad> pendingLoad_;
    DrawList drawList_;
    Services services_;
    bool quitRequested_ = false;
};

}  // namespace engine
