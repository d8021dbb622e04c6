// The level-select panel: buttons made from one template, locked or open from the stored
// highest level, with stars from the stored values.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/board/Settings.h"
#include "game/flow/AddSelectItem.h"
#include "game/flow/ItemUnit.h"
#include "game/flow/SelectLevelScript.h"
#include "game/flow/StarLevelControl.h"

namespace {

using engine::Node;
using engine::Scene;
using tessel::ItemUnit;
using tessel::StarLevelControl;

// A button as a scene would author it: locked and open looks, the number, three stars.
Node& Button(Scene& s, Node* parent) {
    // The number sits under the open look, while the three stars hang from the button itself, each
    // on a node of its own.
    Node& n = s.CreateNode("Level", parent);
    n.AddComponent<engine::UiRect>();
    auto& unit = n.AddComponent<ItemUnit>();
    unit.lockObj = &s.CreateNode("Locked", &n);
    unit.openObj = &s.CreateNode("Open", &n);
    unit.numberText = &s.CreateNode("Number", unit.openObj).AddComponent<engine::UiText>();
    StarLevelControl* stars[3];
    for (auto*& star : stars) {
        Node& place = s.CreateNode("Star", &n);
        star = &place.AddComponent<StarLevelControl>();
        star->starObj = &s.CreateNode("Lit", &place);
        // Each star starts unlit, so any star the tests count as lit was lit by the code under
        // test.
        star->starObj->SetActive(false);
    }
    unit.star1 = stars[0];
    unit.star2 = stars[1];
    unit.star3 = stars[2];
    // A fresh button shows the locked look only, which keeps the rule checked in Looks that
    // exactly one look is active.
    unit.openObj->SetActive(false);
    return n;
}

class LevelSelectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fake store is put in place before the scene loads, so settings read or written from
        // here on go to fx.store.
        tessel::Settings::Use(fx.store);
        fx.Load([this](Scene& s) {
            Node& panel = s.CreateNode("Levels");
            levels = &panel.AddComponent<tessel::SelectLevelScript>();
            add = &s.CreateNode("Grid", &panel).AddComponent<tessel::AddSelectItem>();
            // The template is the Button function itself. With 3 rows of 4 columns it is used for
            // twelve buttons.
            add->item = Button;
            add->row = 3;
            add->col = 4;
            levels->addScript = add;
        });
        // Preload runs once addScript is wired. The tests then use listUnit without calling
        // CreateTable first.
        levels->Preload();
    }

    // Per button: 'L' locked, or the number of stars lit ('0' to '3') on an open button.
    std::string Looks() const {
        std::string out;
        for (const ItemUnit* unit : levels->listUnit) {
            const bool open = unit->openObj->activeSelf();
            // EXPECT rather than ASSERT, because ASSERT macros need a function returning void and
            // this one returns a string.
            EXPECT_NE(open, unit->lockObj->activeSelf()) << "one look at a time";
            EXPECT_EQ(open, unit->enabled);
            // An open button with two stars gives '0' + 2, the character '2'. The sum is an int,
            // hence the cast.
            out += open ? static_cast<char>('0' + unit->StarsShown()) : 'L';
        }
        return out;
    }

    // GoogleTest builds a new fixture for each test, so stored levels and stars never carry over
    // from one test to the next.
    fakes::FakeEngine fx;
    tessel::SelectLevelScript* levels = nullptr;
    tessel::AddSelectItem* add = nullptr;
};

TEST_F(LevelSelectTest, CreateTableNumbersRowTimesColButtonsInOrder) {
    // A wrong size has to stop the test here, since the loop below indexes twelve entries.
    ASSERT_EQ(levels->listUnit.size(), 12u);
    EXPECT_EQ(add->count, 12);
    EXPECT_EQ(levels->listUnit, add->listUnit);
    for (int i = 0; i < 12; ++i) {
        const ItemUnit& unit = *levels->listUnit[i];
        // Indexes count from 1, list positions from 0: listUnit[0] is level 1.
        EXPECT_EQ(unit.index, i + 1);
        EXPECT_EQ(unit.node().parent(), &add->node());
        EXPECT_EQ(unit.node().localScale, (engine::Vec3{1, 1, 1}));
    }
    // Left to right, then the next row down.
    const auto at = [&](int i) {
        return levels->listUnit[i]->node().GetComponent<engine::UiRect>()->anchoredPosition;
    };
    // With four columns, positions 0 to 3 are the top row and position 4 starts the second, so y
    // falls while x returns to the first column.
    EXPECT_LT(at(0).x, at(1).x);
    EXPECT_EQ(at(0).y, at(3).y);
    EXPECT_GT(at(3).y, at(4).y);
    EXPECT_EQ(at(0).x, at(4).x);
}

