#pragma once
// Plays the whole game headless through the automation commands, as a bot would.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "game/board/MainState.h"

namespace testing_support {

using nlohmann::json;

struct Cell {
    int r, c;
};

class GameDriver {
  public:
    // storePath empty: memory store. `network`: the way to the leaderboard (none by default).
    explicit GameDriver(const std::string& storePath = {}, std::uint64_t seed = 11, int width = 360,
                        int height = 640, bool ads = true,
                        std::unique_ptr<engine::Network> network = nullptr) {
        app::Options o;
        o.headless = true;
        o.automation = true;
        o.seed = seed;
        // A small screen keeps the software renderer quick; the bot maps through the camera.
        o.width = width;
        o.height = height;
        o.ads = ads;
        // The game's state lives as long as the program: each game here starts from the top,
        // whatever screen the last one was left on.
        tessel::MainState::ResetToStart();
        if (storePath.empty())
            o.memoryStore = true;
        else
            o.storePath = storePath;
        session_.emplace(o, std::move(network));
    }

    std::string Do(const std::string& cmd) { return session_->Execute(cmd); }
    void Step(int n) { EXPECT_EQ(Do("step " + std::to_string(n)), "ok"); }
    json State() {
        json s = json::parse(Do("state"));
        for (const auto& name : s["sounds"])
            sounds_.push_back(name.get<std::string>());
        return s;
    }
    // Sounds reported since the last call.
    std::vector<std::string> TakeSounds() {
        State();
        return std::exchange(sounds_, {});
    }

    // Steps until the main scene runs and the camera has settled.
    json Boot(int frames = 200) {
        Step(frames);
        json s = State();
        EXPECT_EQ(s["scene"], "MainScene");
        return s;
    }

    engine::Vec2 ToScreen(const json& s, float x, float y) const {
        const float w = s["screen"][0], h = s["screen"][1];
        const float camX = s["camera"]["position"][0], camY = s["camera"]["position"][1];
        const float ppu = h / (2.0f * s["camera"]["halfHeight"].get<float>());
        return {(x - camX) * ppu + w / 2, h / 2 - (y - camY) * ppu};
    }

    // Picks up the piece of `slot` and holds it so its main block aims at cell (r, c).
    json Aim(int slot, Cell cell, int settleFrames = 14) {
        json s = State();
        const json& sl = s["tray"][slot];
        Do("press " + Pt(sl["screen"][0], sl["screen"][1]));
        Step(2);
        const float fx = cell.c - sl["mainLocal"][0].get<float>();
        const float fy = cell.r - sl["mainLocal"][1].get<float>() - s["distanceTouch"].get<float>();
        const engine::Vec2 p = ToScreen(s, fx, fy);
        Do("move " + Pt(p.x, p.y));
        Step(settleFrames);
        return State();
    }
    // Aims, then lets go; returns the state in the frame before the release.
    json Drop(int slot, Cell cell, int settleFrames = 14) {
        json held = Aim(slot, cell, settleFrames);
        Do("release");
        Step(1);
        return held;
    }

    app::Session& session() { return *session_; }

  private:
    static std::string Pt(float x, float y) { return std::to_string(x) + " " + std::to_string(y); }
    std::optional<app::Session> session_;
    std::vector<std::string> sounds_;
};

// The board as the state reports it, with the rules a player knows.
struct BoardView {
    int rows = 0, cols = 0;
    std::vector<std::vector<int>> cells;

