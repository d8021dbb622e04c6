// Every screen at every size the game supports, measured on the frame a player sees: texts
// keep clear of every edge and read against what is behind them, the board is out of view
// at game over, and the banner covers nothing of the game.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "TextAudit.h"
#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/Scene.h"
#include "engine/UiRect.h"
#include "game/flow/MainCanvas.h"
#include "game/fx/Notice.h"
#include "platform/ads/HouseAds.h"

namespace {

using testing_support::Cell;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::TextAudit;

struct ScreenSize {
    int w, h;
};

const ScreenSize kSupported[] = {{480, 800}, {540, 960}, {768, 1024}, {1080, 2400}, {1536, 2048}};

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// A checkerboard where only the one-block piece of the first slot still fits: one drop, a
// count-up past the stored best, and the game is over.
std::string LastMoveSave() {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r + c) % 2 == 0 ? "3-" : "9-";
    return cells + "+120+O0-0+I0-0+I0-1";
}

bool HasPanel(const json& s, const std::string& name) {
    for (const auto& p : s["panels"])
        if (p == name)
            return true;
    return false;
}

// Twelve frames: acted, and the button is back at rest for the next tap.
void Tap(GameDriver& g, const std::string& panel, const std::string& name) {
    testing_support::TapButton(g, panel, name, 12);
}

