// Automation's `resize W H`: the headless screen at another size, fitted as a fresh start at
// that size would be, as a resized window is.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameDriver.h"
#include "platform/sdl/SdlImageCodec.h"

namespace {

using testing_support::GameDriver;
using testing_support::json;

// Where a player sees the board (its corner cells) and the tray's pieces, in screen pixels.
struct Layout {
    engine::Vec2 corner0, corner1;
    std::vector<engine::Vec2> tray;
};

Layout LayoutOf(GameDriver& g) {
    const json s = g.State();
    Layout l;
    const int rows = s["board"]["rows"], cols = s["board"]["cols"];
    l.corner0 = g.ToScreen(s, 0, 0);
    l.corner1 = g.ToScreen(s, static_cast<float>(cols - 1), static_cast<float>(rows - 1));
    for (const auto& slot : s["tray"])
        l.tray.push_back({slot["screen"][0].get<float>(), slot["screen"][1].get<float>()});
    return l;
}

void ExpectSameLayout(const Layout& a, const Layout& b) {
    auto near = [](engine::Vec2 p, engine::Vec2 q, const char* what) {
        EXPECT_NEAR(p.x, q.x, 1.0f) << what;
        EXPECT_NEAR(p.y, q.y, 1.0f) << what;
    };
    near(a.corner0, b.corner0, "the board's bottom-left cell");
    near(a.corner1, b.corner1, "the board's top-right cell");
    ASSERT_EQ(a.tray.size(), b.tray.size());
    for (std::size_t i = 0; i < a.tray.size(); ++i)
        near(a.tray[i], b.tray[i], ("tray slot " + std::to_string(i)).c_str());
}

constexpr int kBoot = 240;

const std::vector<std::pair<int, int>> kSizes = {{405, 900}, {360, 800}, {800, 600}, {540, 960}};

TEST(ResizeTest, AResizedScreenShowsTheBoardAndTrayWhereAFreshStartAtThatSizeDoes) {
    // The game's registries hold one session at a time: the fresh starts go first.
    std::vector<Layout> fresh;
    for (const auto& [w, h] : kSizes) {
        GameDriver g({}, 11, w, h);
        g.Boot(kBoot);
        fresh.push_back(LayoutOf(g));
    }
    GameDriver resized({}, 11, 540, 960);
    resized.Boot(kBoot);
    const std::string shot =
        (std::filesystem::temp_directory_path() /
         ("tessel-resize-" + std::to_string(reinterpret_cast<std::uintptr_t>(&resized)) + ".png"))
            .string();
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        const auto [w, h] = kSizes[i];
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        ASSERT_EQ(resized.Do("resize " + std::to_string(w) + " " + std::to_string(h)), "ok");
        resized.Step(30);
        const json s = resized.State();
        EXPECT_EQ(s["screen"][0].get<float>(), static_cast<float>(w));
        EXPECT_EQ(s["screen"][1].get<float>(), static_cast<float>(h));
        // The frame itself is drawn at the new size.
        ASSERT_EQ(resized.Do("screenshot " + shot), "ok");
        platform::SdlImageCodec codec;
        const std::optional<engine::Image> image = codec.LoadPng(shot);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, w);
        EXPECT_EQ(image->height, h);
        ExpectSameLayout(LayoutOf(resized), fresh[i]);
    }
    std::filesystem::remove(shot);
}

// A piece picked up before the screen changes size stays in the hand and lands where the
// finger takes it on the new screen.
TEST(ResizeTest, APieceHeldThroughAResizeIsStillPlayed) {
    GameDriver g({}, 11, 540, 960);
    g.session().store().SetInt("timeplay", 1);  // a normal game, not the tutorial
    g.Boot(kBoot);
    const json before = g.State();
    ASSERT_EQ(before["state"], "Ingame");
    const testing_support::BoardView board(before["board"]);
    const json& slot = before["tray"][0];
    const std::optional<testing_support::Cell> at = board.FirstFit(slot["blocks"]);
    ASSERT_TRUE(at);
    g.Do("press " + std::to_string(slot["screen"][0].get<float>()) + " " +
         std::to_string(slot["screen"][1].get<float>()));
    g.Step(2);
    ASSERT_EQ(g.Do("resize 405 900"), "ok");
    g.Step(2);
    const json held = g.State();
    const json& sl = held["tray"][0];
    const engine::Vec2 p =
        g.ToScreen(held, static_cast<float>(at->c) - sl["mainLocal"][0].get<float>(),
                   static_cast<float>(at->r) - sl["mainLocal"][1].get<float>() -
                       held["distanceTouch"].get<float>());
    g.Do("move " + std::to_string(p.x) + " " + std::to_string(p.y));
    g.Step(14);
    g.Do("release");
    g.Step(60);
    const json after = g.State();
    EXPECT_GT(after["score"].get<int>(), before["score"].get<int>());
    EXPECT_NE(after["board"]["cells"], before["board"]["cells"]);
}

TEST(ResizeTest, ASizeThatIsNotTwoWholeNumbersInRangeIsRefused) {
    GameDriver g;
    g.Step(1);
    for (const char* bad : {"resize", "resize 400", "resize 400 600 2", "resize 0 600",
                            "resize 63 600", "resize 400 8193", "resize -400 600", "resize 4e2 600",
                            "resize 400 6OO", "resize 400.5 600"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(g.Do(bad).rfind("error: resize takes W H", 0), 0u);
    }
    const json s = g.State();
    EXPECT_EQ(s["screen"][0].get<float>(), 360.0f);
    EXPECT_EQ(s["screen"][1].get<float>(), 640.0f);
}

}  // namespace
