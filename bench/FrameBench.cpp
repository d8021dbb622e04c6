// Frame cost and heap traffic of a headless game: while a piece is dragged, during clears,
// over a minute of play at a small and a phone-sized screen, and at start-up.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/Session.h"
#include "engine/KeyValueStore.h"
#include "game/board/MainState.h"
#include "game/scenes/StateReport.h"
#include "platform/ads/HouseAds.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlBlendedCopy.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlSoftwareFrame.h"
#include "platform/sdl/SdlTurnedSprite.h"

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gTrap{false};  // TESSEL_TRAP_ALLOC=1: abort on the first measured allocation
long gSkip = -1;                 // TESSEL_TRAP_SKIP=N: on the one after the first N instead

void CountAllocation() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTrap.load(std::memory_order_relaxed)) {
        if (gSkip < 0) {
            const char* skip = std::getenv("TESSEL_TRAP_SKIP");
            gSkip = skip ? std::atol(skip) : 0;
        }
        if (gSkip-- > 0)
            return;
        gTrap = false;
        std::abort();
    }
}
}  // namespace

// Every heap allocation of the process is counted where the C library makes it, so operator
// new and the libraries' own mallocs (SDL's included) all show; the benchmarks read the count
// around the frames they measure.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) {
    CountAllocation();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    CountAllocation();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    CountAllocation();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    CountAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    CountAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    CountAllocation();
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;
}
}

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

double MonotonicS() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The peak resident memory of one benchmark alone. On Linux, writing "5" to clear_refs resets
// the process's high-water mark to what is resident now (after the heap's free pages went back),
// and VmHWM is the peak since; where clear_refs cannot be written, getrusage's ru_maxrss is the
// peak of the whole bench process, so a benchmark after a larger one reports the larger one's.
class PeakRss {
  public:
    PeakRss() {
        malloc_trim(0);
        if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
            reset_ = std::fputs("5", f) >= 0;
            reset_ = std::fclose(f) == 0 && reset_;
        }
        startKb_ = Status("VmRSS:");
    }
    double Mb() const {
        const long kb = reset_ ? Status("VmHWM:") : -1;
        if (kb >= 0) {
            return static_cast<double>(kb) / 1024.0;
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    // What was resident as it started (what earlier benchmarks left), in MB; -1: not known.
    double StartMb() const { return startKb_ < 0 ? -1 : static_cast<double>(startKb_) / 1024.0; }
    bool Reset() const { return reset_; }

  private:
    // A "Name: N kB" line of /proc/self/status; -1 when there is none.
    static long Status(const char* name) {
        std::FILE* f = std::fopen("/proc/self/status", "r");
        if (!f) {
            return -1;
        }
        char line[256];
        long kb = -1;
        const std::size_t n = std::strlen(name);
        while (kb < 0 && std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, name, n) == 0 && std::sscanf(line + n, "%ld", &kb) != 1) {
                kb = -1;
            }
        }
        std::fclose(f);
        return kb;
    }

    bool reset_ = false;
    long startKb_ = -1;
};

// Frame times in milliseconds, summarised.
struct FrameTimes {
    std::vector<double> ms;
    double Percentile(double p) const {
        if (ms.empty())
            return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        const auto i = static_cast<std::size_t>(p * static_cast<double>(s.size() - 1) + 0.5);
        return s[std::min(i, s.size() - 1)];
    }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    void Report(benchmark::State& st, const std::string& prefix) const {
        st.counters[prefix + "p50_ms"] = Percentile(0.5);
        st.counters[prefix + "p99_ms"] = Percentile(0.99);
        st.counters[prefix + "max_ms"] = Max();
    }
};

struct Game {
    app::Session session;
    platform::HeadlessPlatform& h;
    // When set, every frame's update and draw is timed; TESSEL_SLOW=MS names the frames slower
    // than that on stderr.
    FrameTimes* times = nullptr;

