// Tessel: command line, platform choice, first scene, frame loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "app/Automation.h"
#include "app/CommandLine.h"
#include "engine/Engine.h"
#include "game/scenes/SceneLoader.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

#ifndef TESSEL_ASSET_DIR
#define TESSEL_ASSET_DIR "assets"
#endif

namespace {

std::string AssetRoot(const app::Options& o) {
    if (o.assets) return *o.assets;
    if (const char* env = std::getenv("TESSEL_ASSETS")) return env;
    return TESSEL_ASSET_DIR;
}

std::unique_ptr<engine::KeyValueStore> OpenStore(const app::Options& o) {
    if (o.memoryStore) return std::make_unique<platform::MemoryStore>();
    const std::string path = o.storePath ? *o.storePath : platform::SqliteStore::DefaultPath();
    return std::make_unique<platform::SqliteStore>(path);
}

std::uint64_t Seed(const app::Options& o) {
    if (o.seed != 0) return o.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool Finished(const engine::Engine& e, const app::Options& o, long frames) {
    if (o.frames && frames >= *o.frames) return true;
    if (o.seconds && e.time.realtime + 1e-9 >= *o.seconds) return true;
    return false;
}

int Run(const app::Options& o) {
    const std::string assets = AssetRoot(o);
    if (!std::filesystem::exists(assets + "/scenes/main.json"))
        throw std::runtime_error("game data not found in " + assets +
                                 " (build with `make`, or point --assets at the build's assets folder)");
    auto store = OpenStore(o);
    platform::SdlImageCodec codec;
    std::unique_ptr<platform::HeadlessPlatform> headless;
    std::unique_ptr<platform::SdlPlatform> window;
    engine::Platform* plat = nullptr;
    if (o.headless || o.automation) {
        headless = std::make_unique<platform::HeadlessPlatform>(o.width, o.height);
        plat = headless.get();
    } else {
        window = std::make_unique<platform::SdlPlatform>(o.width, o.height);
        plat = window.get();
    }
    engine::Engine eng(*plat, *store, codec, engine::EngineConfig{assets, Seed(o), o.timeScale});
    tessel::SceneOptions sceneOptions;
    sceneOptions.demo = o.demo;
    tessel::RegisterScenes(eng, sceneOptions);
    eng.LoadScene(tessel::kLoadingScene);

    if (o.automation) {
        app::AutomationTarget target;
        auto& h = *headless;
        target.press = [&h](engine::Vec2 p) { h.Press(p.x, p.y); };
        target.move = [&h](engine::Vec2 p) { h.Move(p.x, p.y); };
        target.release = [&h] { h.Release(); };
        target.back = [&h] { h.Back(); };
        target.background = [&h] { h.Background(); };
        target.foreground = [&h] { h.Foreground(); };
        target.takeSounds = [&h] { return h.nullAudio().TakePlayed(); };
        app::RunAutomation(eng, target, std::cin, std::cout);
    } else {
        long frames = 0;
        while (!eng.quitRequested() && !Finished(eng, o, frames)) {
            eng.RunFrame();
            ++frames;
        }
    }
    if (o.screenshot && !plat->renderer().Screenshot(*o.screenshot))
        throw std::runtime_error("could not write the screenshot " + *o.screenshot);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::cerr << "tessel: " << parsed.error << "\n" << app::Usage();
        return 2;
    }
    if (parsed.options->help) {
        std::cout << app::Usage();
        return 0;
    }
    try {
        return Run(*parsed.options);
    } catch (const std::exception& e) {
        std::cerr << "tessel: " << e.what() << "\n";
        return 1;
    }
}
