/*
 * Pins the board's cell type, which holds a row R and a column C. A cell can be built from a float
 * point, copied, measured against another cell and printed. The tests use no fixture or shared
 * state, so they can run in any order.
 */
#include "game/board/Vec2.h"

#include <gtest/gtest.h>

namespace {

using tessel::Vec2;

struct PointCase {
    engine::Vec2 point;
    int R, C;
};

// The row comes from y and the column from x, so {3.99, 0.2} becomes row 0, column 3. Rounding
// down would turn -0.5 into -1 instead of 0.
TEST(Vec2Test, PointTruncatesTowardsZero) {
    const PointCase cases[] = {
        {{-0.5f, 2.9f}, 2, 0}, {{3.99f, 0.2f}, 0, 3}, {{-1.7f, -2.2f}, -2, -1}, {{7, 7}, 7, 7}};
    for (const PointCase& k : cases) {
        const Vec2 v(k.point);
        EXPECT_EQ(v.R, k.R) << k.point.x << "," << k.point.y;
        EXPECT_EQ(v.C, k.C) << k.point.x << "," << k.point.y;
    }
}

TEST(Vec2Test, ConstructorsAndCopies) {
    EXPECT_EQ(Vec2(), Vec2(0, 0));
    const Vec2 a(4, -3);
    Vec2 b(a);
    b.R = 9;
    EXPECT_EQ(a.R, 4);
    EXPECT_EQ(a.C, -3);
    EXPECT_EQ(b, Vec2(9, -3));
}

struct DistanceCase {
    Vec2 a, b;
    int distance;
};

// A plain function of its two cells: nothing is kept from one measure to the next.
static_assert(Vec2::FastDistance({1, 5}, {4, 3}) == 3);

// The larger of the row and column gaps counts: {6, 0} to {5, 7} has gaps 1 and 7, so 7.
TEST(Vec2Test, FastDistanceIsChebyshevEitherWayRound) {
    const DistanceCase cases[] = {
        {{1, 5}, {4, 3}, 3}, {{0, 0}, {0, 0}, 0},  {{-2, 1}, {2, -3}, 4},
        {{6, 0}, {5, 7}, 7}, {{3, 3}, {3, -4}, 7},
    };
    for (const DistanceCase& k : cases) {
        EXPECT_EQ(Vec2::FastDistance(k.a, k.b), k.distance) << k.a.Print() << k.b.Print();
        EXPECT_EQ(Vec2::FastDistance(k.b, k.a), k.distance) << k.a.Print() << k.b.Print();
    }
}

TEST(Vec2Test, PrintHasNoSpacesAndSignsNegatives) {
    EXPECT_EQ(Vec2(2, 0).Print(), "(2,0)");
    EXPECT_EQ(Vec2(-3, 15).Print(), "(-3,15)");
    EXPECT_EQ(Vec2(0, -1).Print(), "(0,-1)");
}

}  // namespace
