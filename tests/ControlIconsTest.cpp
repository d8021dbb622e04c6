// What the controls show: every button of the game-over screen a picture of its own, the mode
// buttons named, the lists closed with a cross, and one name for the challenges on every
// screen that leads to them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "app/Session.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"

namespace {

using testing_support::GameDriver;

class ControlIcons : public ::testing::Test {
  protected:
    void SetUp() override { g.Boot(); }

    engine::Node& Screen(const std::string& name) {
        engine::Node* n = g.session().engine().activeScene()->root().Find(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? *n : g.session().engine().activeScene()->root();
    }
    // The sprite of the "Icon" below `button` on `screen`, or null.
    const engine::Sprite* IconOf(const std::string& screen, const std::string& button) {
        engine::Node* b = Screen(screen).Find(button);
        engine::Node* icon = b ? b->Find("Icon") : nullptr;
        EXPECT_NE(icon, nullptr) << screen << "/" << button << " has no icon";
        return icon ? icon->GetComponent<engine::UiImage>()->sprite : nullptr;
    }
    std::string TextOf(const std::string& screen, const std::string& path1,
                       const std::string& path2) {
        engine::Node* n = Screen(screen).Find(path1);
        n = n ? n->Find(path2) : nullptr;
        engine::UiText* t = n ? n->GetComponent<engine::UiText>() : nullptr;
        EXPECT_NE(t, nullptr) << screen << "/" << path1 << "/" << path2;
        return t ? t->text() : "<none>";
    }
    const engine::Sprite* Sprite(const std::string& name) {
        return g.session().engine().assets().GetSprite(name);
    }

    GameDriver g{{}, 11, 360, 640, /*ads=*/false};
};

// Seven round buttons and the try-again pill: eight pictures, no two alike, and none of them the
// crown beside the best.
TEST_F(ControlIcons, EveryGameOverButtonShowsAPictureOfItsOwn) {
    engine::Assets& assets = g.session().engine().assets();
    std::map<std::vector<std::uint8_t>, std::string> seen;
    auto picture = [&](const engine::Sprite* sprite) {
        std::optional<engine::Image> image = sprite ? assets.LoadImage(sprite->name) : std::nullopt;
        EXPECT_TRUE(image.has_value());
        return image ? image->rgba : std::vector<std::uint8_t>{};
    };
    engine::Node* crown = Screen("GameOver").Find("Crown");
    ASSERT_NE(crown, nullptr);
    seen.emplace(picture(crown->GetComponent<engine::UiImage>()->sprite), "the best's crown");
    const char* buttons[] = {"playButton",  "moreButton",   "rateButton",  "soundButton",
                             "shareButton", "levelsButton", "dailyButton", "statsButton"};
    for (const char* b : buttons) {
        const auto [it, fresh] = seen.emplace(picture(IconOf("GameOver", b)), b);
        EXPECT_TRUE(fresh) << b << " looks like " << it->second;
    }
}

// A calendar for the daily deal, a flag for the challenges, bars for the statistics.
TEST_F(ControlIcons, ModeButtonsShowWhatTheyOpenAndCarryAWord) {
    struct Case {
        const char* button;
        const char* icon;
        const char* word;
    };
    const Case cases[] = {{"levelsButton", "icon_challenges", "Challenges"},
                          {"dailyButton", "icon_daily", "Daily"},
                          {"statsButton", "icon_stats", "Stats"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(IconOf("GameOver", c.button), Sprite(c.icon));
        EXPECT_EQ(TextOf("GameOver", c.button, "Word"), c.word);
    }
    // The pause menu's pills for the same two places show the same pictures.
    EXPECT_EQ(IconOf("PauseMenu", "challengesButton"), Sprite("icon_challenges"));
    EXPECT_EQ(IconOf("PauseMenu", "dailyButton"), Sprite("icon_daily"));
}

// Closing a list is a cross, not the power symbol that quits the game.
TEST_F(ControlIcons, ListsCloseWithACrossNotTheQuitSymbol) {
    const engine::Sprite* quit = IconOf("PauseMenu", "quitButton");
    for (const char* screen : {"LevelSelect", "Stats"}) {
        SCOPED_TRACE(screen);
        const engine::Sprite* close = IconOf(screen, "Close");
        EXPECT_NE(close, quit);
        EXPECT_EQ(close, Sprite("icon_close"));
    }
}

TEST_F(ControlIcons, TheChallengesHaveOneNameEverywhere) {
    const std::string pill = TextOf("PauseMenu", "challengesButton", "Label");
    EXPECT_EQ(pill, "Challenges");
    engine::Node& list = Screen("LevelSelect");
    engine::Node* title = nullptr;
    for (const auto& child : list.children())
        if (child->name() == "Title")
            title = child.get();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::UiText>()->text(), pill);
    EXPECT_EQ(TextOf("GameOver", "levelsButton", "Word"), pill);
}

}  // namespace
