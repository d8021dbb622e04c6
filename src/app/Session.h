#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "engine/Network.h"

namespace engine {
class Network;
class ShareSheet;
}  // namespace engine

namespace platform {
class HeadlessPlatform;
class SdlPlatform;
class SdlImageCodec;
class HouseAds;
class RecordedShare;
class ScriptedInput;
class SqliteStore;
class WebPlatform;
class WebShare;
}  // namespace platform

namespace app {

// One run of the game: store, platform, engine and scenes, from the command line.
// Throws std::runtime_error with one clear line when something outside is missing.
class Session {
  public:
    // `network`, when given, is the way to the leaderboard instead of the one the options
    // and the store name (tests hand in a scripted one).
    explicit Session(const Options& options, std::unique_ptr<engine::Network> network = nullptr);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    engine::Engine& engine() { return *engine_; }
    engine::KeyValueStore& store() { return *store_; }
    // The scripted platform, when headless (null with a window).
    platform::HeadlessPlatform* headless() { return headless_.get(); }
    // The window, when there is one (null headless).
    platform::SdlPlatform* window() { return window_.get(); }
    platform::HouseAds& ads() { return *ads_; }
    // What was shared, when headless (null with a window).
    platform::RecordedShare* recordedShare() { return recordedShare_; }
#ifdef __EMSCRIPTEN__
    // The browser's platform (the page's canvas).
    platform::WebPlatform& web() {
        return *web_;
    }
#endif

    // Plays until the window closes or --frames / --seconds are used up.
    void RunLoop();
    // One automation command; returns its one-line answer.
    std::string Execute(std::string_view line);
    bool quit() const {
        return quit_ || engine_->quitRequested();
    }
    // The --screenshot at the end of a run.
    void FinalScreenshot();
    // The frames run and shown so far, and a line on how the screen is drawn (--frame-stats).
    std::string FrameStatsLine() const;

  private:
    bool Finished(long frames) const;
    // The window's fullscreen choice goes to the store when the player changes it.
    void KeepFullscreen();
    void OpenStore();
    std::string Run(std::string_view line);
    // The commands without arguments.
    std::string RunBare(std::string_view cmd);
    // `mode normal`, `mode daily [YYYYMMDD]`, `mode challenge N`.
    std::string RunMode(const std::vector<std::string_view>& words);
    std::string RunResize(const std::vector<std::string_view>& words);
    // The run of the game on the board as one JSON line, or why there is none.
    std::string RunOfGame() const;
    void MakeServices();
    // The leaderboard's server: the one given now (and kept), else the one kept before.
    void MakeNetwork();
    // `type TEXT`, `key backspace|enter`.
    std::string RunKey(const std::vector<std::string_view>& words);
    // The texts shared since the last call, where they are kept (headless, the browser).
    std::vector<std::string> TakeShared();

    Options options_;
    std::unique_ptr<engine::KeyValueStore> store_;
    platform::SqliteStore* sqlite_ = nullptr;  // the store, when it is a file
    std::unique_ptr<platform::SdlImageCodec> codec_;
    std::unique_ptr<platform::HeadlessPlatform> headless_;
    std::unique_ptr<platform::SdlPlatform> window_;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<platform::WebPlatform> web_;
#endif
    // Where automation's finger and app commands go: the headless or the browser's platform.
    platform::ScriptedInput* input_ = nullptr;
    engine::Platform* platform_ = nullptr;
    // The services outlive the engine: its scenes hold adverts of theirs.
    std::unique_ptr<platform::HouseAds> ads_;
    std::unique_ptr<engine::ShareSheet> share_;
    std::unique_ptr<engine::Network> network_;
    platform::RecordedShare* recordedShare_ = nullptr;
#ifdef __EMSCRIPTEN__
    platform::WebShare* webShare_ = nullptr;
#endif
    std::unique_ptr<engine::Engine> engine_;
    bool quit_ = false;
    bool keptFullscreen_ = false;
};

}  // namespace app
