// Frame cost and heap traffic of a headless game: while a piece is dragged, during a clear,
// and over a minute of play.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/KeyValueStore.h"
#include "game/flow/MainState.h"
#include "game/scenes/StateReport.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gTrap{false};  // TESSEL_TRAP_ALLOC=1: abort on the first measured allocation
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Every heap allocation of the process is counted; the benchmarks read the count around
// the frames they measure.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTrap.load(std::memory_order_relaxed)) std::abort();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using nlohmann::json;

struct Game {
    app::Session session;
    platform::HeadlessPlatform& h;

    static app::Options Options(std::uint64_t seed) {
        app::Options o;
        o.headless = true;
        o.automation = true;
        o.memoryStore = true;
        o.seed = seed;
        return o;
    }
    explicit Game(bool tutorial, std::uint64_t seed = 4, void (*seedStore)(engine::KeyValueStore&) = nullptr)
        : session(Options(seed)), h(*session.headless()) {
        if (!tutorial) session.store().SetInt("timeplay", 1);
        if (seedStore) seedStore(session.store());
        Frames(200);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session.engine().RunFrame();
    }
    json State() { return tessel::DescribeState(session.engine()); }
    engine::Vec2 ToScreen(const json& s, float x, float y) {
        const float h2 = s["screen"][1].get<float>() / 2, w2 = s["screen"][0].get<float>() / 2;
        const float ppu = h2 / s["camera"]["halfHeight"].get<float>();
        return {(x - s["camera"]["position"][0].get<float>()) * ppu + w2,
                h2 - (y - s["camera"]["position"][1].get<float>()) * ppu};
    }
    // Finger position that puts the main block of `slot` on cell (r, c).
    engine::Vec2 AimAt(const json& s, int slot, int r, int c) {
        const json& sl = s["tray"][slot];
        return ToScreen(s, c - sl["mainLocal"][0].get<float>(),
                        r - sl["mainLocal"][1].get<float>() - s["distanceTouch"].get<float>());
    }
    void Drop(const json& s, int slot, int r, int c) {
        h.Press(s["tray"][slot]["screen"][0], s["tray"][slot]["screen"][1]);
        Frames(2);
        const engine::Vec2 p = AimAt(s, slot, r, c);
        h.Move(p.x, p.y);
        Frames(14);
        h.Release();
        Frames(2);
    }
};

void BM_DragFrame(benchmark::State& st) {
    Game g(false);
    const json s = g.State();
    g.h.Press(s["tray"][0]["screen"][0], s["tray"][0]["screen"][1]);
    g.Frames(2);
    // Sweep the piece over the board so the landing cell, shadows and highlight keep changing.
    std::vector<engine::Vec2> path;
    for (int i = 0; i < 64; ++i) path.push_back(g.AimAt(s, 0, (i / 8) % 8, i % 8));
    std::size_t k = 0;
    for (int i = 0; i < 120; ++i) {  // warm-up
        g.h.Move(path[k].x, path[k].y);
        k = (k + 1) % path.size();
        g.Frames(1);
    }
    const long before = gAllocations.load();
    gTrap = std::getenv("TESSEL_TRAP_ALLOC") != nullptr;
    long frames = 0;
    for (auto _ : st) {
        g.h.Move(path[k].x, path[k].y);
        k = (k + 1) % path.size();
        g.Frames(1);
        ++frames;
    }
    gTrap = false;
    st.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / std::max(1L, frames));
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMicrosecond);

// The tutorial's first two drops each clear three lines; the second one is measured, with
// the pools warmed by the first.
void BM_ClearAllocations(benchmark::State& st) {
    long allocs = 0, frames = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto game = std::make_unique<Game>(true);
        Game& g = *game;
        g.Drop(g.State(), 1, 3, 2);
        g.Frames(130);  // the first praise image is back in its pool after 2 s
        const json s = g.State();
        // Pick up and aim first (a press from the tray is measured with the drag above).
        g.h.Press(s["tray"][1]["screen"][0], s["tray"][1]["screen"][1]);
        g.Frames(2);
        const engine::Vec2 p = g.AimAt(s, 1, 5, 2);
        g.h.Move(p.x, p.y);
        g.Frames(14);
        st.ResumeTiming();
        const long before = gAllocations.load();
        gTrap = std::getenv("TESSEL_TRAP_ALLOC") != nullptr;
        g.h.Release();
        g.Frames(80);  // drop, bursts, pop-up and count-up (the next step opens at 1.4 s)
        gTrap = false;
        allocs += gAllocations.load() - before;
        frames += 80;
        st.PauseTiming();
        game.reset();
        st.ResumeTiming();
    }
    st.counters["allocs_per_clear"] = benchmark::Counter(static_cast<double>(allocs) / st.iterations());
    st.counters["frames"] = static_cast<double>(frames) / st.iterations();
}
BENCHMARK(BM_ClearAllocations)->Unit(benchmark::kMillisecond)->Iterations(3);

