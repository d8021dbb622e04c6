// The whole game over a settings file another program holds locked.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "FaultVfs.h"
#include "GameDriver.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/store/SqliteStore.h"

namespace {

using testing_support::BoardView;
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

void SeedLastMove(const std::string& path) {
    platform::SqliteStore seed(path);
    seed.SetInt("timeplay", 1);
    seed.SetInt("best", 0);
    seed.SetString("continuedata", LastMoveSave());
    seed.SetInt("continue", 1);
}

// Drops the one block that fits and waits for the game-over screen's best.
json PlayTheLastMove(GameDriver& g) {
    json s = g.Boot();
    EXPECT_EQ(s["score"], 100);
    g.Drop(0, {0, 0});
    for (int second = 0; second < 10 && s["bestShown"] != "101"; ++second) {
        g.Step(60);
        s = g.State();
    }
    EXPECT_EQ(s["bestShown"], "101");
    return s;
}

// Steps a frame at a time until the main scene runs; its first state.
json UntilMainScene(GameDriver& g) {
    json s = g.State();
    for (int f = 0; f < 400 && s["scene"] != "MainScene"; ++f) {
        g.Step(1);
        s = g.State();
    }
    return s;
}

struct StoreDamage {
    const char* name;
    std::function<void(const std::string&)> apply;
    bool whileRunning;
};

std::vector<StoreDamage> StoreDamages() {
    namespace fs = std::filesystem;
    auto removeAll = [](const std::string& p) {
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(p + suffix);
    };
    auto cutTo = [](std::uintmax_t size) {
        return [size](const std::string& p) { fs::resize_file(p, size); };
    };
    return {
        {"Garbage",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(8192, 'Z');
         },
         false},
        {"CutToNothing", cutTo(0), false},
        {"CutToOnePage", cutTo(4096), false},
        {"LastKilobyteCut",
         [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 1024); }, false},
        {"Deleted", removeAll, false},
        {"DeletedWhileRunning", removeAll, true},
        {"Swapped",
         [removeAll](const std::string& p) {
             removeAll(p);
             sqlite3* raw = nullptr;
             sqlite3_open(p.c_str(), &raw);
             sqlite3_exec(raw, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hi')",
                          nullptr, nullptr, nullptr);
             sqlite3_close(raw);
         },
         false},
    };
}

class DamagedStoreScenario : public ::testing::TestWithParam<std::size_t> {};

// The player's best and statistics outlive whatever happens to the file after a game over.
TEST_P(DamagedStoreScenario, TheGameStartsWithTheBestAndStatisticsOfTheLastGameOver) {
    const StoreDamage damage = StoreDamages()[GetParam()];
    TempStore store;
    SeedLastMove(store.path);
    ::testing::internal::CaptureStderr();
    {
        GameDriver g(store.path);
        PlayTheLastMove(g);
        EXPECT_EQ(g.session().store().GetInt("statnormalplayed"), 1);
        if (damage.whileRunning)
            damage.apply(store.path);
    }
    if (!damage.whileRunning)
        damage.apply(store.path);
    GameDriver g(store.path);
    const json first = UntilMainScene(g);
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(first["scene"], "MainScene");
    EXPECT_NE(first["notice"].get<std::string>().find("restored from a backup"), std::string::npos)
        << first["notice"];
    const json s = g.Boot();
    EXPECT_EQ(s["typePlay"], "Normal");
    EXPECT_EQ(s["best"], 101);
    EXPECT_EQ(s["bestShown"], "101");
    EXPECT_EQ(g.session().store().GetInt("statnormalplayed"), 1);
    EXPECT_EQ(g.session().store().GetInt("statnormalbest"), 101);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreScenario,
                         ::testing::Range<std::size_t>(0, StoreDamages().size()),
                         [](const auto& info) { return StoreDamages()[info.param].name; });

// A disk that fills during play: the player reads it once, not at every later save.
TEST(StoreFaultScenario, AFullDiskIsToldOnceInTheGame) {
    TempStore store;
    SeedLastMove(store.path);
    store_test::FaultVfs faults;
    ::testing::internal::CaptureStderr();
    GameDriver g(store.path);
    json s = g.Boot();
    EXPECT_EQ(s["notice"], "");
    faults.Set(store_test::FaultVfs::Fault::DiskFull);
    g.Drop(0, {0, 0});
    g.Step(2);
    s = g.State();
    EXPECT_EQ(s["notice"], "Your progress can't be saved: disk full");
    // The game over's saves fail the same way; the line fades and is not shown again.
    for (int second = 0; second < 8; ++second) {
        g.Step(60);
        s = g.State();
    }
    EXPECT_EQ(s["notice"], "");
    EXPECT_EQ(s["bestShown"], "101");
    EXPECT_EQ(g.session().store().GetInt("best"), 101) << "kept in memory meanwhile";
    faults.Set(store_test::FaultVfs::Fault::None);
    ::testing::internal::GetCapturedStderr();
}

