// Frames drawn only around what changed must leave exactly the pixels of frames drawn whole:
// the same game is played twice side by side, once each way, and compared after every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameDriver.h"
#include "engine/KeyValueStore.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using testing_support::BoardView;
using testing_support::Cell;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::LostSave;

// A board where the 3 x 3 square on the bottom-left corner fills rows 0-2 and columns 0-2.
std::string SixLineSave() {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool corner = r < 3 && c < 3;
            cells += !corner && (r < 3 || c < 3) ? std::to_string((r + c) % 7) + "-" : "9-";
        }
    return cells + "+0+O2-0++";
}

// One game, fed a script of input; every frame's screen is kept as a hash. Only one game runs
// at a time (the game's registries are the process's), so the two ways play one after the
// other and their hashes are compared.
class Player {
  public:
    // ownBlend off: every tinted or faded copy is left to SDL's blit.
    Player(const std::string& save, int width, int height, bool partial, bool ownBlend = true)
        : game_({}, 7, width, height) {
        game_.session().store().SetInt("timeplay", 1);
        if (!save.empty()) {
            game_.session().store().SetInt("continue", 1);
            game_.session().store().SetString("continuedata", save);
        }
        game_.session().headless()->sdlRenderer().softwareFrame()->SetPartialRedraw(partial);
        if (!ownBlend)
            game_.session().headless()->sdlRenderer().softwareFrame()->SetTarget(nullptr);
    }

    void Do(const std::string& cmd) { ASSERT_EQ(game_.Do(cmd), "ok") << cmd; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game_.Step(1);
            screens_.push_back(ScreenHash());
        }
    }
    // Runs frames until the game is in `state` with its tray dealt (at most `limit`).
    void FramesUntil(const std::string& state, int limit) {
        auto there = [&] {
            const json s = State();
            return s["state"] == state && s["tray"].size() == 3;
        };
        for (int i = 0; i < limit && !there(); i += 10)
            Frames(10);
        ASSERT_TRUE(there()) << State().dump();
    }
    json State() { return game_.State(); }
    GameDriver& game() { return game_; }
    const std::vector<std::uint64_t>& screens() const { return screens_; }
    std::uint64_t partialFrames() {
        return game_.session().headless()->sdlRenderer().softwareFrame()->framesPartial();
    }
    std::uint64_t shownFrames() { return game_.session().headless()->sdlRenderer().framesShown(); }
    std::uint64_t blendedCopies() {
        return game_.session().headless()->sdlRenderer().softwareFrame()->blendedCopies();
    }

  private:
    std::uint64_t ScreenHash() {
        const SDL_Surface& s = game_.session().headless()->surface();
        // FNV-1a over 64-bit words (the pitch keeps rows whole words).
        const auto* p = static_cast<const unsigned char*>(s.pixels);
        std::uint64_t h = 1469598103934665603ull;
        for (std::size_t i = 0, n = static_cast<std::size_t>(s.pitch) * s.h; i + 8 <= n; i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 1099511628211ull;
        }
        return h;
    }

    GameDriver game_;
    std::vector<std::uint64_t> screens_;
};

// The first frame whose screens differ (-1: none), over frames both games ran.
long FirstDifference(const Player& a, const Player& b) {
    EXPECT_EQ(a.screens().size(), b.screens().size());
    for (std::size_t i = 0; i < std::min(a.screens().size(), b.screens().size()); ++i)
        if (a.screens()[i] != b.screens()[i])
            return static_cast<long>(i);
    return -1;
}

// Picks up the piece of `slot`, sweeps it over a few cells and drops it on `cell`.
void DragAndDrop(Player& t, int slot, Cell cell) {
    const json s = t.State();
    const json& sl = s["tray"][slot];
    auto at = [&](Cell c) {
        const float fx = c.c - sl["mainLocal"][0].get<float>();
        const float fy = c.r - sl["mainLocal"][1].get<float>() - s["distanceTouch"].get<float>();
        const engine::Vec2 p = t.game().ToScreen(s, fx, fy);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    };
    t.Do("press " + std::to_string(sl["screen"][0].get<float>()) + " " +
         std::to_string(sl["screen"][1].get<float>()));
    t.Frames(3);
    for (Cell c : {Cell{6, 6}, Cell{5, 3}, Cell{3, 4}, cell}) {
        t.Do("move " + at(c));
        t.Frames(5);
    }
    t.Do("release");
    t.Frames(2);
}

