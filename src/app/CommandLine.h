#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/RendererChoice.h"

namespace app {

struct Options {
    bool headless = false;
    int width = 540;
    int height = 960;
    std::uint64_t seed = 0;  // 0: from the clock
    std::optional<std::string> storePath;
    bool memoryStore = false;
    double timeScale = 1.0;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::string> screenshot;
    bool automation = false;
    std::optional<std::string> assets;
    std::optional<std::string> server;  // the leaderboard's address, stored once given
    bool ads = true;                    // the house adverts; --ads off leaves them out
    bool fps = false;                   // the frame-time line
    bool frameStats = false;            // frames run and shown, on stderr at exit
    bool demo = false;                  // the game plays itself
    bool fullscreen = false;            // the window starts over the whole desktop
    platform::RendererMode renderer = platform::RendererMode::Auto;  // how the window draws
    std::optional<int> demoSpeed;  // the demo's time scale instead of main.json's
    bool help = false;
    // A run to check with the rules alone: a file, or "-" for standard input.
    std::optional<std::string> replay;
};

struct ParseResult {
    std::optional<Options> options;  // empty: bad command line
    std::string error;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string Usage();

}  // namespace app
