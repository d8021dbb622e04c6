// The whole game over a settings file another program holds locked.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <sstream>
#include <string>

#include "GameDriver.h"
#include "platform/store/SqliteStore.h"

namespace {

using testing_support::GameDriver;
using testing_support::json;
using testing_support::TempStore;

// A saved 8 x 8 game one drop from its end: the free cells are the diagonal and the two cells
// beside the corner, so every line has a gap, a single block fits in the corner without
// completing one, and the two 3 x 3 pieces left fit nowhere.
std::string LastMoveSave() {
    std::string cells;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const bool free = r == c || (r == 0 && c == 1) || (r == 1 && c == 0);
            cells += free ? "9-" : "2-";
        }
    }
    return cells + "+100+O0-0+O2-0+O2-0";
}

// Counts the lines of `text` that hold `word`.
int LinesWith(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        n += line.find(word) != std::string::npos;
    }
    return n;
}

TEST(StoreFaultScenario, ALockedStoreNeverStopsTheGameAndKeepsTheNewBest) {
    TempStore store;
    {
        platform::SqliteStore seed(store.path);
        seed.SetInt("timeplay", 1);
        seed.SetInt("best", 0);
        seed.SetString("continuedata", LastMoveSave());
        seed.SetInt("continue", 1);
    }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(store.path.c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> holder(raw, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    ::testing::internal::CaptureStderr();
    {
        GameDriver g(store.path);
        json s = g.Boot();
        ASSERT_EQ(s["score"], 100);
        ASSERT_EQ(s["tray"][0]["type"], "O0");
        g.Drop(0, {0, 0});
        // The score counts up in a stepped task that writes the new best at its end; the game
        // is over meanwhile, which clears the saved-game flag. All while the file is locked.
        for (int second = 0; second < 10 && s["bestShown"] != "101"; ++second) {
            g.Step(60);
            s = g.State();
        }
        EXPECT_EQ(s["state"], "Waiting");
        EXPECT_EQ(s["bestShown"], "101");
        EXPECT_EQ(g.session().store().GetInt("best"), 101);
        EXPECT_EQ(g.session().store().GetInt("continue"), 0);
        ASSERT_EQ(sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    }  // the game closes with the file free again
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesWith(errors, "warning"), 1) << errors;

    platform::SqliteStore reopened(store.path);
    EXPECT_EQ(reopened.GetInt("best"), 101);
    EXPECT_EQ(reopened.GetInt("continue", -1), 0);
    // The restored game was saved again at once; the game over then only cleared the flag.
    EXPECT_EQ(reopened.GetString("continuedata", "fb"), LastMoveSave());
}

}  // namespace
