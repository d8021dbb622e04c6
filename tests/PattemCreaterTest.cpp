/*
 * Checks how pieces are built from blocks: the cells of each type, where they land at a given
 * position and scale, the colour they share, and the pool that blocks return to. CreatePattem
 * turns a type, a position and a scale into a list of blocks, and each new piece takes the next
 * colour in turn. SetCube parks a block in the pool, and GetCube takes one out or makes a new one.
 * The board fixture supplies the builder, the colours and the palette that the tests compare
 * against.
 */
#include "game/board/PattemCreater.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "GameFixture.h"

namespace {

using game_test::Blocks;
using game_test::BoardFixture;
using game_test::Type;
using tessel::CubeUnit;

using PattemCreaterTest = BoardFixture;

using Cells = std::vector<std::pair<int, int>>;  // (row, column), main block first

TEST_F(PattemCreaterTest, CatalogueShapes) {
    // The lists are compared in order, so a reordered piece fails even when its shape is right;
    // the first entry is what callers get as the main block.
    const std::pair<Type, Cells> shapes[] = {
        {Type::O0, {{0, 0}}},
        {Type::O1, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {Type::O2, {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}}},
        {Type::I0, {{0, 0}, {0, 1}}},
        {Type::I1, {{0, -1}, {0, 0}, {0, 1}}},
        {Type::I2, {{0, -1}, {0, 0}, {0, 1}, {0, 2}}},
        {Type::I3, {{0, -2}, {0, -1}, {0, 0}, {0, 1}, {0, 2}}},
        {Type::L0, {{0, 1}, {1, 1}, {1, 0}}},
        {Type::L1, {{0, -1}, {1, 0}, {1, 1}, {1, -1}, {-1, -1}}},
        {Type::T0, {{1, 0}, {0, 0}, {-1, 0}, {0, -1}}},
        {Type::T1, {{0, -1}, {0, 0}, {0, 1}, {1, 1}, {-1, 1}}},
        {Type::LB0, {{1, 0}, {0, 0}, {-1, 0}, {-1, 1}}},
        {Type::Z0, {{1, 0}, {0, 0}, {0, -1}, {-1, -1}}},
        {Type::U0, {{1, 0}, {0, 0}, {-1, 0}, {-1, 1}, {1, 1}}},
        {Type::Plus, {{0, 0}, {0, 1}, {0, -1}, {1, 0}, {-1, 0}}},
        {Type::W, {{1, 0}, {0, 0}, {0, -1}, {1, 1}, {-1, -1}}},
    };
    for (const auto& [type, cells] : shapes) {
        // Away from the origin and at scale 2, so that a lost offset or an unscaled spacing shows
        // up.
        const Blocks piece = creater->CreatePattem(type, {10, 20}, 2);
        Cells got;
        for (const CubeUnit* b : piece) {
            got.emplace_back(b->indexRow, b->indexCol);
            EXPECT_EQ(b->thisType, type);
            // Columns run along x and rows along y from the given position, which is cell (0, 0)
            // and not the main block. L0 has no block there: its main block, (0, 1), lands at (12,
            // 20).
            EXPECT_EQ(b->node().WorldPosition(),
                      engine::Vec3(10.0f + 2.0f * b->indexCol, 20.0f + 2.0f * b->indexRow, 0));
        }
        EXPECT_EQ(got, cells) << tessel::TypePattem::Name(type);
    }
}

TEST_F(PattemCreaterTest, SquareAroundItsCentre) {
    const Blocks piece = creater->CreatePattem(Type::O2, {0, 0}, 1);
    // Stops the test before piece[0] is read from a list that may be empty.
    ASSERT_EQ(piece.size(), 9u);
    EXPECT_EQ(piece[0]->node().WorldPosition(), engine::Vec3(0, 0, 0));
    for (const CubeUnit* b : piece) {
        const engine::Vec3 p = b->node().WorldPosition();
        EXPECT_LE(std::abs(p.x), 1);
        EXPECT_LE(std::abs(p.y), 1);
        EXPECT_EQ(b->node().localScale, engine::Vec3(1, 1, 1));
    }
}

TEST_F(PattemCreaterTest, LongBarAtHalfScale) {
    const Blocks piece = creater->CreatePattem(Type::I3, {2, 5}, 0.5f);
    ASSERT_EQ(piece.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Columns run from -2 to 2, so x = 2 + 0.5 x (i - 2): from 1 for the first block to 3 for
        // the last. Halves are exact in floating point, so plain equality works.
        EXPECT_EQ(piece[i]->node().WorldPosition(), engine::Vec3(1 + 0.5f * i, 5, 0));
        EXPECT_EQ(piece[i]->indexCol, i - 2);
        EXPECT_EQ(piece[i]->indexRow, 0);
        EXPECT_EQ(piece[i]->scale, 0.5f);
        EXPECT_EQ(piece[i]->node().localScale, engine::Vec3(0.5f, 0.5f, 0.5f));
    }
}

TEST_F(PattemCreaterTest, OnePieceOneColourConsecutivePiecesNext) {
    // Only looks at the coming colour: the first piece, k = 0, must still get it.
    const int start = colors->GetNextSpriteData().ID;
    for (int k = 0; k < 12; ++k) {
        const Blocks piece = creater->CreatePattem(Type::U0, {0, 0}, 1);
        const int id = piece[0]->myData.ID;
        // The colours are used in turn and start over after kColours.
        EXPECT_EQ(id, (start + k) % kColours);
        for (const CubeUnit* b : piece) {
            EXPECT_EQ(b->myData.ID, id);
            // Compares addresses: the block must show the palette's own entry for its colour.
            EXPECT_EQ(b->render->sprite, &palette[id]);
        }
    }
}

TEST_F(PattemCreaterTest, OutOfRangeTypeBuildsNothingAndTakesNoColour) {
    const int next = colors->count;
    // The catalogue's sixteen types are numbered from 0, so 16 is the first value past the end and
    // -1 the last before the start.
    EXPECT_TRUE(creater->CreatePattem(static_cast<Type>(16), {0, 0}, 1).empty());
    EXPECT_TRUE(creater->CreatePattem(static_cast<Type>(-1), {0, 0}, 1).empty());
    // A refused piece must not use up a turn, or the next real one would skip a colour.
    EXPECT_EQ(colors->count, next);
}

TEST_F(PattemCreaterTest, PoolIsLastInFirstOutAndLightsBlocks) {
    CubeUnit* a = creater->CreateABlock({1, 1}, 1);
    CubeUnit* b = creater->CreateABlock({2, 2}, 0.5f);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->node().localScale, engine::Vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b->node().WorldPosition(), engine::Vec3(2, 2, 0));
    // Dimmed before they go back, so that full white on the way out shows GetCube restored it.
    a->SetAlpha(0.42f);
    b->SetAlpha(0.42f);
    creater->SetCube(a);
    creater->SetCube(b);
    // Parked far below at y = -100 and left active, so a pooled block is out of the way by its
    // position, not by being switched off.
    EXPECT_EQ(a->node().WorldPosition(), engine::Vec3(0, -100, 0));
    EXPECT_TRUE(a->node().activeSelf());
    // b went in last and comes out first.
    EXPECT_EQ(creater->GetCube(), b);
    EXPECT_EQ(b->render->color, engine::Color(1, 1, 1, 1));
    EXPECT_EQ(creater->GetCube(), a);
    EXPECT_TRUE(creater->listCube.empty());
    CubeUnit* fresh = creater->GetCube();  // an empty pool makes a new block
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
}

}  // namespace
