// The demo plays game after game headless; this watches that every game ends on the game-over
// screen and the next one starts, and that the heap, resident memory and the scene stop growing
// once the first games are played. `make soak`; not part of the tests.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/flow/AutoPlay.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"

namespace {

struct Settings {
    int games = 1000;
    int warmGames = 100;  // memory and the scene are compared from here on
    int demoSpeed = 20;
    double clockScale = 1;
    long maxGrowthKb = 1024;
    // Caches reach their high-water marks within a few hundred games (about 50 kB); a record
    // kept of every game adds a third of a kilobyte a game, over 250 kB in a thousand.
    long maxHeapGrowthKb = 128;
};

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes the heap holds for the game; unlike resident memory, a few hundred bytes a game show.
long HeapKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

std::size_t CountNodes(const engine::Node& n) {
    std::size_t count = 1;
    for (const auto& child : n.children())
        count += CountNodes(*child);
    return count;
}

bool ReadInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || v < 1 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool Parse(int argc, char** argv, Settings& s) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view a = argv[i];
        int v = 0;
        if (!ReadInt(argv[i + 1], v))
            return false;
        if (a == "--games")
            s.games = v;
        else if (a == "--demo-speed")
            s.demoSpeed = v;
        else if (a == "--time-scale")
            s.clockScale = v;
        else if (a == "--warm-games")
            s.warmGames = v;
        else
            return false;
    }
    return argc % 2 == 1;
}

int Fail(const std::string& why) {
    std::cerr << "soak: FAILED: " << why << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    Settings cfg;
    if (!Parse(argc, argv, cfg)) {
        std::cerr << "usage: tessel_soak [--games N] [--demo-speed K] [--time-scale K] "
                     "[--warm-games N]\n";
        return 2;
    }
    app::Options o;
    o.headless = true;
    o.memoryStore = true;
    o.demo = true;
    o.demoSpeed = cfg.demoSpeed;
    o.timeScale = cfg.clockScale;
    o.seed = 20261223;
    // Small: the software renderer's cost is not what is watched here.
    o.width = 90;
    o.height = 160;
    app::Session session(o);
    engine::Engine& e = session.engine();
    long logged = 0;
    e.log.sink = [&](std::string_view) { ++logged; };

    const auto wallStart = std::chrono::steady_clock::now();
    tessel::AutoPlay* demo = nullptr;
    for (int i = 0; i < 2000 && !demo; ++i) {
        e.RunFrame();
        if (e.activeScene() && e.activeScene()->name() == "MainScene")
            for (engine::Component* c : e.activeScene()->components())
                if (auto* d = dynamic_cast<tessel::AutoPlay*>(c))
                    demo = d;
    }
    if (!demo)
        return Fail("the main scene never came up with the demo");
    engine::Scene& scene = *e.activeScene();
    tessel::LostScript& lost = *tessel::MainCanvas::Main()->lostScript;
    tessel::Grid& grid = *tessel::MainObjControl::Instant()->grid;

    // A game that takes this long in scaled time is stuck.
    constexpr double kLongestGame = 5000;
    int games = 0, presses = 0;
    double lastEnd = e.time.time;
    bool awaitingStart = false;
    double pressedAt = 0;
    long warmKb = 0, peakKb = 0, warmHeapKb = 0, peakHeapKb = 0;
    std::size_t warmNodes = 0, warmComponents = 0;
    long frames = 0;
    while (games < cfg.games) {
        e.RunFrame();
        ++frames;
        if (!demo->IsRunning())
            return Fail("the demo loop stopped");
        if (demo->games != games) {
            games = demo->games;
            if (tessel::MainState::state != tessel::MainState::State::GameOver ||
                !lost.node().activeSelf())
                return Fail("game " + std::to_string(games) + " ended off the game-over screen");
            lastEnd = e.time.time;
            if (games == cfg.warmGames) {
                warmKb = ResidentKb();
                warmHeapKb = HeapKb();
                warmNodes = CountNodes(scene.root());
                warmComponents = scene.components().size();
            }
            if (games > cfg.warmGames) {
                peakKb = std::max(peakKb, ResidentKb());
                peakHeapKb = std::max(peakHeapKb, HeapKb());
            }
            if (games % 100 == 0)
                std::cout << "game " << games << ": frame " << frames << ", resident "
                          << ResidentKb() << " kB, heap " << HeapKb() << " kB, nodes "
                          << CountNodes(scene.root()) << "\n"
                          << std::flush;
        }
        if (demo->tryAgain != presses) {
            presses = demo->tryAgain;
            if (!awaitingStart)
                pressedAt = e.time.time;
            awaitingStart = true;
        }
        if (awaitingStart && tessel::MainState::state == tessel::MainState::State::Ingame) {
            awaitingStart = false;
            for (const tessel::CubeUnit* cell : grid.grid)
                if (cell)
                    return Fail("game " + std::to_string(games + 1) + " began on a used board");
        }
        if (awaitingStart && e.time.time - pressedAt > 30)
            return Fail("try again after game " + std::to_string(games) + " started no game");
        if (e.time.time - lastEnd > kLongestGame)
            return Fail("game " + std::to_string(games + 1) + " never ended");
    }
    const long endKb = ResidentKb();
    const std::size_t endNodes = CountNodes(scene.root());
    const std::size_t endComponents = scene.components().size();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::cout << "soak: " << games << " games, " << frames << " frames, " << e.time.time
              << " s of game time (demo speed " << cfg.demoSpeed << ", clock x" << cfg.clockScale
              << ") in " << wall << " s\n"
              << "  'Wait game over' lines: " << logged << ", try-again presses: " << presses
              << "\n"
              << "  resident after game " << cfg.warmGames << ": " << warmKb
              << " kB, peak after: " << peakKb << " kB, at the end: " << endKb << " kB\n"
              << "  heap after game " << cfg.warmGames << ": " << warmHeapKb
              << " kB, peak after: " << peakHeapKb << " kB\n"
              << "  scene nodes " << warmNodes << " -> " << endNodes << ", components "
              << warmComponents << " -> " << endComponents << "\n";
    if (peakKb - warmKb > cfg.maxGrowthKb)
        return Fail("resident memory grew by " + std::to_string(peakKb - warmKb) + " kB");
    if (peakHeapKb - warmHeapKb > cfg.maxHeapGrowthKb)
        return Fail("the heap grew by " + std::to_string(peakHeapKb - warmHeapKb) +
                    " kB after game " + std::to_string(cfg.warmGames));
    // A pool may still reach a new high-water mark now and then (it grows only when empty at a
    // request); something made per game and never given back would add hundreds.
    const std::size_t slack = warmNodes / 50;
    if (endNodes > warmNodes + slack || endComponents > warmComponents + slack)
        return Fail("the scene kept growing");
    std::cout << "soak: ok\n";
    return 0;
}