// Another program holds the file through a whole move and game over: not one frame waits.
TEST(StoreFaultScenario, NoFrameWaitsOnAHeldStore) {
    TempStore store;
    SeedLastMove(store.path);
    GameDriver g(store.path);
    g.Boot();
    g.Aim(0, {0, 0});
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(store.path.c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> holder(raw, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ::testing::internal::CaptureStderr();
    g.session().headless()->Release();
    std::chrono::steady_clock::duration longest{};
    for (int frame = 0; frame < 420; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        g.session().engine().RunFrame();
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    const json s = g.State();
    EXPECT_EQ(s["bestShown"], "101");
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 60);
    sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    ::testing::internal::GetCapturedStderr();
}

// What a program reading `path` finds under `key`, as text.
std::string ReadOnDisk(const std::string& path, const char* key) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT CAST(value AS TEXT) FROM settings WHERE key = ?1", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_TRANSIENT);
    std::string value = "(absent)";
    if (sqlite3_step(stmt) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return value;
}

// The frame that takes the app to the background ends only once its save is on the disk,
// and the copy kept for recovery holds it too.
TEST(StoreFaultScenario, GoingAwayWaitsForTheSaveAndRenewsTheCopy) {
    TempStore store;
    { platform::SqliteStore(store.path).SetInt("timeplay", 1); }
    GameDriver g(store.path);
    json s = g.Boot();
    const auto at = BoardView(s["board"]).FirstFit(s["tray"][0]["blocks"]);
    ASSERT_TRUE(at);
    g.Drop(0, *at);
    g.Step(30);
    const std::string backup = store.path + ".backup";
    std::filesystem::remove(backup);
    g.session().headless()->Background();
    g.session().engine().RunFrame();
    EXPECT_EQ(ReadOnDisk(store.path, "continue"), "1");
    const std::string saved = ReadOnDisk(store.path, "continuedata");
    EXPECT_EQ(saved, g.session().store().GetString("continuedata"));
    ASSERT_TRUE(std::filesystem::exists(backup));
    EXPECT_EQ(ReadOnDisk(backup, "continuedata"), saved);
    EXPECT_EQ(ReadOnDisk(backup, "timeplay"), "1");
}

#ifdef TESSEL_BINARY
// The states a second copy of the program reports, a few frames apart, until its main scene.
std::vector<json> SecondCopyStates(const std::string& storePath) {
    const std::string out = storePath + ".second-out";
    std::string script;
    for (int i = 0; i < 40; ++i)
        script += "step 10\nstate\n";
    const std::string in = storePath + ".second-in";
    std::ofstream(in) << script << "background\nstep 1\nquit\n";
    const std::string cmd = std::string(TESSEL_BINARY) + " --automation --store '" + storePath +
                            "' --size 360x640 < '" + in + "' > '" + out + "' 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<json> states;
    std::ifstream answers(out);
    for (std::string line; std::getline(answers, line);)
        if (!line.empty() && line.front() == '{')
            states.push_back(json::parse(line));
    return states;
}

// Two copies of the game on one store: the second says so, and writes nothing over the
// first one's best.
TEST(StoreFaultScenario, ASecondCopyOfTheGameSaysSoAndLeavesTheBest) {
    TempStore store;
    SeedLastMove(store.path);
    ::testing::internal::CaptureStderr();
    {
        GameDriver first(store.path);
        PlayTheLastMove(first);
        std::string notice;
        for (const json& s : SecondCopyStates(store.path))
            if (s["scene"] == "MainScene" && notice.empty())
                notice = s["notice"];
        EXPECT_NE(notice.find("another copy is open"), std::string::npos) << notice;
        EXPECT_EQ(first.session().store().GetInt("best"), 101);
    }
    ::testing::internal::GetCapturedStderr();
    platform::SqliteStore after(store.path);
    EXPECT_EQ(after.GetInt("best"), 101);
    EXPECT_EQ(after.GetInt("continue", -1), 0) << "the second copy's restored game is not saved";
}
#endif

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
