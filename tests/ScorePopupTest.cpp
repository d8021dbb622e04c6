// Score pop-ups and praise images: delay, fade, the 2 s praise and pool growth.
#include <gtest/gtest.h>

#include <vector>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "game/fx/ScoreCtr.h"

namespace {

using tessel::ScoreCtr;

// Plays ScoreCtr in a fake engine, frame by frame, and judges it by what the scene tree shows.
// ShowText starts a wait of 0.5 s, after which a number fades over 1 s and, from three lines up, a
// praise image shows for 2 s. Finished nodes are switched off but stay under the scene root, so
// the helpers search the root's children by name and active flag. SetUp must fill in the
// templates, times and colours before Preload, which builds the idle pool from them.
class ScorePopupTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    ScoreCtr* ctr = nullptr;
    // The tests compare sprites by address, so these must be the same objects that ScoreCtr is
    // given.
    engine::Sprite good{"good"}, exellent{"exellent"}, perfect{"perfect"};
    const engine::Color start{1, 0.8f, 0.2f, 1};
    const engine::Color end{1, 0.8f, 0.2f, 0};

    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            ctr = &s.CreateNode("Score").AddComponent<ScoreCtr>();
            ctr->scoreTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
                engine::Node& n = sc.CreateNode("Popup", parent);
                // The label has to be the first child: the tests read the number through Child(0).
                sc.CreateNode("Label", &n).AddComponent<engine::TextLabel>();
                return n;
            };
            ctr->imageTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
                engine::Node& n = sc.CreateNode("Praise", parent);
                n.AddComponent<engine::SpriteRenderer>();
                return n;
            };
            ctr->delay = 0.5f;
            ctr->duration = 1.0f;
            // With a linear curve the expected alpha is simply 1 minus the elapsed share of the
            // duration.
            ctr->ac = engine::Curve::Linear();
            ctr->startColor = start;
            ctr->endColor = end;
            ctr->good = &good;
            ctr->exellent = &exellent;
            ctr->perfect = &perfect;
        });
        ctr->Preload();
    }
    // Stops after the first frame that brings the clock to the target. The 1e-9 slack keeps
    // rounding in the summed 1/60 s steps from costing an extra frame: 0.45 s is 27 frames, and
    // 0.1 s more makes 33.
    void RunSeconds(double s) {
        const double until = fe.engine.time.time + s - 1e-9;
        while (fe.engine.time.time < until)
            fe.engine.RunFrame();
    }
    int ActivePopups() {
        int n = 0;
        for (const auto& child : fe.engine.activeScene()->root().children())
            if (child->name() == "Popup" && child->activeSelf())
                ++n;
        return n;
    }
    // Returns the first match in child order, or null, which the tests use to prove that nothing
    // is showing.
    engine::Node* ActiveNamed(const char* name) {
        for (const auto& child : fe.engine.activeScene()->root().children())
            if (child->name() == name && child->activeSelf())
                return child.get();
        return nullptr;
    }
};

TEST_F(ScorePopupTest, PreloadLeavesTwoTextsAndOneImageIdle) {
    EXPECT_EQ(ctr->listText.size(), 2u);
    EXPECT_EQ(ctr->listImage.size(), 1u);
    EXPECT_EQ(ActivePopups(), 0);
    EXPECT_EQ(ActiveNamed("Praise"), nullptr);
}

