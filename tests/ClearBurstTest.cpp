// Clear bursts: the pooled particle nodes, their tint per palette ID and their return.
#include <gtest/gtest.h>

#include <vector>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/ParticleEmitter.h"
#include "game/fx/EffectCtr.h"

namespace {

using tessel::EffectCtr;

// Red carries the ID, so ID 7 gives 0.7 and no two of the nine entries share a colour. A burst
// tinted with the wrong entry therefore cannot pass.
engine::Color PaletteColour(int id) {
    return {0.1f * static_cast<float>(id), 0.5f, 1, 1};
}

class ClearBurstTest : public ::testing::Test {
  protected:
    fakes::FakeEngine fe;
    EffectCtr* ctr = nullptr;

    void SetUp() override {
        fe.Load([this](engine::Scene& s) {
            ctr = &s.CreateNode("Effects").AddComponent<EffectCtr>();
            // The pool builds its nodes through this factory. The name given here is what the
            // counting helpers look for, and the emitter is what the tests read the tint from.
            ctr->particleTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
                engine::Node& n = sc.CreateNode("Burst", parent);
                n.AddComponent<engine::ParticleEmitter>();
                return n;
            };
            for (int id = 0; id < 9; ++id)
                ctr->listGradientColor.push_back(engine::Gradient::Solid(PaletteColour(id)));
            // Bursts go back to the pool after this half second; the waits of 0.45, 0.1 and 0.6 s
            // below are chosen around it.
            ctr->durationDeactive = 0.5f;
            ctr->preload = 4;
        });
        // Runs after loading, once the template and preload are set, since filling the pool needs
        // both.
        ctr->CreateFirst();
    }
    // Counts among the scene root's direct children only, so bursts parented elsewhere would be
    // missed. A pooled burst stays in the tree but is inactive, which is the difference from
    // AllBursts.
    int ActiveBursts() {
        int n = 0;
        for (const auto& child : fe.engine.activeScene()->root().children())
            if (child->name() == "Burst" && child->activeSelf())
                ++n;
        return n;
    }
    int AllBursts() {
        int n = 0;
        for (const auto& child : fe.engine.activeScene()->root().children())
            if (child->name() == "Burst")
                ++n;
        return n;
    }
    // Runs whole frames until the engine clock has advanced by s. The tiny slack keeps rounding in
    // the summed time from costing an extra frame.
    void RunSeconds(double s) {
        const double until = fe.engine.time.time + s - 1e-9;
        while (fe.engine.time.time < until)
            fe.engine.RunFrame();
    }
};

TEST_F(ClearBurstTest, CreateFirstFillsThePoolWithHiddenBursts) {
    EXPECT_EQ(ctr->listParticlesDisable.size(), 4u);
    EXPECT_EQ(AllBursts(), 4);
    EXPECT_EQ(ActiveBursts(), 0);
}

TEST_F(ClearBurstTest, RowClearBurstsEveryBlockInItsColourAndReturnsThemAll) {
    // Column and palette ID are the same number, so each burst can later be matched to its colour
    // by position, whatever order the children are in. Eight requests against four pooled nodes
    // also force the pool to grow.
    for (int c = 0; c < 8; ++c)
        ctr->Effect({static_cast<float>(c), 2}, c);
    EXPECT_EQ(ActiveBursts(), 8);
    EXPECT_EQ(AllBursts(), 8);  // four more than the pool held
    EXPECT_TRUE(ctr->listParticlesDisable.empty());

    int matched = 0;
    for (const auto& child : fe.engine.activeScene()->root().children()) {
        if (child->name() != "Burst")
            continue;
        auto* p = child->GetComponent<engine::ParticleEmitter>();
        const int id = static_cast<int>(child->WorldPosition().x);
        EXPECT_FLOAT_EQ(child->WorldPosition().y, 2);
        EXPECT_EQ(p->colorOverLifetime.Evaluate(0.5f), PaletteColour(id)) << id;
        EXPECT_TRUE(p->IsAlive());
        ++matched;
    }
    // Guards the loop above, which would pass without checking anything if no child were named
    // Burst.
    EXPECT_EQ(matched, 8);

    // 0.45 s is short of the 0.5 s lifetime, so all are still showing; the next 0.1 s takes them
    // past it.
    RunSeconds(0.45);
    EXPECT_EQ(ActiveBursts(), 8);
    RunSeconds(0.1);
    EXPECT_EQ(ActiveBursts(), 0);
    EXPECT_EQ(ctr->listParticlesDisable.size(), 8u);  // the pool ends larger than preload
}

TEST_F(ClearBurstTest, ReusedBurstTakesTheNewColour) {
    ctr->Effect({0, 0}, 7);
    RunSeconds(0.6);
    // The returned burst sits at the end of the list, and the next Effect must take it from there.
    // Its colour is still 7 at this point, so the later check proves that the tint is set on each
    // use and not only on creation.
    engine::ParticleEmitter* reused = ctr->listParticlesDisable.back();
    EXPECT_EQ(reused->colorOverLifetime.Evaluate(0), PaletteColour(7));
    ctr->Effect({1, 1}, 2);
    EXPECT_TRUE(reused->node().activeSelf());
    EXPECT_EQ(reused->colorOverLifetime.Evaluate(0), PaletteColour(2));
    EXPECT_EQ(reused->node().WorldPosition(), engine::Vec3(1, 1, 0));
}

}  // namespace
