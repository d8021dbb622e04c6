// The save after every move: the cost of the frame a piece is dropped in, with the save written
// at its end into a real SQLite file, against the same frame with the in-memory store.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Session.h"
#include "game/flow/GameMode.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/scenes/StateReport.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using nlohmann::json;

std::string TempStorePath() {
    return (std::filesystem::temp_directory_path() /
            ("tessel-save-bench-" + std::to_string(::getpid()) + ".db"))
        .string();
}

struct Game {
    app::Session session;
    platform::HeadlessPlatform& h;

    static app::Options Options(const std::string& store) {
        app::Options o;
        o.headless = true;
        o.automation = true;
        o.seed = 5;
        if (store.empty())
            o.memoryStore = true;
        else
            o.storePath = store;
        return o;
    }
    explicit Game(const std::string& store) : session(Options(store)), h(*session.headless()) {
        session.store().SetInt("timeplay", 1);
        Frames(200);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            session.engine().RunFrame();
    }
    json State() { return tessel::DescribeState(session.engine()); }
    engine::Vec2 AimAt(const json& s, int slot, int r, int c) {
        const float h2 = s["screen"][1].get<float>() / 2, w2 = s["screen"][0].get<float>() / 2;
        const float ppu = h2 / s["camera"]["halfHeight"].get<float>();
        const json& sl = s["tray"][slot];
        const float x = c - sl["mainLocal"][0].get<float>();
        const float y = r - sl["mainLocal"][1].get<float>() - s["distanceTouch"].get<float>();
        return {(x - s["camera"]["position"][0].get<float>()) * ppu + w2,
                h2 - (y - s["camera"]["position"][1].get<float>()) * ppu};
    }
    // Picks up a piece that fits and holds it over its place; false when none fits.
    bool Aim() {
        const json s = State();
        if (s["state"] != "Ingame")
            return false;
        for (int slot = 0; slot < 3; ++slot) {
            if (s["tray"][slot]["state"] != "Show")
                continue;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) {
                    bool fits = true;
                    for (const auto& b : s["tray"][slot]["blocks"]) {
                        const int rr = r + b[0].get<int>(), cc = c + b[1].get<int>();
                        fits = fits && rr >= 0 && cc >= 0 && rr < 8 && cc < 8 &&
                               s["board"]["cells"][rr][cc] == -1;
                    }
                    if (!fits)
                        continue;
                    h.Press(s["tray"][slot]["screen"][0], s["tray"][slot]["screen"][1]);
                    Frames(2);
                    const engine::Vec2 p = AimAt(s, slot, r, c);
                    h.Move(p.x, p.y);
                    Frames(14);
                    return true;
                }
        }
        return false;
    }
};

// One iteration: the frame of the release, in which the piece is written into the board, lines
// clear, the tray deals when empty, and the save is written after the frame is drawn.
void MoveFrame(benchmark::State& st, bool sqlite) {
    const std::string path = sqlite ? TempStorePath() : std::string();
    {
        Game g(path);
        double worst = 0;
        for (auto _ : st) {
            st.PauseTiming();
            while (!g.Aim()) {
                g.session.Execute("mode normal");
                g.Frames(60);
            }
            st.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            g.h.Release();
            g.Frames(1);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
            st.PauseTiming();
            g.Frames(30);  // the drop, the bursts and the count-up
            st.ResumeTiming();
        }
        st.counters["worst_ms"] = worst;
    }
    if (sqlite) {
        for (const char* tail : {"", "-wal", "-shm"})
            std::remove((path + tail).c_str());
    }
}

void BM_MoveFrameWithSaveSqlite(benchmark::State& st) {
    MoveFrame(st, true);
}
BENCHMARK(BM_MoveFrameWithSaveSqlite)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_MoveFrameMemoryStore(benchmark::State& st) {
    MoveFrame(st, false);
}
BENCHMARK(BM_MoveFrameMemoryStore)->Unit(benchmark::kMillisecond)->Iterations(60);

// The save alone: the text, the flag and the mode's values in one transaction, synced to disk.
void BM_SaveTransactionSqlite(benchmark::State& st) {
    const std::string path = TempStorePath();
    {
        Game g(path);
        tessel::GameMode& mode = *tessel::GameMode::Main();
        int& score = tessel::MainCanvas::Main()->inGameScript->scoreInt;
        for (auto _ : st) {
            ++score;  // a new text each time, as after a move
            mode.SaveNow();
        }
    }
    for (const char* tail : {"", "-wal", "-shm"})
        std::remove((path + tail).c_str());
}
BENCHMARK(BM_SaveTransactionSqlite)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