TEST_F(ScorePopupTest, ThreeLinesShowNumberThenGoodAboveAfterTheDelay) {
    ctr->ShowText({2, 3}, 130, 3);
    RunSeconds(0.45);
    EXPECT_EQ(ActivePopups(), 0);  // still waiting for the delay

    RunSeconds(0.1);
    engine::Node* popup = ActiveNamed("Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->WorldPosition(), engine::Vec3(2, 3, 0));
    EXPECT_EQ(popup->Child(0)->GetComponent<engine::TextLabel>()->text(), "130");
    engine::Node* praise = ActiveNamed("Praise");
    ASSERT_NE(praise, nullptr);
    EXPECT_EQ(praise->GetComponent<engine::SpriteRenderer>()->sprite, &good);
    // The praise sits 0.7 units above the number: 3 + 0.7 = 3.7, at the same x.
    EXPECT_NEAR(praise->WorldPosition().y, 3.7f, 1e-5);
    EXPECT_FLOAT_EQ(praise->WorldPosition().x, 2);

    RunSeconds(1.1);  // the number is gone after its fade; the praise stays 2 s
    EXPECT_EQ(ActivePopups(), 0);
    EXPECT_NE(ActiveNamed("Praise"), nullptr);
    // Now 2.65 s after the call, past the 0.5 s delay plus the 2 s of praise.
    RunSeconds(1.0);
    EXPECT_EQ(ActiveNamed("Praise"), nullptr);
    EXPECT_EQ(ctr->listText.size(), 2u);
    EXPECT_EQ(ctr->listImage.size(), 1u);
}

TEST_F(ScorePopupTest, PraiseImageByLines) {
    struct Case {
        int line;
        const engine::Sprite* sprite;
    };
    // A null sprite means that no praise node may be active at all, not an image without a sprite.
    for (const Case& c : std::vector<Case>{{1, nullptr},
                                           {2, nullptr},
                                           {3, &good},
                                           {4, &exellent},
                                           {5, &perfect},
                                           {8, &perfect}}) {
        ctr->ShowText({0, 0}, 10, c.line);
        RunSeconds(0.55);
        engine::Node* praise = ActiveNamed("Praise");
        if (c.sprite == nullptr) {
            EXPECT_EQ(praise, nullptr) << c.line;
        } else {
            ASSERT_NE(praise, nullptr) << c.line;
            EXPECT_EQ(praise->GetComponent<engine::SpriteRenderer>()->sprite, c.sprite) << c.line;
        }
        // Each case lasts 2.65 s in total, so its praise is gone before the next; a leftover would
        // be found by ActiveNamed and judged in the wrong case.
        RunSeconds(2.1);
    }
}

TEST_F(ScorePopupTest, NumberFadesAlongTheCurveFromStartToEndColour) {
    ctr->ShowText({0, 0}, 10, 1);
    // Stepping by frame instead of by time pins the start of the fade to a known frame, which the
    // frame counts below rely on.
    while (ActivePopups() == 0)
        fe.engine.RunFrame();
    const engine::TextLabel& label =
        *ActiveNamed("Popup")->Child(0)->GetComponent<engine::TextLabel>();
    // The fade's first step runs in the frame the number appears: one frame of 1 s gone.
    EXPECT_NEAR(label.color.a, 1 - 1 / 60.0f, 1e-4);
    for (int i = 0; i < 29; ++i)
        fe.engine.RunFrame();
    // One step plus 29 more is 30 of 60, so half of the alpha is left.
    EXPECT_NEAR(label.color.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(label.color.r, 1);
    EXPECT_FLOAT_EQ(label.color.g, 0.8f);
    for (int i = 0; i < 30; ++i)
        fe.engine.RunFrame();
    EXPECT_NEAR(label.color.a, 0, 1e-3);  // the step at or past the duration
    for (int i = 0; i < 2; ++i)
        fe.engine.RunFrame();  // allow the float sum's extra frame
    EXPECT_EQ(ActivePopups(), 0);
}

TEST_F(ScorePopupTest, MoreAtOnceThanThePoolHoldsGrowsThePool) {
    // All three wait and fade together, so the two preloaded texts are not enough and a third must
    // be made.
    for (int i = 0; i < 3; ++i)
        ctr->ShowText({static_cast<float>(i), 0}, 10 + i, 1);
    RunSeconds(0.55);
    EXPECT_EQ(ActivePopups(), 3);
    RunSeconds(1.1);
    EXPECT_EQ(ActivePopups(), 0);
    // The extra text is kept for reuse after its fade; the pool does not shrink back to two.
    EXPECT_EQ(ctr->listText.size(), 3u);
}

TEST_F(ScorePopupTest, PooledPopupStartsAtStartColourAfterFadingOut) {
    ctr->ShowText({0, 0}, 10, 1);
    RunSeconds(1.7);
    ASSERT_EQ(ActivePopups(), 0);
    // Taken straight from the pool without ShowText, so the start colour must already be back when
    // the popup is handed out, though the last fade ended at alpha 0.
    const ScoreCtr::ScoreData data = ctr->GetText();
    EXPECT_EQ(data.scoreTxt->color, start);
    EXPECT_TRUE(data.scoreObj->activeSelf());
}

}  // namespace