    static app::Options Options(std::uint64_t seed, int width, int height) {
        app::Options o;
        o.headless = true;
        o.automation = true;
        o.memoryStore = true;
        o.seed = seed;
        o.width = width;
        o.height = height;
        return o;
    }
    // `save`: a saved game to start from (a normal game, not the tutorial).
    explicit Game(bool tutorial, std::uint64_t seed = 4, int width = 540, int height = 960,
                  const std::string& save = {})
        : session(Options(seed, width, height)), h(*session.headless()) {
        if (!tutorial)
            session.store().SetInt("timeplay", 1);
        if (!save.empty()) {
            session.store().SetInt("continue", 1);
            session.store().SetString("continuedata", save);
        }
        Frames(200);
    }
    // `seedStore` writes what the store holds before the main scene reads it.
    Game(bool tutorial, std::uint64_t seed, void (*seedStore)(engine::KeyValueStore&),
         int width = 540, int height = 960)
        : session(Options(seed, width, height)), h(*session.headless()) {
        if (!tutorial)
            session.store().SetInt("timeplay", 1);
        seedStore(session.store());
        Frames(200);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform::SdlSoftwareFrame& frame = *h.sdlRenderer().softwareFrame();
            const auto partialBefore = frame.framesPartial();
            const bool cardBefore = session.ads().cardShown();
            const auto t0 = Clock::now();
            session.engine().RunFrame();
            if (times) {
                times->ms.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (std::getenv("TESSEL_SLOW") &&
                    times->ms.back() > std::atof(std::getenv("TESSEL_SLOW")))
                    std::fprintf(stderr,
                                 "slow frame %zu: %.2f ms, %s, cached %zu of %zu, %s, card %d->%d, "
                                 "ends at %.6f\n",
                                 times->ms.size(), times->ms.back(),
                                 State()["state"].get<std::string>().c_str(),
                                 frame.cachedCommands(),
                                 session.engine().lastDrawList().commands.size(),
                                 frame.framesPartial() > partialBefore ? "regions" : "whole",
                                 cardBefore, session.ads().cardShown(), MonotonicS());
            }
        }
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
    void PickUpAndAim(const json& s, int slot, int r, int c) {
        h.Press(s["tray"][slot]["screen"][0], s["tray"][slot]["screen"][1]);
        Frames(2);
        const engine::Vec2 p = AimAt(s, slot, r, c);
        h.Move(p.x, p.y);
        Frames(14);
    }
    void Drop(const json& s, int slot, int r, int c) {
        PickUpAndAim(s, slot, r, c);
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
    for (int i = 0; i < 64; ++i)
        path.push_back(g.AimAt(s, 0, (i / 8) % 8, i % 8));
    std::size_t k = 0;
    for (int i = 0; i < 120; ++i) {  // warm-up
        g.h.Move(path[k].x, path[k].y);
        k = (k + 1) % path.size();
        g.Frames(1);
    }
    const long before = gAllocations.load();
    const auto shownBefore = g.h.sdlRenderer().framesShown();
    gTrap = std::getenv("TESSEL_TRAP_ALLOC") != nullptr;
    long frames = 0;
    for (auto _ : st) {
        g.h.Move(path[k].x, path[k].y);
        k = (k + 1) % path.size();
        g.Frames(1);
        ++frames;
    }
    gTrap = false;
    st.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before) / std::max(1L, frames));
    // Every frame of a drag changes the picture, so every one is shown.
    st.counters["shown_per_frame"] =
        static_cast<double>(g.h.sdlRenderer().framesShown() - shownBefore) / std::max(1L, frames);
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
        // Pick up and aim first (a press from the tray is measured with the drag above).
        g.PickUpAndAim(g.State(), 1, 5, 2);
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
    st.counters["allocs_per_clear"] =
        benchmark::Counter(static_cast<double>(allocs) / st.iterations());
    st.counters["frames"] = static_cast<double>(frames) / st.iterations();
}
BENCHMARK(BM_ClearAllocations)->Unit(benchmark::kMillisecond)->Iterations(3);

