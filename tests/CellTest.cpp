/*
 * Checks the board's row and column pair on plain values, with no scene or engine loaded. Tables
 * of cases cover conversion from a point, copying, distance and text form, with negative
 * coordinates in each group because truncation and signs matter there.
 */
#include "game/board/Cell.h"

#include <gtest/gtest.h>

namespace {

using tessel::Cell;

struct PointCase {
    engine::Vec2 point;
    int R, C;
};

// x becomes the column and y the row, so {3.99, 0.2} is row 0, column 3. Truncation differs from
// floor below zero: -1.7 gives -1, not -2, and -0.5 lands in column 0.
TEST(CellTest, PointTruncatesTowardsZero) {
    const PointCase cases[] = {
        {{-0.5f, 2.9f}, 2, 0}, {{3.99f, 0.2f}, 0, 3}, {{-1.7f, -2.2f}, -2, -1}, {{7, 7}, 7, 7}};
    for (const PointCase& k : cases) {
        const Cell v(k.point);
        EXPECT_EQ(v.R, k.R) << k.point.x << "," << k.point.y;
        EXPECT_EQ(v.C, k.C) << k.point.x << "," << k.point.y;
    }
}

TEST(CellTest, ConstructorsAndCopies) {
    EXPECT_EQ(Cell(), Cell(0, 0));
    const Cell a(4, -3);
    Cell b(a);
    b.R = 9;
    EXPECT_EQ(a.R, 4);
    EXPECT_EQ(a.C, -3);
    EXPECT_EQ(b, Cell(9, -3));
}

struct DistanceCase {
    Cell a, b;
    int distance;
};

// A plain function of its two cells: nothing is kept from one measure to the next.
static_assert(Cell::FastDistance({1, 5}, {4, 3}) == 3);

// The distance is the larger of the row and column gaps: {1,5} to {4,3} has gaps 3 and 2, so 3.
// Both argument orders are measured to pin the symmetry.
TEST(CellTest, FastDistanceIsChebyshevEitherWayRound) {
    const DistanceCase cases[] = {
        {{1, 5}, {4, 3}, 3}, {{0, 0}, {0, 0}, 0},  {{-2, 1}, {2, -3}, 4},
        {{6, 0}, {5, 7}, 7}, {{3, 3}, {3, -4}, 7},
    };
    for (const DistanceCase& k : cases) {
        EXPECT_EQ(Cell::FastDistance(k.a, k.b), k.distance) << k.a.Print() << k.b.Print();
        EXPECT_EQ(Cell::FastDistance(k.b, k.a), k.distance) << k.a.Print() << k.b.Print();
    }
}

TEST(CellTest, PrintHasNoSpacesAndSignsNegatives) {
    EXPECT_EQ(Cell(2, 0).Print(), "(2,0)");
    EXPECT_EQ(Cell(-3, 15).Print(), "(-3,15)");
    EXPECT_EQ(Cell(0, -1).Print(), "(0,-1)");
}

}  // namespace
