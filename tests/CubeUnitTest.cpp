/*
 * Checks a block's life on the board: turning inside its piece, being placed, changing its look,
 * dropping into a cell, and bursting back into the pool. Blocks come from the fixture's creater,
 * and time moves only when a test calls Frames. DropDown and Effect already take their first step
 * inside the call, so the frame counts below are one less than the steps taken. Pool checks depend
 * on order: the size is read at a chosen point and compared after the burst ends.
 */
#include "game/board/CubeUnit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"

namespace {

using game_test::BoardFixture;
using game_test::Type;
using tessel::CubeUnit;

class CubeUnitTest : public BoardFixture {
  protected:
    // CreateABlock gets only a position and a scale, so the offsets inside the piece are filled in
    // here. They must agree with pos, because a turn works out the pivot from them. The z of pos
    // is dropped.
    CubeUnit& Block(int indexRow, int indexCol, float scale, engine::Vec3 pos) {
        CubeUnit& b = *creater->CreateABlock(pos.xy(), scale);
        b.indexRow = indexRow;
        b.indexCol = indexCol;
        b.scale = scale;
        return b;
    }
};

void ExpectNear(engine::Vec3 a, engine::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

// The pivot is the position minus scale times (col, row): (3, 4) - 0.5 * (1, 0) = (2.5, 4). A turn
// maps (row, col) to (-col, row), so (0, 1) becomes (-1, 0), half a unit below the pivot.
TEST_F(CubeUnitTest, QuarterTurnIsClockwise) {
    CubeUnit& b = Block(0, 1, 0.5f, {3, 4, 0});
    b.RotateUnit();
    EXPECT_EQ(b.indexRow, -1);
    EXPECT_EQ(b.indexCol, 0);
    ExpectNear(b.node().WorldPosition(), {2.5f, 3.5f, 0});
}

TEST_F(CubeUnitTest, FourTurnsComeBack) {
    const std::pair<int, int> offsets[] = {{0, 0}, {1, 2}, {-1, 1}, {2, -2}};
    for (const auto& [r, c] : offsets) {
        // Every start is laid out around the same pivot, (1, -2). Offset (1, 2) passes through
        // (-2, 1), (-1, -2) and (2, -1) before it returns; (0, 0) never moves.
        const engine::Vec3 start{1.0f + 0.7f * c, -2.0f + 0.7f * r, 0};
        CubeUnit& b = Block(r, c, 0.7f, start);
        for (int i = 0; i < 4; ++i) {
            b.RotateUnit();
        }
        EXPECT_EQ(b.indexRow, r);
        EXPECT_EQ(b.indexCol, c);
        ExpectNear(b.node().WorldPosition(), start);
    }
}

TEST_F(CubeUnitTest, PlacementHelpers) {
    CubeUnit& b = Block(1, -1, 0.5f, {0, 0, 0});
    // The second argument is the piece's centre in index units: x is 4 + 0.5 * (-1 - 0.5) = 3.25
    // and y is 2 + 0.5 * (1 - 0.25) = 2.375.
    b.MoveCenterPos({4, 2}, {0.5f, 0.25f});
    ExpectNear(b.node().WorldPosition(), {4 + 0.5f * -1.5f, 2 + 0.5f * 0.75f, 0});
    b.row = 6;
    b.col = 3;
    // Column becomes x and row becomes y, so row 6, column 3 is the point (3, 6).
    EXPECT_EQ(b.GetCorrectPos(), engine::Vec2(3, 6));
    // For O1 ApplyRotate leaves the block where MoveCenterPos put it; for L0 it snaps to the cell
    // from GetCorrectPos.
    b.thisType = Type::O1;
    b.ApplyRotate();
    ExpectNear(b.node().WorldPosition(), {3.25f, 2.375f, 0});
    b.thisType = Type::L0;
    b.ApplyRotate();
    EXPECT_EQ(b.node().WorldPosition(), engine::Vec3(3, 6, 0));
}

TEST_F(CubeUnitTest, AppearanceGoesThroughTheRenderer) {
    CubeUnit& b = Block(0, 0, 1, {0, 0, 0});
    b.SetSprite(colors->GetSpriteData(4));
    EXPECT_EQ(b.GetSpriteID(), 4);
    EXPECT_EQ(b.render->sprite, &palette[4]);
    b.SetSprite(&palette[7]);  // a gray step: the colour it belongs to stays
    EXPECT_EQ(b.GetSpriteID(), 4);
    EXPECT_EQ(b.render->sprite, &palette[7]);
    b.SetLayer(5);
    EXPECT_EQ(b.render->sortingOrder, 5);
    b.SetAlpha(0.42f);
    EXPECT_EQ(b.render->color, engine::Color(1, 1, 1, 0.42f));
    EXPECT_EQ(&b.GetObj(), &b.node());
}

TEST_F(CubeUnitTest, DropFliesThenSettlesToBoardSize) {
    CubeUnit& b = Block(0, 0, 0.5f, {2, -3, 0});
    b.durationDrop = 0.1f;
    b.DropDown({2, -3, 0}, {5, 4, 0}, 0.09f);
    const engine::Vec3 afterFirstStep = b.node().WorldPosition();
    EXPECT_GT(afterFirstStep.y, -3);
    EXPECT_LT(afterFirstStep.y, 4);
    Frames(6);  // 7 frame steps of 1/60 pass 0.09 s
    EXPECT_EQ(b.node().WorldPosition(), engine::Vec3(5, 4, 0));
    EXPECT_LT(b.node().localScale.x, 1);
    EXPECT_GT(b.node().localScale.x, 0.5f);
    // Seven frames are about 0.117 s, more than the 0.1 s of durationDrop, so the growth from 0.5
    // to full size has ended.
    Frames(7);
    EXPECT_EQ(b.node().localScale, engine::Vec3(1, 1, 1));
}

// With a flight time of 0 the block reaches its target inside DropDown itself, with no Frames
// call.
TEST_F(CubeUnitTest, DropWithoutFlightLandsAtOnce) {
    CubeUnit& b = Block(0, 0, 0.5f, {2, -3, 0});
    b.durationDrop = 0.1f;
    b.DropDown({2, -3, 0}, {1, 1, 0}, 0);
    EXPECT_EQ(b.node().WorldPosition(), engine::Vec3(1, 1, 0));
    EXPECT_GT(b.node().localScale.x, 0.5f);  // settling began in the same step
}

TEST_F(CubeUnitTest, BurstShrinksThenReturnsToThePool) {
    CubeUnit& b = *Place(2, 3, 6);
    // Read after Place, so that a block taken from the pool for it does not upset the count.
    const std::size_t pooled = creater->listCube.size();
    b.Effect();
    // The block loses a quarter of its size over 0.1 s, and a frame of 1/60 s is a sixth of that:
    // 1 - 0.25 / 6 is about 0.958.
    EXPECT_NEAR(b.node().localScale.x, 1 - 0.25f / 6, 1e-4f);  // one frame of 0.1 s
    const engine::Node& root = fx.engine.activeScene()->root();
    Frames(1);
    // No emitter may exist yet. This also proves that the one found later belongs to this burst,
    // since the search covers the whole scene.
    EXPECT_EQ(root.GetComponentInChildren<engine::ParticleEmitter>(), nullptr);
    Frames(2);  // 0.02 s later the particles come, where the block stands
    const engine::ParticleEmitter* burst = root.GetComponentInChildren<engine::ParticleEmitter>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->node().WorldPosition(), engine::Vec3(3, 2, 0));
    Frames(5);  // 0.1 s have passed: back in the pool at its smallest
    EXPECT_EQ(creater->listCube.size(), pooled + 1);
    EXPECT_EQ(creater->listCube.back(), &b);
    EXPECT_EQ(b.node().WorldPosition(), engine::Vec3(0, -100, 0));
    EXPECT_NEAR(b.node().localScale.x, 0.75f, 1e-5f);
}

// The pool the scene warms before play: its blocks burst and come back like grown ones.
class WarmPoolTest : public game_test::GameFixture {
  protected:
    void SetUp() override { Build({.warmPool = true}); }
};

TEST_F(WarmPoolTest, AWarmedBlockBurstsAndComesBack) {
    const std::size_t warmed = creater->listCube.size();
    ASSERT_GT(warmed, 0u);
    // Counted before Place, so a block newly made at any point in the test would show in the last
    // check.
    const std::size_t made = CountBlocks();
    CubeUnit& b = *Place(2, 3, 6);
    EXPECT_EQ(creater->listCube.size(), warmed - 1);
    b.Effect();
    Frames(3);
    const engine::Node& root = fx.engine.activeScene()->root();
    const engine::ParticleEmitter* burst = root.GetComponentInChildren<engine::ParticleEmitter>();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->node().WorldPosition(), engine::Vec3(3, 2, 0));
    Frames(5);
    EXPECT_EQ(creater->listCube.size(), warmed);
    EXPECT_EQ(creater->listCube.back(), &b);
    EXPECT_EQ(CountBlocks(), made);  // the pool did not grow
}

}  // namespace