// A restored game on a checkerboard in which no piece of the tray fits: it ends once loaded.
void SeedLostGame(engine::KeyValueStore& store) {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r + c) % 2 == 0 ? "3-" : "9-";
    store.SetInt("continue", 1);
    store.SetString("continuedata", cells + "+120+O1-0+I0-0+I0-1");
}

// The first fitting place of the first piece that fits anywhere; false when none does.
bool FirstFit(const json& s, int& slot, int& row, int& col) {
    for (slot = 0; slot < 3; ++slot) {
        if (s["tray"][slot]["state"] != "Show")
            continue;
        for (row = 0; row < 8; ++row)
            for (col = 0; col < 8; ++col) {
                bool fits = true;
                for (const auto& b : s["tray"][slot]["blocks"]) {
                    const int rr = row + b[0].get<int>(), cc = col + b[1].get<int>();
                    fits = fits && rr >= 0 && cc >= 0 && rr < 8 && cc < 8 &&
                           s["board"]["cells"][rr][cc] == -1;
                }
                if (fits)
                    return true;
            }
    }
    return false;
}

// Heap allocations over a whole game-over sequence, from the frame the game ends to the screen
// fully up and the card closed (6.6 s), then over try again into the new game with its tray dealt
// (2 s). Warmed by one game over and try again first, so pools and buffers have their size; the
// measured game is played out by a bot and ends by itself.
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
            if (sequence < 0 && MainState::state == MainState::State::Waiting)
                sequence = 0;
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
            for (int i = 0; i < 4; ++i)
                frame();
        }
        if (sequence < 0) {
            st.SkipWithError("the bot's game did not end");
            return;
        }
        gTrap = std::getenv("TESSEL_TRAP_ALLOC") != nullptr;
        while (sequenceFrames < 400)
            frame();  // 6.6 s: the screen up and the card gone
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

// Every frame from a restored game that ends once loaded through its game-over screen, try
// again and the new game's first seconds, at a small and a phone-sized screen: the worst one
// is what a player feels as a stall.
void BM_GameOverFrames(benchmark::State& st) {
    FrameTimes over, again;
    for (auto _ : st) {
        Game g(false, 4, SeedLostGame, static_cast<int>(st.range(0)),
               static_cast<int>(st.range(1)));
        g.times = &over;
        g.Frames(400);  // the sequence, the screen up and the card gone
        g.times = &again;
        g.h.Back();  // try again
        g.Frames(180);
        g.times = nullptr;
        if (tessel::MainState::state != tessel::MainState::State::Ingame)
            st.SkipWithError("try again did not start a game");
    }
    over.Report(st, "gameover_");
    again.Report(st, "again_");
}
BENCHMARK(BM_GameOverFrames)
    ->Args({540, 960})
    ->Args({1080, 2400})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A saved board where the 3 x 3 square dropped on the bottom-left corner fills rows 0-2 and
// columns 0-2 at once: six lines, the biggest burst the board makes.
std::string SixLineBoard() {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool corner = r < 3 && c < 3;
            const bool lines = r < 3 || c < 3;
            cells += !corner && lines ? std::to_string((r + c) % 7) + "-" : "9-";
        }
    return cells + "+0+O2-0++";
}

// Every frame of a six-line clear at a small and a phone-sized screen, from the release until
// the bursts are over.
void BM_SixLineClear(benchmark::State& st) {
    FrameTimes times;
    for (auto _ : st) {
        st.PauseTiming();
        auto game = std::make_unique<Game>(false, 4, static_cast<int>(st.range(0)),
                                           static_cast<int>(st.range(1)), SixLineBoard());
        Game& g = *game;
        g.PickUpAndAim(g.State(), 0, 1, 1);
        g.times = &times;
        st.ResumeTiming();
        g.h.Release();
        g.Frames(120);
        st.PauseTiming();
        g.times = nullptr;
        const json s = g.State();
        int filled = 0;
        for (const auto& row : s["board"]["cells"])
            for (const auto& cell : row)
                filled += cell != -1;
        if (filled != 0)
            st.SkipWithError("the six lines did not clear");
        game.reset();
        st.ResumeTiming();
    }
    times.Report(st, "frame_");
}
BENCHMARK(BM_SixLineClear)
    ->Args({540, 960})
    ->Args({1080, 2400})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A minute of play: a bot drops pieces, clearing where it can, and (third argument) tries again