// A restored game on a checkerboard in which no piece of the tray fits: it ends once loaded.
void SeedLostGame(engine::KeyValueStore& store) {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) cells += (r + c) % 2 == 0 ? "3-" : "9-";
    store.SetInt("continue", 1);
    store.SetString("continuedata", cells + "+120+O1-0+I0-0+I0-1");
}

// The first fitting place of the first piece that fits anywhere; false when none does.
bool FirstFit(const json& s, int& slot, int& row, int& col) {
    for (slot = 0; slot < 3; ++slot) {
        if (s["tray"][slot]["state"] != "Show") continue;
        for (row = 0; row < 8; ++row)
            for (col = 0; col < 8; ++col) {
                bool fits = true;
                for (const auto& b : s["tray"][slot]["blocks"]) {
                    const int rr = row + b[0].get<int>(), cc = col + b[1].get<int>();
                    fits = fits && rr >= 0 && cc >= 0 && rr < 8 && cc < 8 && s["board"]["cells"][rr][cc] == -1;
                }
                if (fits) return true;
            }
    }
    return false;
}

// Heap allocations over a whole game-over sequence, from the frame the game ends to the screen
// fully up and the card closed (6.6 s), then over try again into the new game with its tray dealt (2 s). Warmed by
// one game over and try again first, so pools and buffers have their size; the measured game
// is played out by a bot and ends by itself.
void BM_GameOverAllocations(benchmark::State& st) {
    using tessel::MainState;
    for (auto _ : st) {
        Game g(false, 4, SeedLostGame);
        g.Frames(400);  // the restored game's sequence, and the card gone
        g.h.Back();
        g.Frames(150);
        long sequence = -1, sequenceFrames = 0;
        // Plays until the game ends; the frame in which it ends is the first one counted.
        auto frame = [&] {
            const long before = gAllocations.load();
            g.Frames(1);
            if (sequence < 0 && MainState::state == MainState::State::Waiting) sequence = 0;
            if (sequence >= 0) {
                sequence += gAllocations.load() - before;
                ++sequenceFrames;
            }
        };
        for (int move = 0; move < 400 && sequence < 0; ++move) {
            const json s = g.State();
            int slot = 0, r = 0, c = 0;
            if (s["state"] != "Ingame" || !FirstFit(s, slot, r, c)) {
                frame();
                continue;
            }
            g.h.Press(s["tray"][slot]["screen"][0], s["tray"][slot]["screen"][1]);
            g.Frames(2);
            const engine::Vec2 p = g.AimAt(s, slot, r, c);
            g.h.Move(p.x, p.y);
            g.Frames(14);
            g.h.Release();
            for (int i = 0; i < 4; ++i) frame();
        }
        if (sequence < 0) {
            st.SkipWithError("the bot's game did not end");
            return;
        }
        gTrap = std::getenv("TESSEL_TRAP_ALLOC") != nullptr;
        while (sequenceFrames < 400) frame();  // 6.6 s: the screen up and the card gone
        const long tryAgainBefore = gAllocations.load();
        g.h.Back();
        g.Frames(120);
        gTrap = false;
        const long tryAgain = gAllocations.load() - tryAgainBefore;
        st.counters["allocs_gameover_sequence"] = static_cast<double>(sequence);
        st.counters["allocs_per_frame_gameover"] = static_cast<double>(sequence) / sequenceFrames;
        st.counters["allocs_try_again"] = static_cast<double>(tryAgain);
        st.counters["ingame_after"] = MainState::state == MainState::State::Ingame ? 1 : 0;
    }
}
BENCHMARK(BM_GameOverAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// A minute of play: a bot drops pieces, clearing where it can; restarts are not needed since a
// game lasts long enough. Reports the peak resident memory of the process.
void BM_MinuteOfPlay(benchmark::State& st) {
    for (auto _ : st) {
        Game g(false, 9);
        long frame = 0;
        while (frame < 3600) {
            const json s = g.State();
            if (s["state"] != "Ingame") {
                g.Frames(60);
                frame += 60;
                continue;
            }
            bool moved = false;
            for (int slot = 0; slot < 3 && !moved; ++slot) {
                if (s["tray"][slot]["state"] != "Show") continue;
                for (int r = 0; r < 8 && !moved; ++r)
                    for (int c = 0; c < 8 && !moved; ++c) {
                        bool fits = true;
                        for (const auto& b : s["tray"][slot]["blocks"]) {
                            const int rr = r + b[0].get<int>(), cc = c + b[1].get<int>();
                            fits = fits && rr >= 0 && cc >= 0 && rr < 8 && cc < 8 && s["board"]["cells"][rr][cc] == -1;
                        }
                        if (fits) {
                            g.Drop(s, slot, r, c);
                            frame += 18;
                            moved = true;
                        }
                    }
            }
            if (!moved) {
                g.Frames(10);
                frame += 10;
            }
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    st.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_MinuteOfPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
