// Tessel: command line, then the game in a window, headless, or driven by automation.
#include <fstream>
#include <iostream>
#include <iterator>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "game/rules/Replay.h"

namespace {

int Run(const app::Options& options) {
    app::Session session(options);
    if (options.automation) {
        std::string line;
        // Every line gets exactly one answer: a client may wait for each.
        while (!session.quit() && std::getline(std::cin, line))
            std::cout << session.Execute(line) << std::endl;
    } else {
        session.RunLoop();
    }
    session.FinalScreenshot();
    if (options.frameStats)
        std::cerr << session.FrameStatsLine() << std::endl;
    return 0;
}

// Pixel buffers (decoded sprites, their conversions) go back to the system when freed. Left to
// itself the C library raises its threshold after the first such free and keeps later ones in
// the loading workers' heaps, a third more memory held for the rest of the game.
void ReturnLargeBuffers() {
#if defined(__GLIBC__)
    constexpr int kLargeBuffer = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBuffer);
#endif
}

// The rules alone play the run again: no window, store, scene or sound.
int Replay(const std::string& source) {
    std::ostringstream text;
    if (source == "-") {
        text << std::cin.rdbuf();
    } else {
        std::ifstream file(source, std::ios::binary);
        if (!file) {
            std::cerr << "tessel: cannot read the run " << source
                      << ": no such readable file (give a run's JSON file, or - for standard "
                         "input)\n";
            return 2;
        }
        text << file.rdbuf();
    }
    const tessel::rules::ReplayResult result = tessel::rules::ReplayText(text.str());
    std::cout << tessel::rules::FormatReplayResult(result) << std::endl;
    return result.valid ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    ReturnLargeBuffers();
    const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::cerr << "tessel: " << parsed.error << "\n" << app::Usage();
        return 2;
    }
    if (parsed.options->help) {
        std::cout << app::Usage();
        return 0;
    }
    if (parsed.options->replay)
        return Replay(*parsed.options->replay);
    try {
        return Run(*parsed.options);
    } catch (const std::exception& e) {
        std::cerr << "tessel: " << e.what() << "\n";
        return 1;
    }
}
