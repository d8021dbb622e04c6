// Dragging a piece from the tray and dropping it on the board, or back into its slot.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"

namespace game_test {
namespace {

using State = NextViewer::State;

// Each test fills tray slots with Put, presses one, aims the held piece and releases it, then
// reads the result from the grid, the slot and the plane. Cells are given as row then column,
// while world positions are x then y, so cell (4, 3) lies at world point (3, 4).
class DragDropTest : public TrayFixture {
  protected:
    // A returned piece has to be whole on both sides: the slot shows it with each block exactly on
    // its stored position, and the plane holds nothing. The positions are compared without a
    // tolerance, so a block still on its way back fails.
    void ExpectBackInSlot(int i) {
        const NextViewer& slot = *slots[i];
        EXPECT_EQ(slot.state, State::Show);
        for (std::size_t b = 0; b < slot.listBlock.size(); ++b) {
            EXPECT_EQ(PosOf(slot.listBlock[b]->node()), slot.listBlockPos[b]);
        }
        EXPECT_EQ(plane->state, PlaneView::State::Free);
        EXPECT_TRUE(plane->listBlock.empty());
    }
};

TEST_F(DragDropTest, DropCommitsWhereTheMainBlockAims) {
    struct Case {
        Type type;
        int turns, row, col;
    };
    const Case cases[] = {
        {Type::O2, 0, 1, 1}, {Type::L0, 1, 4, 6}, {Type::I3, 0, 7, 2}, {Type::T0, 2, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(tessel::TypePattem::Name(c.type));
        ClearBoard();
        Put(0, c.type, c.turns);
        Put(1, Type::O0);  // keeps the tray from refilling
        // Worked out before the drag, because a successful drop empties the slot's block list.
        const std::vector<Cell> expected = CoveredCells(slots[0]->listBlock, c.row, c.col);
        DragDrop(0, c.row, c.col);
        EXPECT_EQ(Occupied(), expected);
        EXPECT_EQ(slots[0]->state, State::Null);
        EXPECT_TRUE(slots[0]->listBlock.empty());
        // Each placed block carries its own row and column, which must agree with the grid cell
        // that holds it.
        for (const auto& [r, col] : expected) {
            EXPECT_EQ(grid->At(r, col)->row, r);
            EXPECT_EQ(grid->At(r, col)->col, col);
        }
        tray->SetAllBlock();
    }
}

// Ties round to the even neighbour on each axis: x 2.5 gives column 2 and y 3.5 gives row 4, while
// -0.5 and 0.5 both give 0. Rounding halves up would turn 2.5 into 3. The last case has no tie:
// 5.4 and 6.6 go to the nearest, 5 and 7.
TEST_F(DragDropTest, HalfwayLandingGoesToTheEvenCell) {
    struct Case {
        engine::Vec2 main;
        int row, col;
    };
    const Case cases[] = {
        {{2.5f, 3.5f}, 4, 2}, {{3.5f, 2.5f}, 2, 4}, {{-0.5f, 0.5f}, 0, 0}, {{5.4f, 6.6f}, 7, 5}};
    plane->isAuto = true;
    for (const Case& c : cases) {
        Put(0, Type::O0);
        PressSlot(0);
        plane->faceMousePos = c.main;  // a single block sits exactly on the held point
        Frame();
        // The target cell is already settled one frame after the press, before the growth has been
        // waited for.
        EXPECT_EQ(plane->cellAcepted, tessel::Cell(c.row, c.col));
        EXPECT_TRUE(plane->groundAcepted);
        WaitGrowth();
        plane->PlacePattemGround();
        EXPECT_NE(grid->At(c.row, c.col), nullptr);
        ClearBoard();
        tray->SetAllBlock();
    }
}

TEST_F(DragDropTest, PieceCentreIsHeldAboveTheFinger) {
    Put(2, Type::L0);
    PressSlot(2);
    WaitGrowth();
    const engine::Vec2 finger{4.25f, 1.5f};
    fx.platform.Move(camera->WorldToScreen(finger));
    Frame();
    engine::Vec2 sum;
    for (const CubeUnit* b : plane->listBlock) {
        sum = sum + PosOf(b->node());
    }
    // The mean of all block positions is what sits above the finger, not the main block, so the
    // test holds for an uneven shape too.
    const engine::Vec2 centre = sum / static_cast<float>(plane->listBlock.size());
    EXPECT_NEAR(centre.x, finger.x, 1e-4f);
    EXPECT_NEAR(centre.y, finger.y + kDistanceTouch, 1e-4f);
}

TEST_F(DragDropTest, IllegalDropsReturnThePieceSilently) {
    struct Case {
        const char* name;
        int row, col;
        bool growthDone;
    };
    // I0 covers the aimed cell and the one to its right. Aimed at (3, 3) it meets the filled (3,
    // 4), and aimed at (0, 7) its second block would need column 8 of a board whose last column is
    // 7.
    const Case cases[] = {{"outside the board", 12, -3, true},
                          {"over an occupied cell", 3, 3, true},
                          {"partly off the edge", 0, 7, true},
                          {"over an occupied cell during the growth", 3, 3, false},
                          {"off the board during the growth", 12, -3, false}};
    Fill(3, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(1, Type::I0);
        // Counted before the press, so the check at the end covers the pick-up as well as the
        // refused drop.
        const std::size_t sounds = Played().size();
        PressSlot(1);
        if (c.growthDone) {
            WaitGrowth();
        }
        AimMainAtCell(c.row, c.col);
        Release();
        EXPECT_EQ(Occupied(), (std::vector<Cell>{{3, 4}}));
        ExpectBackInSlot(1);
        EXPECT_EQ(Played().size(), sounds);
        slots[1]->SetAllBlock();
    }
}

TEST_F(DragDropTest, FinalSlideNeverTakesLongerThanTheCap) {
    plane->speedMoveDrop = 0.5f;  // uncapped, the slide below would take about a second
    Put(0, Type::O0);
    Put(1, Type::O0);
    PressSlot(0);
    WaitGrowth();
    AimMainAt({3.4f, 4.4f});
    Release();
    CubeUnit* placed = grid->At(4, 3);
    ASSERT_NE(placed, nullptr);
    // The grid owns the block at once while its node is still sliding. Without this check a block
    // that jumped straight to its cell would pass the test as well.
    EXPECT_NE(PosOf(placed->node()), (engine::Vec2{3, 4}));
    Frames(5);  // 0.09 s is the sixth step of 1/60 s, taken in the release frame and five more
    EXPECT_EQ(PosOf(placed->node()), (engine::Vec2{3, 4}));
}

TEST_F(DragDropTest, DropPlaysStopOrOneOfTheCollectSounds) {
    Put(0, Type::O0);
    Put(1, Type::I0);
    Put(2, Type::O0);
    DragDrop(0, 5, 5);
    ASSERT_FALSE(Played().empty());
    EXPECT_EQ(Played().back(), "SoundStop");

    // Columns 2 to 7 are filled here, and the two blocks of I0 supply columns 0 and 1.
    for (int c = 2; c < 8; ++c) {
        Fill(0, c);
    }
    DragDrop(1, 0, 0);  // completes row 0
    const std::vector<std::string> collect{"SounCollect1", "SounCollect2", "SounCollect3",
                                           "SounCollect4", "SounCollect5"};
    ASSERT_FALSE(Played().empty());
    // Any of the five names is accepted, since the test does not fix which one is played.
    EXPECT_NE(std::find(collect.begin(), collect.end(), Played().back()), collect.end());
    EXPECT_EQ(grid->At(0, 0), nullptr);  // cleared in the model at once
}

TEST_F(DragDropTest, SecondPressBringsTheFirstPieceBack) {
    Put(0, Type::O1);
    Put(2, Type::I1);
    // Slot 0 is never released: the press on slot 2 alone has to send the first piece home and
    // take over the selection.
    PressSlot(0);
    PressSlot(2);
    EXPECT_EQ(plane->selected, 2);
    for (std::size_t b = 0; b < slots[0]->listBlock.size(); ++b) {
        EXPECT_EQ(PosOf(slots[0]->listBlock[b]->node()), slots[0]->listBlockPos[b]);
    }
    WaitGrowth();
    AimMainAtCell(6, 1);
    Release();
    EXPECT_EQ(slots[2]->state, State::Null);
    EXPECT_EQ(slots[0]->state, State::Show);
}

TEST_F(DragDropTest, APieceLetGoDuringItsGrowthOverAFitIsPlaced) {
    for (int c = 2; c < 8; ++c) {
        Place(0, c, c % kColours);
    }
    Put(1, Type::I0);
    Put(2, Type::O0);  // keeps the tray from refilling
    PressSlot(1);
    AimMainAtCell(0, 0);  // completes row 0; the growth is still running
    // These three conditions prove that the release comes in mid-growth, over an accepted cell and
    // with a row already marked in listFill. If one failed, the rest would only repeat an ordinary
    // drop.
    ASSERT_TRUE(plane->isScaling);
    ASSERT_TRUE(plane->groundAcepted);
    ASSERT_FALSE(grid->listFill.empty());
    Release();
    EXPECT_EQ(slots[1]->state, State::Null);
    EXPECT_EQ(plane->state, PlaneView::State::Free);
    EXPECT_TRUE(plane->listBlock.empty());
    EXPECT_TRUE(grid->listFill.empty());
    EXPECT_TRUE(Occupied().empty()) << "row 0 is complete and cleared";
    const std::vector<std::string> collect{"SounCollect1", "SounCollect2", "SounCollect3",
                                           "SounCollect4", "SounCollect5"};
    ASSERT_FALSE(Played().empty());
    EXPECT_NE(std::find(collect.begin(), collect.end(), Played().back()), collect.end());
    // The growth of the piece let go leaves nothing behind on the next pick-up.
    Frames(10);
    EXPECT_FALSE(plane->isScaling);
    PressSlot(2);
    EXPECT_TRUE(plane->isScaling);
    WaitGrowth();
    AimMainAtCell(5, 5);
    Release();
    EXPECT_NE(grid->At(5, 5), nullptr);
}

TEST_F(DragDropTest, PressingTheHeldPieceAgainKeepsHoldingIt) {
    Put(0, Type::O1);
    Put(1, Type::O0);
    const std::vector<Cell> expected = CoveredCells(slots[0]->listBlock, 4, 4);
    PressSlot(0);
    WaitGrowth();
    AimMainAtCell(4, 4);
    PressSlot(0);  // its release was lost
    AimMainAtCell(4, 4);
    // Four blocks, not eight: the second press must not add another copy to the one already held.
    ASSERT_EQ(plane->listBlock.size(), 4u);
    for (CubeUnit* b : plane->listBlock) {
        const engine::Vec2 p = PosOf(b->node());
        // The square covers rows and columns 4 and 5, so its centre is 4.5 and each block lies
        // half a unit from it on both axes.
        EXPECT_LE(std::abs(p.x - 4.5f), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(p.y - 4.5f), 0.5f + 1e-4f);
    }
    Release();
    EXPECT_EQ(Occupied(), expected);
}

TEST_F(DragDropTest, DraggedCopyComesFromThePoolAndGoesBack) {
    Put(0, Type::Plus);
    Put(1, Type::O0);
    DragDrop(0, 20, 20);  // warm the pool with one drag
    // Taken after one refused drag, when the blocks made for dragging already exist. The next
    // refused drag and the real drop must then reuse them, leaving the five blocks of Plus on the
    // board as the whole increase.
    const std::size_t blocks = CountBlocks();
    DragDrop(0, 20, 20);
    DragDrop(0, 4, 4);
    EXPECT_EQ(CountBlocks(), blocks + 5);  // only the five board blocks are new
    // Cubes in this list must be back on the free layer, so that none keeps the sorting order it
    // had while in use.
    for (const CubeUnit* b : creater->listCube) {
        EXPECT_EQ(b->render->sortingOrder, tessel::GameDefine::freeLayer);
    }
}

}  // namespace
}  // namespace game_test