struct Box {
    float x0, y0, x1, y1;
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// What the world layer draws on screen (the board, its blocks, the tray), leaving out the
// backdrop that fills the whole view.
std::vector<Box> WorldDrawn(GameDriver& g) {
    const engine::DrawList& list = g.session().engine().lastDrawList();
    const float w = g.State()["screen"][0], h = g.State()["screen"][1];
    std::vector<Box> out;
    for (const engine::DrawCommand& cmd : list.commands) {
        if (cmd.layer >= engine::kUiLayerBase || cmd.kind != engine::DrawCommand::Kind::Triangles)
            continue;
        const engine::VertexSpan span = engine::SpanOf(list, cmd);
        if (span.count == 0)
            continue;
        const Box b{span.min.x, span.min.y, span.max.x, span.max.y};
        const bool wholeView = b.x0 <= 0 && b.y0 <= 0 && b.x1 >= w && b.y1 >= h;
        if (!wholeView && b.Meets({0, 0, w, h}))
            out.push_back(b);
    }
    return out;
}

Box BannerBox(const json& s) {
    const auto b = platform::HouseAds::BannerBox({s["screen"][0], s["screen"][1]});
    return {b.x, b.y, b.x + b.w, b.y + b.h};
}

// The banner strip is drawn opaque: nothing of the game shows through it.
bool BannerOpaque(GameDriver& g, const Box& banner) {
    const engine::DrawList& list = g.session().engine().lastDrawList();
    for (const engine::DrawCommand& cmd : list.commands) {
        if (cmd.layer < engine::kOverlayLayer || cmd.kind != engine::DrawCommand::Kind::Triangles)
            continue;
        const engine::VertexSpan span = engine::SpanOf(list, cmd);
        if (span.count > 0 && span.min.x <= banner.x0 + 0.5f && span.min.y <= banner.y0 + 0.5f &&
            span.max.x >= banner.x1 - 0.5f && span.max.y >= banner.y1 - 0.5f &&
            list.vertices[span.first].color.a >= 0.999f)
            return true;
    }
    return false;
}

// Nothing the player plays with lies under the banner.
void ExpectBannerClear(GameDriver& g, const std::string& where) {
    const json s = g.State();
    ASSERT_TRUE(s["ads"]["banner"].get<bool>()) << where;
    const Box banner = BannerBox(s);
    EXPECT_TRUE(BannerOpaque(g, banner)) << where;
    for (const auto& b : s["buttons"]) {
        const Box box{b["screen"][0], b["screen"][1],
                      b["screen"][0].get<float>() + b["screen"][2].get<float>(),
                      b["screen"][1].get<float>() + b["screen"][3].get<float>()};
        EXPECT_FALSE(banner.Meets(box)) << where << ": over " << b["panel"] << "/" << b["name"];
    }
    for (const Box& w : WorldDrawn(g))
        EXPECT_FALSE(banner.Meets(w)) << where << ": over the board or tray at y " << w.y0;
}

void ExpectTextsClear(GameDriver& g, const std::string& where) {
    TextAudit audit(g.session());
    const std::vector<std::string> faults = audit.Faults();
    EXPECT_FALSE(audit.inks().empty()) << where << ": no text measured";
    for (const std::string& f : faults)
        ADD_FAILURE() << where << ": " << f;
}

engine::UiRect::Box ScreenBoxOf(GameDriver& g, const char* name) {
    const engine::Node* n = g.session().engine().activeScene()->root().Find(name);
    EXPECT_NE(n, nullptr) << name;
    const auto* rect = n ? n->GetComponent<engine::UiRect>() : nullptr;
    return rect ? rect->ScreenBox() : engine::UiRect::Box{};
}

// The new-best ribbon's band (the middle 46 % of its height, as the art draws it) lies in the
// gap between the score pane and the best pane, over neither of their edges.
void ExpectRibbonBetweenThePanes(GameDriver& g) {
    const auto ribbon = ScreenBoxOf(g, "Ribbon");
    const auto score = ScreenBoxOf(g, "ScorePane");
    const auto best = ScreenBoxOf(g, "BestPane");
    const float bandTop = ribbon.center.y - ribbon.size.y * 0.23f;
    const float bandBottom = ribbon.center.y + ribbon.size.y * 0.23f;
    EXPECT_GT(bandTop, score.center.y + score.size.y / 2) << "over the score pane's foot";
    EXPECT_LT(bandBottom, best.center.y - best.size.y / 2) << "over the best pane's top";
}

class EverySize : public ::testing::TestWithParam<ScreenSize> {
  protected:
    GameDriver& Start(const std::string& save = {}) {
        GameDriver& g = driver.emplace(std::string{}, 5, GetParam().w, GetParam().h);
        g.session().store().SetInt("timeplay", 1);
        g.session().store().SetInt("best", 50);
        if (!save.empty()) {
            g.session().store().SetInt("continue", 1);
            g.session().store().SetString("continuedata", save);
        }
        return g;
    }
    std::optional<GameDriver> driver;
};

TEST_P(EverySize, PlayAndItsPanelsKeepTextClearAndTheBannerOffTheGame) {
    GameDriver& g = Start();
    g.Boot();
    g.Step(60);
    ExpectBannerClear(g, "in play");

    ASSERT_EQ(g.Do("mode daily 20261225"), "ok");
    g.Step(60);
    ExpectTextsClear(g, "a daily game");
    ASSERT_EQ(g.Do("mode challenge 1"), "ok");
    g.Step(60);
    ExpectTextsClear(g, "a challenge");

    Tap(g, "ingame", "pauseButton");
    g.Step(40);
    ASSERT_TRUE(HasPanel(g.State(), "pause"));
    ExpectTextsClear(g, "the pause menu");
    ExpectBannerClear(g, "the pause menu");

    Tap(g, "pause", "settingsButton");
    Tap(g, "settings", "motionButton");
    g.Step(30);
    ASSERT_TRUE(g.State()["settings"]["reducedMotion"].get<bool>());
    ExpectTextsClear(g, "the settings");
    ExpectBannerClear(g, "the settings");
    g.Do("back");
    g.Step(30);
    g.Do("back");
    g.Step(40);

    ASSERT_EQ(g.Do("panel stats"), "ok");
    g.Step(40);
    ASSERT_TRUE(HasPanel(g.State(), "stats"));
    ExpectTextsClear(g, "the challenge statistics");
    ASSERT_EQ(g.Do("panel none"), "ok");
    ASSERT_EQ(g.Do("mode daily 20261225"), "ok");
    g.Step(30);
    ASSERT_EQ(g.Do("panel stats"), "ok");
    g.Step(40);
    ExpectTextsClear(g, "the daily statistics");
    ExpectBannerClear(g, "the daily statistics");
    ASSERT_EQ(g.Do("panel levels"), "ok");
    g.Step(40);
    ExpectTextsClear(g, "the challenges");
    ExpectBannerClear(g, "the challenges");

    ASSERT_EQ(g.Do("panel none"), "ok");
    ASSERT_EQ(g.Do("exit home"), "ok");
    g.Step(90);
    ASSERT_TRUE(HasPanel(g.State(), "title"));
    ExpectTextsClear(g, "the title");
}

TEST_P(EverySize, GameOverShowsNoBoardAndKeepsItsTextClear) {
    GameDriver& g = Start(LastMoveSave());
    json s = g.Boot();
    g.Step(30);
    g.Drop(0, Cell{0, 1});
    for (int i = 0; i < 60 && !g.State()["ads"]["interstitial"].get<bool>(); ++i)
        g.Step(10);
    ASSERT_TRUE(g.State()["ads"]["interstitial"].get<bool>());
    ExpectTextsClear(g, "the tip card");
    for (int i = 0; i < 90 && g.State()["state"] != "GameOver"; ++i)
        g.Step(10);
    ASSERT_EQ(g.State()["state"], "GameOver");
    g.Step(150);  // the count-up, the new-best mark and its swell
    s = g.State();
    ASSERT_TRUE(s["gameOver"]["newBest"].get<bool>());
    ASSERT_FALSE(s["ads"]["interstitial"].get<bool>());

    for (const Box& w : WorldDrawn(g))
        ADD_FAILURE() << "the board shows at y " << w.y0 << " to " << w.y1;
    ExpectRibbonBetweenThePanes(g);
    ExpectBannerClear(g, "game over");
    ExpectTextsClear(g, "game over");
}

// The pill grows with its line and the longest lines shrink to fit it: the words never run
// past its edge or off the screen.
TEST_P(EverySize, NoticesOfAnyLengthStayInsideTheirPill) {
    GameDriver& g = Start();
    g.Boot();
    g.Step(60);
    const char* lines[] = {"Link copied", "Target reached \u00b7 level 12 open",
                           "Your progress can't be saved: the disk is full"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        tessel::MainCanvas::Main()->notice->Show(line);
        g.Step(2);
        ASSERT_EQ(g.State()["notice"], line);
        ExpectTextsClear(g, line);
    }
}

INSTANTIATE_TEST_SUITE_P(Supported, EverySize, ::testing::ValuesIn(kSupported), SizeName);

}  // namespace