// Buttons 1 to the stored level are open, the newest without stars; every other one locked.
TEST_F(LevelSelectTest, ResetContentTableOpensUpToTheStoredLevel) {
    // Level 12 makes the last button the newest, without stars. From 13 on no button is the
    // newest, so all twelve show a star. Zero and negative levels lock everything, and the two int
    // limits must not overflow into a wrong answer.
    struct Case {
        int maxLevel;
        const char* looks;
    };
    const Case cases[] = {
        {1, "0LLLLLLLLLLL"},  {2, "10LLLLLLLLLL"},       {11, "11111111110L"},
        {12, "111111111110"}, {13, "111111111111"},      {0, "LLLLLLLLLLLL"},
        {-3, "LLLLLLLLLLLL"}, {INT_MAX, "111111111111"}, {INT_MIN, "LLLLLLLLLLLL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxLevel);
        // The same buttons serve every case, so going from 13 to 0 also proves that open buttons
        // lock again, and INT_MAX that they reopen.
        tessel::Settings::SetMaxLevel(c.maxLevel);
        levels->ResetContentTable();
        EXPECT_EQ(Looks(), c.looks);
    }
}

TEST_F(LevelSelectTest, NeverStoredMeansLevelOneOpenAndStoresTheDefaults) {
    levels->ResetContentTable();
    EXPECT_EQ(Looks(), "0LLLLLLLLLLL");
    EXPECT_EQ(fx.store.GetInt("maxlevel"), 1);
    // With level 3 stored, buttons 1 and 2 lie below the newest and have their stars read, which
    // stores the default for them.
    tessel::Settings::SetMaxLevel(3);
    levels->ResetContentTable();
    EXPECT_EQ(Looks(), "110LLLLLLLLL") << "a star never stored reads as one";
    EXPECT_TRUE(fx.store.HasKey("star1"));
    EXPECT_TRUE(fx.store.HasKey("star2"));
    EXPECT_FALSE(fx.store.HasKey("star3")) << "the newest level's stars are not read";
}

// One star for 1, two for 2, all three for any other stored value.
TEST_F(LevelSelectTest, StarsFollowTheStoredValue) {
    const int stored[] = {1, 2, 3, 0, -1, 7, INT_MAX};
    const char* expected = "1233333";
    for (int i = 0; i < 7; ++i) {
        // SetStar takes the star value first and the level second: level 4 gets the value 0 here.
        tessel::Settings::SetStar(stored[i], i + 1);
    }
    // Level 8 keeps all seven prepared levels below the newest one, whose stars would show as
    // none.
    tessel::Settings::SetMaxLevel(8);
    levels->ResetContentTable();
    EXPECT_EQ(Looks().substr(0, 8), std::string(expected) + "0");
    // The lit stars are the first ones.
    const ItemUnit& two = *levels->listUnit[1];
    EXPECT_TRUE(two.star1->IsLit());
    EXPECT_TRUE(two.star2->IsLit());
    EXPECT_FALSE(two.star3->IsLit());
    EXPECT_EQ(levels->listUnit[5]->numberText->text(), "6");
}

TEST_F(LevelSelectTest, LockingAgainHidesStarsAndReSetHidesThePanel) {
    // Level 1 has three stored stars, levels 2 and 3 fall back to one, and level 4 is the newest:
    // "3110".
    tessel::Settings::SetStar(3, 1);
    tessel::Settings::SetMaxLevel(4);
    levels->ResetContentTable();
    ASSERT_EQ(Looks().substr(0, 4), "3110");
    tessel::Settings::SetMaxLevel(1);
    levels->isSelected = true;
    // ReSet has to refresh the buttons by itself, as ResetContentTable is not called after the
    // level drops to 1. Button 1 loses its stars too, despite the stored 3, because it is the
    // newest again.
    levels->ReSet();
    EXPECT_EQ(Looks(), "0LLLLLLLLLLL");
    for (const ItemUnit* unit : levels->listUnit) {
        EXPECT_FALSE(unit->star1->node().activeSelf());
    }
    EXPECT_FALSE(levels->isSelected);
    EXPECT_FALSE(levels->node().activeSelf());
}

TEST_F(LevelSelectTest, AButtonShownAgainIsFullSize) {
    Node& button = levels->listUnit[0]->node();
    button.localScale = {0.2f, 0.2f, 1};
    button.SetActive(false);
    // Reactivation alone must restore the scale; no frame runs before the check.
    button.SetActive(true);
    EXPECT_EQ(button.localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(LevelSelectTest, ASizeThatIsNoGridMakesNoButtons) {
    // A zero row, a negative row and a negative column. CreateTable must also drop the twelve
    // buttons left from SetUp, not just add none.
    for (const auto& [row, col] : {std::pair{0, 4}, std::pair{-2, 3}, std::pair{3, -1}}) {
        add->row = row;
        add->col = col;
        add->CreateTable();
        EXPECT_TRUE(add->listUnit.empty());
        EXPECT_EQ(add->count, 0);
    }
}

}  // namespace