// after a game over. Reports update + draw per frame and the peak resident memory.
void BM_MinuteOfPlay(benchmark::State& st) {
    const bool restarts = st.range(2) != 0;
    const PeakRss peak;
    FrameTimes times;
    for (auto _ : st) {
        Game g(false, 9, static_cast<int>(st.range(0)), static_cast<int>(st.range(1)));
        g.times = &times;
        long frame = 0;
        while (frame < 3600) {
            const json s = g.State();
            if (s["state"] != "Ingame") {
                // With restarts the bot tries again (the back key) once the screen is up.
                if (restarts && s["state"] == "GameOver")
                    g.h.Back();
                g.Frames(60);
                frame += 60;
                continue;
            }
            bool moved = false;
            for (int slot = 0; slot < 3 && !moved; ++slot) {
                if (s["tray"][slot]["state"] != "Show")
                    continue;
                for (int r = 0; r < 8 && !moved; ++r)
                    for (int c = 0; c < 8 && !moved; ++c) {
                        bool fits = true;
                        for (const auto& b : s["tray"][slot]["blocks"]) {
                            const int rr = r + b[0].get<int>(), cc = c + b[1].get<int>();
                            fits = fits && rr >= 0 && cc >= 0 && rr < 8 && cc < 8 &&
                                   s["board"]["cells"][rr][cc] == -1;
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
        g.times = nullptr;
    }
    times.Report(st, "frame_");
    st.counters["peak_rss_MB"] = peak.Mb();
    // 1 where the figure is this benchmark's own peak, 0 where it is the whole process's.
    st.counters["peak_rss_own"] = peak.Reset() ? 1 : 0;
    st.counters["rss_start_MB"] = peak.StartMb();
}
// Width, height, and whether the bot tries again after a game over (without, the rest of the
// minute is the game-over screen, as the first measurements had it).
BENCHMARK(BM_MinuteOfPlay)
    ->Args({540, 960, 0})
    ->Args({1080, 2400, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 2400, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Start-up: the session, then every frame of the loading scene (paced at 60 a second, as a
// window paces it) and the main scene's first three seconds, in CPU time.
void BM_StartUp(benchmark::State& st) {
    FrameTimes loading, main;
    double build = 0;
    for (auto _ : st) {
        const double t0 = ThreadCpuMs();
        app::Session session(Game::Options(4, 540, 960));
        session.store().SetInt("timeplay", 1);
        build += ThreadCpuMs() - t0;
        int mainFrames = 0;
        while (mainFrames < 180) {
            const bool inMain = session.engine().activeScene()->name() == "MainScene";
            const double f0 = ThreadCpuMs();
            const auto start = Clock::now();
            session.engine().RunFrame();
            const double ms = ThreadCpuMs() - f0;
            // The frame that swaps the scenes in counts as the main scene's.
            if (inMain || session.engine().activeScene()->name() == "MainScene") {
                main.ms.push_back(ms);
                ++mainFrames;
            } else {
                loading.ms.push_back(ms);
                // The lights run in real time, as in a window: the sprites decode meanwhile.
                std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            }
        }
    }
    st.counters["session_ms"] = build / static_cast<double>(st.iterations());
    st.counters["loading_frames"] =
        static_cast<double>(loading.ms.size()) / static_cast<double>(st.iterations());
    loading.Report(st, "loading_");
    main.Report(st, "main_");
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// A turned sunburst (1024 px rays at 0.35 alpha) on a phone-sized software target: the fast
// way against SDL's triangles, per pixel of the quad's box, and the heap it takes per draw.
struct TurnedTarget {
    platform::SdlPtr<SDL_Surface, SDL_FreeSurface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 2400, 32, SDL_PIXELFORMAT_ARGB8888)};
    platform::SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl{
        SDL_CreateSoftwareRenderer(surface.get())};
    platform::SdlPtr<SDL_Surface, SDL_FreeSurface> pixels{
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_RGBA32)};
    platform::SdlPtr<SDL_Texture, SDL_DestroyTexture> texture;

    TurnedTarget() {
        for (int y = 0; y < 1024; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
            for (int x = 0; x < 1024; ++x) {
                const float a = std::atan2(y - 511.5f, x - 511.5f) * 8;
                const Uint32 alpha = std::sin(a) > 0 ? 255u : 0u;
                row[x] = alpha << 24 | 0xFFFFFFu;
            }
        }
        texture.reset(SDL_CreateTexture(sdl.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        1024, 1024));
        SDL_UpdateTexture(texture.get(), nullptr, pixels->pixels, pixels->pitch);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.get(), 40, 60, 90, 255);
        SDL_RenderClear(sdl.get());
    }
    // The quad of a size x size sprite centred on the screen, turned by `degrees`; returns the
    // pixels of its box.
    static double Quad(float size, float degrees, SDL_Vertex v[4]) {
        const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
        const float hx[4] = {-1, 1, 1, -1}, hy[4] = {-1, -1, 1, 1};
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int k = 0; k < 4; ++k) {
            const float x = hx[k] * size / 2, y = hy[k] * size / 2;
            v[k].position = {540 + x * c - y * s, 1200 + x * s + y * c};
            v[k].color = {255, 255, 255, 89};
            v[k].tex_coord = {hx[k] > 0 ? 1.0f : 0.0f, hy[k] > 0 ? 1.0f : 0.0f};
            minX = std::min(minX, v[k].position.x);
            maxX = std::max(maxX, v[k].position.x);
            minY = std::min(minY, v[k].position.y);
            maxY = std::max(maxY, v[k].position.y);
        }
        return static_cast<double>(maxX - minX) * (maxY - minY);
    }
};

void TurnedReport(benchmark::State& st, double boxPixels, double ns) {
    st.counters["box_px"] = boxPixels / static_cast<double>(st.iterations());
    st.counters["ns_per_box_px"] = ns / boxPixels;
}

void BM_TurnedSprite(benchmark::State& st) {
    TurnedTarget t;
    platform::SdlTurnedSprite turned(t.sdl.get());
    const auto size = static_cast<float>(st.range(0));
    SDL_Vertex v[4];
    TurnedTarget::Quad(size, 45, v);
    turned.Draw(v, *t.pixels);  // the scratch is made for the widest box it turns through
    SDL_RenderFlush(t.sdl.get());
    double boxPixels = 0, ns = 0;
    long allocations = 0, refused = 0;
    float degrees = 17;
    for (auto _ : st) {
        degrees += 0.7f;
        boxPixels += TurnedTarget::Quad(size, degrees, v);
        const long before = gAllocations.load();
        const auto start = Clock::now();
        refused += turned.Draw(v, *t.pixels) ? 0 : 1;
        SDL_RenderFlush(t.sdl.get());
        ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        allocations += gAllocations.load() - before;
    }
    TurnedReport(st, boxPixels, ns);
    st.counters["allocations_per_draw"] =
        static_cast<double>(allocations) / static_cast<double>(st.iterations());
    st.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_TurnedSprite)->Arg(664)->Arg(370)->Unit(benchmark::kMicrosecond);

void BM_TurnedSpriteByTriangles(benchmark::State& st) {
    TurnedTarget t;
    const auto size = static_cast<float>(st.range(0));
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_Vertex v[4];
    double boxPixels = 0, ns = 0;
    float degrees = 17;
    for (auto _ : st) {
        degrees += 0.7f;
        boxPixels += TurnedTarget::Quad(size, degrees, v);
        const auto start = Clock::now();
        SDL_RenderGeometry(t.sdl.get(), t.texture.get(), v, 4, idx, 6);
        SDL_RenderFlush(t.sdl.get());
        ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    TurnedReport(st, boxPixels, ns);
}
BENCHMARK(BM_TurnedSpriteByTriangles)->Arg(664)->Arg(370)->Unit(benchmark::kMicrosecond);

// A burst's worth of tinted, fading round sprites (soft-edged, 40 px) copied 1:1 onto a
// 540 x 960 software target: our own blend against SDL's blit, per pixel copied. Arg: 0 tinted
// RGBA32 (sprites), 1 tinted ARGB8888 (glyph pages), 2 plain RGBA32.
struct TintedTarget {
    static constexpr int kSize = 40, kCopies = 400;
    platform::SdlPtr<SDL_Surface, SDL_FreeSurface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)};
    platform::SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl{
        SDL_CreateSoftwareRenderer(surface.get())};
    platform::SdlPtr<SDL_Surface, SDL_FreeSurface> pixels;
    platform::SdlPtr<SDL_Texture, SDL_DestroyTexture> texture;

    explicit TintedTarget(Uint32 format) {
        pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, format));
        for (int y = 0; y < kSize; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x - 19.5f) / 20, dy = (y - 19.5f) / 20, r = dx * dx + dy * dy;
                const float a = r < 0.5f ? 1 : r < 1 ? (1 - r) * 2 : 0;
                row[x] = SDL_MapRGBA(pixels->format, 255, 255, 255, static_cast<Uint8>(a * 255));
            }
        }
        texture.reset(SDL_CreateTexture(sdl.get(), format, SDL_TEXTUREACCESS_STATIC, kSize, kSize));
        SDL_UpdateTexture(texture.get(), nullptr, pixels->pixels, pixels->pitch);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl.get(), 40, 60, 90, 255);
        SDL_RenderClear(sdl.get());
        SDL_RenderFlush(sdl.get());
    }
    static SDL_Rect Place(int k) { return {(k * 37) % 500, (k * 53) % 920, kSize, kSize}; }
    static SDL_Color Color(int k, bool plain) {
        if (plain) {
            return {255, 255, 255, 255};
        }
        return {255, static_cast<Uint8>(120 + k % 100), 60, static_cast<Uint8>(40 + k % 200)};
    }
};

