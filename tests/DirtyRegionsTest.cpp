// Which commands two frames do not share, and the screen rectangles that have to be drawn again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/DirtyRegions.h"
#include "engine/Renderer.h"

namespace {

using engine::DirtyRegions;
using engine::DrawList;
using engine::PixelRect;
using engine::Vec2;

const Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// A list of unit squares, one per letter, each at its own place; the same letter is the same
// square, a capital is that square moved.
DrawList Squares(const std::string& letters) {
    DrawList list;
    for (char ch : letters) {
        const float x =
            static_cast<float>(std::tolower(ch) - 'a') * 10 + (std::isupper(ch) ? 3 : 0);
        const Vec2 corners[4] = {{x, 0}, {x + 5, 0}, {x + 5, 5}, {x, 5}};
        list.AddQuad(0, 1, corners, kUv, engine::Color::White());
    }
    return list;
}

struct PairCase {
    const char* shown;
    const char* next;
    std::vector<std::uint32_t> shownLeft, nextLeft;
};

TEST(UnpairedCommands, LeavesOverOnlyWhatWasAddedDroppedOrChanged) {
    const PairCase cases[] = {
        {"abcd", "abcd", {}, {}},
        {"abcd", "aBcd", {1}, {1}},                    // one moved
        {"abcd", "axybcd", {}, {1, 2}},                // two added in the middle
        {"axybcd", "abcd", {1, 2}, {}},                // and dropped again
        {"abcd", "abcdef", {}, {4, 5}},                // added on top
        {"abcdef", "abc", {3, 4, 5}, {}},              // dropped from the top
        {"abcd", "ABCD", {0, 1, 2, 3}, {0, 1, 2, 3}},  // everything moved
        {"", "ab", {}, {0, 1}},
        {"abcdefgh", "abXdeYgh", {2, 5}, {2, 5}},
    };
    for (const PairCase& c : cases) {
        std::vector<std::uint32_t> shownLeft{99}, nextLeft{99};  // filled afresh
        engine::UnpairedCommands(Squares(c.shown), Squares(c.next), shownLeft, nextLeft);
        EXPECT_EQ(shownLeft, c.shownLeft) << c.shown << " -> " << c.next;
        EXPECT_EQ(nextLeft, c.nextLeft) << c.shown << " -> " << c.next;
    }
}

bool Covers(const DirtyRegions& regions, const PixelRect& r) {
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            bool in = false;
            for (const PixelRect& q : regions)
                in = in || (x >= q.x0 && x < q.x1 && y >= q.y0 && y < q.y1);
            if (!in)
                return false;
        }
    return true;
}

TEST(DirtyRegions, ChangesAreWidenedToWholePixelsAndKeptOnTheScreen) {
    DirtyRegions regions;
    regions.Reset(400, 300);
    regions.Add(Vec2{10.5f, 20.25f}, Vec2{30.2f, 40});
    ASSERT_EQ(regions.size(), 1u);
    const PixelRect r = regions[0];
    EXPECT_EQ(r.x0, 9);
    EXPECT_EQ(r.y0, 19);
    EXPECT_EQ(r.x1, 32);
    EXPECT_EQ(r.y1, 41);
    regions.Add(Vec2{-50, 270}, Vec2{1e30f, 1e30f});  // past the edges
    regions.Add(Vec2{500, 500}, Vec2{600, 600});      // off the screen: nothing
    regions.Add(Vec2{NAN, 0}, Vec2{5, 5});            // no bounds: nothing
    regions.Add(Vec2{40, 40}, Vec2{30, 30});          // inside out: nothing
    ASSERT_EQ(regions.size(), 2u);
    const PixelRect bottom = regions[1];
    EXPECT_EQ(bottom.x0, 0);
    EXPECT_EQ(bottom.y0, 269);
    EXPECT_EQ(bottom.x1, 400);
    EXPECT_EQ(bottom.y1, 300);
}

TEST(DirtyRegions, NearChangesShareARegionFarOnesDoNot) {
    DirtyRegions regions;
    regions.Reset(1000, 2000);
    regions.Add(PixelRect{100, 100, 200, 200});
    regions.Add(PixelRect{150, 150, 260, 240});  // overlaps: one region
    EXPECT_EQ(regions.size(), 1u);
    regions.Add(PixelRect{700, 1500, 800, 1600});  // far: a region of its own
    EXPECT_EQ(regions.size(), 2u);
    EXPECT_LT(regions.Area(), 100000) << "the gap between them is not drawn";
}

TEST(DirtyRegions, ManyScatteredChangesFoldIntoAFewRegionsThatCoverThemAll) {
    DirtyRegions regions;
    regions.Reset(1080, 2400);
    std::vector<PixelRect> added;
    for (int i = 0; i < 60; ++i) {
        const int x = (i * 397) % 1000, y = (i * 911) % 2300;
        added.push_back({x, y, x + 20, y + 30});
        regions.Add(added.back());
    }
    EXPECT_LE(regions.size(), DirtyRegions::kMaxRegions);
    for (const PixelRect& r : added)
        EXPECT_TRUE(Covers(regions, r)) << r.x0 << "," << r.y0;
}

}  // namespace