// Drops the first piece that fits where it first fits; false when none does.
bool PlayOneMove(Player& t) {
    const json s = t.State();
    if (s["state"] != "Ingame")
        return false;
    const BoardView board(s["board"]);
    for (int slot = 0; slot < 3; ++slot) {
        if (s["tray"][slot]["state"] != "Show")
            continue;
        if (auto at = board.FirstFit(s["tray"][slot]["blocks"])) {
            DragAndDrop(t, slot, *at);
            return true;
        }
    }
    return false;
}

struct Case {
    const char* name;
    int width, height;
};

class PartialRedraw : public ::testing::TestWithParam<Case> {};

// Scripts played both ways. Each returns the share of the frames shown that drew only a part.
double BigClear(Player& t) {
    t.FramesUntil("Ingame", 600);
    t.Frames(60);  // the camera settled
    const std::uint64_t partial = t.partialFrames(), shown = t.shownFrames();
    DragAndDrop(t, 0, {1, 1});
    t.Frames(150);  // bursts, pop-up, count-up, the new tray
    EXPECT_EQ(t.State()["board"]["cells"][0][0], -1) << "the six lines cleared";
    return static_cast<double>(t.partialFrames() - partial) /
           static_cast<double>(t.shownFrames() - shown);
}

double GameOverTryAgainPlayAndPause(Player& t) {
    t.FramesUntil("GameOver", 900);  // the restored game ends: the whole game-over sequence
    t.Frames(60);
    t.Do("back");  // try again
    t.FramesUntil("Ingame", 300);
    for (int move = 0; move < 6 && PlayOneMove(t); ++move)
        t.Frames(20);
    t.Do("back");  // pause menu up, then resumed
    t.Frames(60);
    t.Do("back");
    t.Frames(60);
    EXPECT_EQ(t.State()["state"], "Ingame");
    return static_cast<double>(t.partialFrames()) / static_cast<double>(t.shownFrames());
}

TEST_P(PartialRedraw, ABigClearDrawsTheSamePixelsAsWholeFrames) {
    Player partial(SixLineSave(), GetParam().width, GetParam().height, true);
    const double drawnInPart = BigClear(partial);
    Player whole(SixLineSave(), GetParam().width, GetParam().height, false);
    EXPECT_EQ(BigClear(whole), 0);
    EXPECT_GT(drawnInPart, 0.5) << "most frames of the drag and the clear drew only a part";
    EXPECT_EQ(FirstDifference(partial, whole), -1) << "first frame that differs";
}

TEST_P(PartialRedraw, GameOverTryAgainPlayAndPauseDrawTheSamePixelsAsWholeFrames) {
    Player partial(LostSave(), GetParam().width, GetParam().height, true);
    const double drawnInPart = GameOverTryAgainPlayAndPause(partial);
    Player whole(LostSave(), GetParam().width, GetParam().height, false);
    EXPECT_EQ(GameOverTryAgainPlayAndPause(whole), 0);
    EXPECT_GT(drawnInPart, 0.5);
    EXPECT_EQ(FirstDifference(partial, whole), -1) << "first frame that differs";
}

// The bursts' tinted, fading sprites and the outlined pop-ups blended by our own loop leave
// SDL's pixels, in frames drawn in part and whole.
TEST_P(PartialRedraw, TintedCopiesBlendedByHandDrawTheSamePixelsAsSdl) {
    struct Script {
        std::string save;
        double (*play)(Player&);
        bool partialFrames;
    };
    for (const Script& script :
         {Script{SixLineSave(), BigClear, true}, Script{SixLineSave(), BigClear, false},
          Script{LostSave(), GameOverTryAgainPlayAndPause, true}}) {
        Player own(script.save, GetParam().width, GetParam().height, script.partialFrames);
        script.play(own);
        Player sdl(script.save, GetParam().width, GetParam().height, script.partialFrames, false);
        script.play(sdl);
        EXPECT_GT(own.blendedCopies(), 1000u);
        EXPECT_EQ(sdl.blendedCopies(), 0u);
        EXPECT_EQ(FirstDifference(own, sdl), -1) << "first frame that differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PartialRedraw,
                         ::testing::Values(Case{"Phone", 540, 960}, Case{"Tablet", 768, 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
