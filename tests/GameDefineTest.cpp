/*
 * Checks the score for each line count in a table against the expected value.
 */
#include "game/board/GameDefine.h"

#include <gtest/gtest.h>

namespace {

TEST(GameDefineTest, LineScoreTable) {
    // Counts past both ends are included: 9 and 16 score 1000 like 8, and negative counts score 0.
    const std::pair<int, int> cases[] = {{0, 0},     {1, 10},  {2, 30},  {3, 60},   {4, 100},
                                         {5, 150},   {6, 250}, {7, 500}, {8, 1000}, {9, 1000},
                                         {16, 1000}, {-1, 0},  {-8, 0}};
    for (const auto& [lines, score] : cases) {
        EXPECT_EQ(tessel::GameDefine::GetScore(lines), score) << lines << " lines";
    }
}

}  // namespace
