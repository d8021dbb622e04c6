/*
 * Checks how the game's settings pass through to the key-value store behind them, by calling the
 * static getters and setters and then looking at the store directly. The fixture hands Settings a
 * new, empty memory store before each test, so no value carries over. Some getters write their
 * default on the first read, while others leave the key absent.
 */
#include "game/board/Settings.h"

#include <gtest/gtest.h>

#include "platform/store/MemoryStore.h"

namespace {

using tessel::Settings;

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings::Use(store); }
    platform::MemoryStore store;
};

TEST_F(SettingsTest, FirstReadsWriteTheirDefaults) {
    struct Case {
        const char* key;
        int (*get)();
        int value;
    };
    const Case cases[] = {
        {"best", &Settings::GetBest, 0},         {"sound", &Settings::GetSound, 1},
        {"maxlevel", &Settings::GetMaxLevel, 1}, {"level", &Settings::GetLevel, 1},
        {"soundbg", &Settings::GetBGSound, 1},   {"music", &Settings::GetMusic, 1},
        {"timeplay", &Settings::GetTimePlay, 0}, {"continue", &Settings::GetContinue, 0}};
    for (const Case& k : cases) {
        // Checked before the read, so that the key found afterwards can only have been written by
        // the getter.
        EXPECT_FALSE(store.HasKey(k.key)) << k.key;
        EXPECT_EQ(k.get(), k.value) << k.key;
        EXPECT_TRUE(store.HasKey(k.key)) << k.key;
        // The fallback -7 is none of the defaults, so a key that was not written cannot pass by
        // chance.
        EXPECT_EQ(store.GetInt(k.key, -7), k.value) << k.key;
    }
    EXPECT_EQ(Settings::GetContinueData(), "");
    EXPECT_TRUE(store.HasKey("continuedata"));
    EXPECT_EQ(Settings::GetStar(5), 1);
    EXPECT_EQ(store.GetInt("star5", -7), 1);
}

TEST_F(SettingsTest, KeysWithoutDefaultStayAbsent) {
    // These getters also answer 0 for a missing key, but without writing it, so HasKey can still
    // tell an absent time from a stored 0.
    EXPECT_EQ(Settings::GetTypeMove(), 0);
    EXPECT_EQ(Settings::GetTime(), 0);
    EXPECT_FALSE(store.HasKey("typemove"));
    EXPECT_FALSE(store.HasKey("time"));
    EXPECT_FALSE(Settings::HasKey("time"));
}

TEST_F(SettingsTest, SettersWriteAtOnceAndGettersReadThem) {
    // The value comes first and the level second: this stores 3 under "star2".
    Settings::SetStar(3, 2);
    EXPECT_EQ(store.GetInt("star2", -1), 3);
    EXPECT_EQ(Settings::GetStar(2), 3);
    Settings::SetBest(420);
    Settings::SetContinueData("3-9-+5+++");
    Settings::SetContinue(1);
    Settings::SetTime(12);
    EXPECT_EQ(store.GetInt("best"), 420);
    EXPECT_EQ(Settings::GetBest(), 420);
    EXPECT_EQ(store.GetString("continuedata"), "3-9-+5+++");
    EXPECT_EQ(Settings::GetContinue(), 1);
    EXPECT_EQ(Settings::GetTime(), 12);
    EXPECT_TRUE(Settings::HasKey("best"));
}

}  // namespace
