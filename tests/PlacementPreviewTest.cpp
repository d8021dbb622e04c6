// The shadows on the landing cells and the line-fill highlight while a piece is dragged.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"

namespace game_test {
namespace {

class PlacementPreviewTest : public TrayFixture {
  protected:
    // Cells of the shadows out on the board, and the sprites they show.
    std::vector<Cell> ShadowCells() const {
        std::vector<Cell> cells;
        for (std::size_t i = 0; i < ground->listBlockRender.size(); ++i) {
            const engine::Vec2 p = PosOf(ground->listBlockRender[i]->node());
            if (p.y > -50) {
                EXPECT_TRUE(ground->check[i]);
                cells.emplace_back(static_cast<int>(p.y), static_cast<int>(p.x));
            }
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    void Lift(int i) {
        PressSlot(i);
        WaitGrowth();
    }
};

TEST_F(PlacementPreviewTest, ShadowsMatchTheLandingCellsAndFollowThePiece) {
    Put(0, Type::W, 1);
    Lift(0);
    for (const Cell& aim : {Cell{2, 2}, Cell{5, 4}, Cell{3, 6}}) {
        AimMainAtCell(aim.first, aim.second);
        EXPECT_EQ(ShadowCells(), CoveredCells(plane->listBlock, aim.first, aim.second));
    }
    AimMainAtCell(-4, 3);
    EXPECT_TRUE(ShadowCells().empty());
    AimMainAtCell(1, 1);
    Release();
    EXPECT_TRUE(ShadowCells().empty());
}

TEST_F(PlacementPreviewTest, ShadowCountFollowsTheLatestPiece) {
    struct Case {
        Type first, second;
        std::size_t shown;
    };
    const Case cases[] = {{Type::L0, Type::Plus, 5}, {Type::O2, Type::O0, 1}};
    for (const Case& c : cases) {
        Put(0, c.first);
        Put(1, c.second);
        for (CubeUnit* b : slots[1]->listBlock) {  // same colour
            b->SetSprite(slots[0]->listBlock[0]->myData);
        }
        Lift(0);
        AimMainAtCell(4, 4);
        ASSERT_EQ(ShadowCells().size(), slots[0]->listBlock.size());
        Lift(1);  // a second press swaps the held piece
        AimMainAtCell(4, 4);
        EXPECT_EQ(ShadowCells().size(), c.shown);
        for (const engine::SpriteRenderer* r : ground->listBlockRender) {
            EXPECT_EQ(r->sprite, slots[0]->listBlock[0]->myData.sprite);
        }
        Release();
        tray->SetAllBlock();
        ClearBoard();
    }
    EXPECT_EQ(ground->listBlockRender.size(), 9u);  // the pool never grew
}

TEST_F(PlacementPreviewTest, LineFillIsRecomputedOnlyWhenTheCellChanges) {
    for (int c = 1; c < 8; ++c) {
        Fill(6, c);
        Fill(2, c);
    }
    Put(0, Type::O0);
    Lift(0);
    AimMainAtCell(6, 0);
    ASSERT_EQ(grid->listFill.size(), 7u);
    const tessel::SpriteData pieceColour = plane->listBlock[0]->myData;
    EXPECT_EQ(grid->At(6, 3)->myData.ID, pieceColour.ID);

    grid->ClearListFill();  // a recomputation would record the row again
    Frames(3);
    AimMainAtCell(6, 0);
    EXPECT_TRUE(grid->listFill.empty());

    AimMainAtCell(2, 0);  // another accepting cell
    EXPECT_EQ(grid->listFill.size(), 7u);
    AimMainAtCell(6, 3);  // occupied: no highlight, no shadows
    EXPECT_TRUE(grid->listFill.empty());
    EXPECT_TRUE(ShadowCells().empty());
    EXPECT_EQ(grid->At(2, 3)->myData.ID, 8);
    Release();
}

}  // namespace
}  // namespace game_test
