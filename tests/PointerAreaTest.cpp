// World pointer areas: an unscaled box around the node, moved by its offset.
#include "engine/PointerArea.h"

#include "WorldFixture.h"

namespace {

using PointerAreaTest = WorldFixture;

TEST_F(PointerAreaTest, ContainsPointsInsideTheBox) {
    auto& area = node->AddComponent<engine::PointerArea>();
    area.size = {2, 1};
    area.offset = {0, 1};
    node->localPosition = {3, 3, 0};
    node->localScale = {5, 5, 1};  // not scaled by the node
    struct Case {
        engine::Vec2 world;
        bool inside;
    };
    const Case cases[] = {{{3, 4}, true},     {{3.9f, 4.4f}, true}, {{2, 3.5f}, true},
                          {{4.2f, 4}, false}, {{3, 3.4f}, false},   {{3, 3}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(area.Contains(c.world), c.inside) << c.world.x << "," << c.world.y;
}

}  // namespace