void TintedReport(benchmark::State& st, double ns) {
    const double px = static_cast<double>(st.iterations()) * TintedTarget::kCopies *
                      TintedTarget::kSize * TintedTarget::kSize;
    st.counters["ns_per_px"] = ns / px;
}

Uint32 TintedFormat(benchmark::State& st) {
    return st.range(0) == 1 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
}

void BM_TintedCopy(benchmark::State& st) {
    TintedTarget t(TintedFormat(st));
    const SDL_Rect from{0, 0, TintedTarget::kSize, TintedTarget::kSize};
    double ns = 0;
    long allocations = 0, refused = 0;
    for (auto _ : st) {
        const long before = gAllocations.load();
        const auto start = Clock::now();
        for (int k = 0; k < TintedTarget::kCopies; ++k) {
            refused += platform::DrawBlendedCopy(*t.surface, nullptr, *t.pixels, from,
                                                 TintedTarget::Place(k),
                                                 TintedTarget::Color(k, st.range(0) == 2))
                           ? 0
                           : 1;
        }
        ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        allocations += gAllocations.load() - before;
    }
    TintedReport(st, ns);
    st.counters["allocations"] = static_cast<double>(allocations);
    st.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_TintedCopy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_TintedCopyBySdl(benchmark::State& st) {
    TintedTarget t(TintedFormat(st));
    const SDL_Rect from{0, 0, TintedTarget::kSize, TintedTarget::kSize};
    double ns = 0;
    for (auto _ : st) {
        const auto start = Clock::now();
        for (int k = 0; k < TintedTarget::kCopies; ++k) {
            const SDL_Rect to = TintedTarget::Place(k);
            const SDL_Color c = TintedTarget::Color(k, st.range(0) == 2);
            SDL_SetTextureColorMod(t.texture.get(), c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t.texture.get(), c.a);
            SDL_RenderCopy(t.sdl.get(), t.texture.get(), &from, &to);
        }
        SDL_RenderFlush(t.sdl.get());
        ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    TintedReport(st, ns);
}
BENCHMARK(BM_TintedCopyBySdl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
