// One tray slot: centring, turning, pop-in, dimming and the press that hands the piece over.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace game_test {
namespace {

using State = NextViewer::State;
using tessel::MainState;

// Adds the geometry checks for a single slot, working on the world positions of its blocks.
class TraySlotTest : public TrayFixture {
  protected:
    // Plain mean of the block centres. The slot must hold a piece, since the sum is divided by the
    // number of blocks.
    engine::Vec2 Centroid(const NextViewer& slot) const {
        engine::Vec2 sum;
        for (const CubeUnit* b : slot.listBlock) {
            sum = sum + PosOf(b->node());
        }
        return sum / static_cast<float>(slot.listBlock.size());
    }
    // Compares each axis with a small tolerance, because centring and scaling leave rounding
    // errors.
    static void ExpectNear(engine::Vec2 a, engine::Vec2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
    }
};

TEST_F(TraySlotTest, PieceIsCentredOnTheCentroidOfItsCells) {
    for (int t = 0; t < tessel::TypePattem::typeCount; ++t) {
        const auto type = static_cast<Type>(t);
        SCOPED_TRACE(tessel::TypePattem::Name(type));
        // The turns cycle with the type: 0, 1, 2, 0 and so on, so turned shapes are covered
        // without trying every pair.
        Put(0, type, t % 3);
        const NextViewer& slot = *slots[0];
        ExpectNear(Centroid(slot), PosOf(slot.node()));
        // Stops here on a mismatch, as the loop indexes both lists with one counter.
        ASSERT_EQ(slot.listBlockPos.size(), slot.listBlock.size());
        for (std::size_t i = 0; i < slot.listBlock.size(); ++i) {
            ExpectNear(slot.listBlockPos[i], PosOf(slot.listBlock[i]->node()));
            ExpectNear(slot.listBlockLocalPos[i], slot.listBlockPos[i] - PosOf(slot.node()));
        }
        // Empties the slot for the next type.
        slots[0]->SetAllBlock();
    }
}

TEST_F(TraySlotTest, DealtPiecesTurnZeroToTwoTimesAndTheLongBarNever) {
    std::set<int> turns;
    // 120 deals of three give 360 pieces, enough that each number of turns is practically sure to
    // appear.
    for (int deal = 0; deal < 120; ++deal) {
        tray->SetAllBlock();
        tray->GetNewPattems();
        for (NextViewer* slot : slots) {
            if (slot->myType == Type::I3) {
                EXPECT_EQ(slot->rotateTime, 0);
                EXPECT_EQ(slot->listBlock[1]->indexRow, 0);  // still lying along a row
            } else {
                turns.insert(slot->rotateTime);
            }
        }
    }
    // Equality checks both directions: every count from 0 to 2 occurred and no other did.
    EXPECT_EQ(turns, (std::set<int>{0, 1, 2}));
}

TEST_F(TraySlotTest, PopInGrowsPastFullSizeAndSettles) {
    NextViewer& slot = *slots[1];
    slot.SetPattem(creater->CreatePattem(Type::O1, PosOf(slot.node()), kSlotScale), Type::O1, true);
    EXPECT_TRUE(slot.isScaling);
    float largest = 0;
    // Growth and settling take 0.1 + 0.05 s, about 9 frames, so 20 frames see the whole pop-in and
    // its rest.
    for (int i = 0; i < 20; ++i) {
        Frame();
        largest = std::max(largest, slot.listBlock[0]->node().localScale.x);
    }
    // Passes only if some frame shows the peak exactly; growth that jumps over it or stops short
    // fails.
    EXPECT_FLOAT_EQ(largest, slot.outScale);
    EXPECT_FALSE(slot.isScaling);
    EXPECT_FLOAT_EQ(slot.listBlock[0]->node().localScale.x, kSlotScale);
    ExpectNear(Centroid(slot), PosOf(slot.node()));
}

TEST_F(TraySlotTest, PressDuringPopInSnapsToFullSizeFirst) {
    NextViewer& slot = *slots[1];
    slot.SetPattem(creater->CreatePattem(Type::L0, PosOf(slot.node()), kSlotScale), Type::L0, true);
    // Set by hand because a slot that is not in Show ignores the press.
    slot.state = State::Show;
    // One frame of a 0.15 s animation, so the press arrives while the piece is still growing.
    Frame();
    ASSERT_TRUE(slot.isScaling);
    PressSlot(1);
    EXPECT_FALSE(slot.isScaling);
    ASSERT_EQ(plane->state, PlaneView::State::Drag);
    // The copy's offsets are full-size offsets in cells, measured from the centroid.
    for (std::size_t i = 0; i < slot.listBlock.size(); ++i) {
        // A block half a unit from the centre in the slot is 0.5 / 0.5 = 1 cell away on the plane.
        // Had the copy been taken from the half-grown piece, the offsets would be too small.
        ExpectNear(plane->listBlockLocalPos[i], slot.listBlockLocalPos[i] / kSlotScale);
        // The view ends at y = -6, so the slot's own blocks are out of sight while the copy is
        // dragged.
        EXPECT_FLOAT_EQ(PosOf(slot.listBlock[i]->node()).y, -100);  // parked during the drag
    }
}

TEST_F(TraySlotTest, PressIsIgnoredUnlessLitAndInGame) {
    struct Case {
        const char* name;
        State slotState;
        MainState::State gameState;
    };
    // Each case breaks a single condition: the first two the slot's state, the other three the
    // game's.
    const Case cases[] = {{"dimmed", State::Hide, MainState::State::Ingame},
                          {"empty", State::Null, MainState::State::Ingame},
                          {"paused", State::Show, MainState::State::Pause},
                          {"over", State::Show, MainState::State::GameOver},
                          {"waiting", State::Show, MainState::State::Waiting}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(2, Type::I1);
        // Must follow Put, which sets Show. In the "empty" case the blocks are still there, so it
        // is the state alone that refuses the press.
        slots[2]->state = c.slotState;
        MainState::state = c.gameState;
        PressSlot(2);
        Release();
        EXPECT_EQ(plane->state, PlaneView::State::Free);
        EXPECT_TRUE(plane->listBlock.empty());
        ExpectNear(PosOf(slots[2]->listBlock[0]->node()), slots[2]->listBlockPos[0]);
        slots[2]->SetAllBlock();
    }
}

TEST_F(TraySlotTest, DimsWhenItFitsNowhereAndLightsWhenRoomIsMade) {
    // With one free cell the two-cell bar cannot lie anywhere.
    FillAllExcept({{0, 0}});
    Put(0, Type::I0);
    tray->CheckImpossiblePattem();
    EXPECT_EQ(slots[0]->state, State::Hide);
    // The state changes at once but the alpha fades; 7 frames are about 0.117 s, just past the
    // fade.
    Frames(7);  // durationLight 0.1 s
    EXPECT_FLOAT_EQ(slots[0]->listBlock[0]->render->color.a, tessel::GameDefine::pattemDarkAlpha);
    // Cell (0, 1) is next to the free corner in the same row, and the unturned bar lies along a
    // row, so it now fits.
    Take(0, 1);
    tray->CheckImpossiblePattem();
    EXPECT_EQ(slots[0]->state, State::Show);
    Frames(7);
    EXPECT_FLOAT_EQ(slots[0]->listBlock[1]->render->color.a, tessel::GameDefine::pattemLightAlpha);
}

TEST_F(TraySlotTest, RestoredTurnedPieceReturnsToItsCentredPlace) {
    Put(0, Type::L1, 2);
    // A copy, since the slot may rewrite its list during the drag.
    const std::vector<engine::Vec2> before = slots[0]->listBlockPos;
    PressSlot(0);
    WaitGrowth();
    // Row and column 20 are far outside the 8 x 8 board, so the drop is refused and the piece goes
    // back.
    AimMainAtCell(20, 20);
    Release();
    ASSERT_EQ(slots[0]->state, State::Show);
    for (std::size_t i = 0; i < before.size(); ++i) {
        ExpectNear(PosOf(slots[0]->listBlock[i]->node()), before[i]);
        EXPECT_FLOAT_EQ(slots[0]->listBlock[i]->node().localScale.x, kSlotScale);
    }
    ExpectNear(Centroid(*slots[0]), PosOf(slots[0]->node()));
}

}  // namespace
}  // namespace game_test