    explicit BoardView(const json& board) : rows(board["rows"]), cols(board["cols"]) {
        for (const auto& row : board["cells"])
            cells.push_back(row.get<std::vector<int>>());
    }
    bool Fits(const json& blocks, Cell at) const {
        for (const auto& b : blocks) {
            const int r = at.r + b[0].get<int>(), c = at.c + b[1].get<int>();
            if (r < 0 || c < 0 || r >= rows || c >= cols || cells[r][c] != -1)
                return false;
        }
        return true;
    }
    std::optional<Cell> FirstFit(const json& blocks) const {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (Fits(blocks, {r, c}))
                    return Cell{r, c};
        return std::nullopt;
    }
    // Which cells hold a block, whatever their colour.
    std::vector<std::vector<bool>> Occupied() const {
        std::vector<std::vector<bool>> out;
        for (const auto& row : cells) {
            out.emplace_back();
            for (int v : row)
                out.back().push_back(v != -1);
        }
        return out;
    }
    int Filled() const {
        int n = 0;
        for (const auto& row : cells)
            for (int v : row)
                n += v != -1;
        return n;
    }
    // Places the piece and clears full lines; returns the number of lines cleared.
    int Place(const json& blocks, Cell at) {
        for (const auto& b : blocks)
            cells[at.r + b[0].get<int>()][at.c + b[1].get<int>()] = 0;
        std::vector<int> fullRows, fullCols;
        for (int r = 0; r < rows; ++r)
            if (std::all_of(cells[r].begin(), cells[r].end(), [](int v) { return v != -1; }))
                fullRows.push_back(r);
        for (int c = 0; c < cols; ++c) {
            bool full = true;
            for (int r = 0; r < rows; ++r)
                full = full && cells[r][c] != -1;
            if (full)
                fullCols.push_back(c);
        }
        for (int r : fullRows)
            for (int c = 0; c < cols; ++c)
                cells[r][c] = -1;
        for (int c : fullCols)
            for (int r = 0; r < rows; ++r)
                cells[r][c] = -1;
        return static_cast<int>(fullRows.size() + fullCols.size());
    }
};

// A fresh file for a store, removed afterwards.
struct TempStore {
    std::string path;
    TempStore() {
        // Parameterised tests have a slash in their name.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        path =
            (std::filesystem::temp_directory_path() /
             ("tessel-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + name + ".db"))
                .string();
        Remove();
    }
    ~TempStore() { Remove(); }
    // The store and what it keeps beside it: journal files, its copy, its lock, damaged files.
    void Remove() {
        const std::filesystem::path file(path);
        const std::string name = file.filename().string();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
            if (entry.path().filename().string().starts_with(name))
                std::filesystem::remove(entry.path(), ec);
    }
};

// A saved game of 120 points on a checkerboard in which no piece of the tray fits: it ends at
// once.
inline std::string LostSave() {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r + c) % 2 == 0 ? "3-" : "9-";
    return cells + "+120+O1-0+I0-0+I0-1";
}

inline bool Has(const json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The control `name` of `panel` as the state lists it, null when it is not on view.
inline json ButtonOf(const json& s, const std::string& panel, const std::string& name) {
    for (const json& b : s["buttons"])
        if (b["panel"] == panel && b["name"] == name)
            return b;
    return nullptr;
}

// Taps the middle of the listed control and steps `settle` frames; the state then. Fails, and
// taps nothing, when the control is not listed.
inline json TapButton(GameDriver& g, const std::string& panel, const std::string& name,
                      int settle = 10) {
    const json b = ButtonOf(g.State(), panel, name);
    EXPECT_FALSE(b.is_null()) << panel << "/" << name << " is not listed";
    if (b.is_null())
        return g.State();
    const float x = b["screen"][0].get<float>() + b["screen"][2].get<float>() / 2;
    const float y = b["screen"][1].get<float>() + b["screen"][3].get<float>() / 2;
    g.Do("press " + std::to_string(x) + " " + std::to_string(y));
    g.Step(1);
    g.Do("release");
    g.Step(settle);
    return g.State();
}

// Drops the first lit piece of state `s` on its first free place, then steps `after` frames.
// False when nothing fits.
inline bool DropFirstFit(GameDriver& g, const json& s, int settleFrames = 14, int after = 0) {
    const BoardView board(s["board"]);
    for (int slot = 0; slot < 3; ++slot) {
        if (s["tray"][slot]["state"] != "Show")
            continue;
        if (const auto at = board.FirstFit(s["tray"][slot]["blocks"])) {
            g.Drop(slot, *at, settleFrames);
            if (after > 0)
                g.Step(after);
            return true;
        }
    }
    return false;
}

// Steps one frame at a time until `done` holds; the state then, or fails after `limit` frames.
template <typename Pred>
json StepUntil(GameDriver& g, Pred done, int limit = 900) {
    for (int i = 0; i < limit; ++i) {
        g.Step(1);
        json s = g.State();
        if (done(s))
            return s;
    }
    ADD_FAILURE() << "not reached within " << limit << " frames";
    return g.State();
}

}  // namespace testing_support
