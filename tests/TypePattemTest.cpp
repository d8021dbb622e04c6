/*
 * Pins the weighted choice of board shapes: a score picks a tier, the tier names a table, and a
 * value below that table's total weight lands on one row. The exact tests walk the values in
 * order, while one seeded test goes through the random entry point and compares its results with
 * that walk. The last tests turn types into names and back.
 */
#include "game/board/TypePattem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Random.h"

namespace {

using tessel::TypePattem;
using Type = TypePattem::Type;
using Level = TypePattem::Level;

// The total is also the number of values a draw can take: 75 means r runs from 0 to 74. Changing a
// weight moves the totals here and the ranges and end values in the next two tests.
TEST(TypePattemTest, TablesAddUp) {
    EXPECT_EQ(TypePattem::TotalWeight(TypePattem::ListEasy), 75);
    EXPECT_EQ(TypePattem::TotalWeight(TypePattem::ListMedium), 81);
    EXPECT_EQ(TypePattem::TotalWeight(TypePattem::ListHard), 86);
    EXPECT_EQ(TypePattem::TotalWeight(TypePattem::ListExpert), 97);
}

// Both ends are included, so {0, 7} stands for eight draw values.
struct DrawRange {
    int from, to;
    Type type;
};

// The ranges join without gaps from 0 to 74, so every easy draw value is checked: r = 7 still
// gives O0 and r = 8 is the first O1.
TEST(TypePattemTest, EasyDrawGivesRowZeroOneExtraValue) {
    const DrawRange ranges[] = {{0, 7, Type::O0},   {8, 17, Type::O1},  {18, 20, Type::O2},
                                {21, 31, Type::I0}, {32, 41, Type::I1}, {42, 51, Type::I2},
                                {52, 55, Type::I3}, {56, 65, Type::L0}, {66, 69, Type::L1},
                                {70, 72, Type::T0}, {73, 74, Type::LB0}};
    for (const DrawRange& range : ranges) {
        for (int r = range.from; r <= range.to; ++r) {
            EXPECT_EQ(TypePattem::TypeAtWeight(TypePattem::ListEasy, r), range.type) << "r=" << r;
        }
    }
}

// With a total of 97 the highest draw is 96, and W owns that value alone because 95 already falls
// to Plus.
TEST(TypePattemTest, ExpertTopValuesGiveTheLastRows) {
    EXPECT_EQ(TypePattem::TypeAtWeight(TypePattem::ListExpert, 96), Type::W);
    EXPECT_EQ(TypePattem::TypeAtWeight(TypePattem::ListExpert, 95), Type::Plus);
}

// Every value a tier can draw, walked once.
std::set<Type> Reachable(const TypePattem::Table& list) {
    std::set<Type> types;
    for (int r = 0; r < TypePattem::TotalWeight(list); ++r) {
        types.insert(TypePattem::TypeAtWeight(list, r));
    }
    return types;
}

TEST(TypePattemTest, HigherTiersBringInFurtherShapes) {
    const std::set<Type> medium = Reachable(TypePattem::ListMedium);
    const std::set<Type> hard = Reachable(TypePattem::ListHard);
    for (Type never : {Type::T1, Type::U0, Type::Plus, Type::W}) {
        EXPECT_FALSE(medium.contains(never)) << TypePattem::Name(never);
    }
    EXPECT_TRUE(medium.contains(Type::Z0));
    for (Type never : {Type::T1, Type::W}) {
        EXPECT_FALSE(hard.contains(never)) << TypePattem::Name(never);
    }
    EXPECT_TRUE(hard.contains(Type::U0));
    EXPECT_TRUE(hard.contains(Type::Plus));
    // Sixteen is also the count of distinct names below, so the expert tier leaves no type out.
    EXPECT_EQ(Reachable(TypePattem::ListExpert).size(), 16u);
}

// A score must exceed a threshold to move up: 350 is still easy, 351 is medium. Negative scores
// stay easy.
TEST(TypePattemTest, TierThresholdsAreStrict) {
    const std::pair<int, Level> cases[] = {
        {-5, Level::Easy},    {0, Level::Easy},   {350, Level::Easy},  {351, Level::Medium},
        {650, Level::Medium}, {651, Level::Hard}, {1000, Level::Hard}, {1001, Level::Expert}};
    for (const auto& [score, level] : cases) {
        EXPECT_EQ(TypePattem::GetLevel(score), level) << score;
    }
}

// Scores 100 and 700 select the easy and hard tiers. The fixed seed makes the run repeatable.
TEST(TypePattemTest, RandomDrawsStayInTheirTier) {
    engine::Random random(42);
    const std::set<Type> easy = Reachable(TypePattem::ListEasy);
    const std::set<Type> hard = Reachable(TypePattem::ListHard);
    std::set<Type> seenEasy;
    for (int i = 0; i < 3000; ++i) {
        const Type t = TypePattem::GetFixedRandomType(100, random);
        EXPECT_TRUE(easy.contains(t)) << TypePattem::Name(t);
        seenEasy.insert(t);
        EXPECT_TRUE(hard.contains(TypePattem::GetFixedRandomType(700, random)));
    }
    // Equality also demands that each easy type turned up at least once, even LB0 with its 2
    // values in 75.
    EXPECT_EQ(seenEasy, easy);
}

TEST(TypePattemTest, TypeFromStringIsExactAndCaseSensitive) {
    EXPECT_EQ(TypePattem::GetTypeFromString("LB0"), Type::LB0);
    EXPECT_EQ(static_cast<int>(TypePattem::GetTypeFromString("LB0")), 11);
    // An unknown name falls back to O0, which looks the same as a real "O0"; only FindType tells
    // them apart.
    for (const char* unknown : {"lb0", "L2", "", "Plus ", "W0"}) {
        EXPECT_EQ(TypePattem::GetTypeFromString(unknown), Type::O0) << '"' << unknown << '"';
        EXPECT_FALSE(TypePattem::FindType(unknown).has_value()) << '"' << unknown << '"';
    }
}

// The cast needs the enumerators to run from 0 to typeCount - 1 without gaps. A shared name would
// shrink the set below 16.
TEST(TypePattemTest, EveryNameReadsBack) {
    std::set<std::string> names;
    for (int i = 0; i < TypePattem::typeCount; ++i) {
        const Type t = static_cast<Type>(i);
        names.insert(TypePattem::Name(t));
        EXPECT_EQ(TypePattem::GetTypeFromString(TypePattem::Name(t)), t) << i;
    }
    EXPECT_EQ(names.size(), 16u);
    EXPECT_STREQ(TypePattem::Name(Type::Plus), "Plus");
}

}  // namespace
