// Daily deal and challenges, statistics, and the save after every move.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "GameDriver.h"
#include "engine/Random.h"
#include "game/board/ModeStats.h"
#include "game/board/PlayMode.h"
#include "game/board/SaveText.h"
#include "game/board/Settings.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

using tessel::ModeKind;
using testing_support::BoardView;
using testing_support::Cell;
using testing_support::GameDriver;
using testing_support::json;
using testing_support::TempStore;

constexpr const char* kDay = "20261223";

// What a player is dealt: each slot's piece and its turns, "-" for an empty slot.
std::vector<std::string> TrayOf(const json& s) {
    std::vector<std::string> out;
    for (const auto& slot : s["tray"])
        out.push_back(slot["state"] == "Null" ? "-"
                                              : slot["type"].get<std::string>() + "/" +
                                                    std::to_string(slot["rotateTime"].get<int>()));
    return out;
}

// The first lit piece on its first free place, `moves` times or until the game ends; gives the
// tray after every move.
std::vector<std::vector<std::string>> PlayFirstFit(GameDriver& g, int moves) {
    std::vector<std::vector<std::string>> trays;
    for (int i = 0; i < moves; ++i) {
        const json s = g.State();
        if (s["state"] != "Ingame")
            break;
        const bool moved = DropFirstFit(g, s, 14, 40);
        if (!moved)
            break;
        trays.push_back(TrayOf(g.State()));
    }
    return trays;
}

json Booted(GameDriver& g) {
    g.session().store().SetInt("timeplay", 1);
    return g.Boot();
}

json StartMode(GameDriver& g, const std::string& mode) {
    EXPECT_EQ(g.Do("mode " + mode), "ok") << mode;
    g.Step(60);  // the first deal comes 0.7 s after a game starts
    return g.State();
}

// --- seeds and stars -----------------------------------------------------------------------

TEST(PlayModeTest, SeedsDependOnTheDayOrTheLevelOnly) {
    EXPECT_EQ(tessel::DailySeed(20261223), tessel::DailySeed(20261223));
    std::set<std::uint32_t> seen;
    for (int day : {20261223, 20261224, 20270101, 20261123})
        seen.insert(tessel::DailySeed(day));
    for (int level = 1; level <= 20; ++level)
        seen.insert(tessel::ChallengeSeed(level));
    EXPECT_EQ(seen.size(), 24u) << "no day and no level share a deal";
    for (std::uint32_t seed : seen)
        EXPECT_LT(seed, 1u << 31) << "stored as a positive int";
    EXPECT_NE(tessel::DealSeed(5, 0), tessel::DealSeed(5, 1));
    EXPECT_NE(tessel::DealSeed(5, 1), tessel::DealSeed(6, 1));
}

TEST(PlayModeTest, OnlyRealCalendarDaysAreDays) {
    struct Case {
        int day;
        bool real;
    };
    for (const Case c :
         {Case{20261223, true}, Case{20240229, true}, Case{20250229, false}, Case{20000229, true},
          Case{21000229, false}, Case{20261301, false}, Case{20261200, false},
          Case{20260431, false}, Case{19691231, false}, Case{0, false}, Case{-20261223, false}})
        EXPECT_EQ(tessel::IsDate(c.day), c.real) << c.day;
}

// The daily deal must be the same on every device: the draws may not hang on the standard
// library's distributions. These are the first draws of seed 42 as our arithmetic makes them.
TEST(PlayModeTest, PortableDrawsAreFixedForASeed) {
    engine::Random a = engine::Random::Portable(42), b = engine::Random::Portable(42);
    std::vector<int> first;
    for (int i = 0; i < 8; ++i) {
        const int v = a.Range(0, 75);
        EXPECT_EQ(v, b.Range(0, 75));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 75);
        first.push_back(v);
    }
    std::mt19937_64 reference(42);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i) {
        std::uint64_t x = reference();
        while (x >= UINT64_MAX - UINT64_MAX % 75)
            x = reference();
        expected.push_back(static_cast<int>(x % 75));
    }
    EXPECT_EQ(first, expected);
    engine::Random r = engine::Random::Portable(7);
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-3, 4);
        ASSERT_TRUE(v >= -3 && v < 4) << v;
        const float f = r.Range(0.5f, 2.0f);
        ASSERT_TRUE(f >= 0.5f && f <= 2.0f) << f;
    }
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(PlayModeTest, StarsFollowTheSharesOfTheTarget) {
    const std::array<float, 3> shares{1.0f, 1.5f, 2.0f};
    struct Case {
        int score, target, stars;
    };
    for (const Case c : {Case{0, 150, 0}, Case{149, 150, 0}, Case{150, 150, 1}, Case{224, 150, 1},
                         Case{225, 150, 2}, Case{299, 150, 2}, Case{300, 150, 3},
                         Case{5000, 150, 3}, Case{232, 155, 1}, Case{233, 155, 2}})
        EXPECT_EQ(tessel::StarsFor(c.score, c.target, shares), c.stars)
            << c.score << " of " << c.target;
}

// --- statistics ----------------------------------------------------------------------------

TEST(ModeStatsTest, MovesRaiseRecordsAndGamesAddUp) {
    platform::MemoryStore store;
    tessel::Settings::Use(store);
    const auto apply = [](const std::vector<engine::KeyValue>& values) {
        tessel::Settings::SetMany(values);
    };
    const ModeKind daily = ModeKind::Daily;
    apply(tessel::ModeStats::AfterMove(daily, tessel::ModeStats::Read(daily), 2, 1));
    apply(tessel::ModeStats::AfterMove(daily, tessel::ModeStats::Read(daily), 1, 2));
    EXPECT_TRUE(tessel::ModeStats::AfterMove(daily, tessel::ModeStats::Read(daily), 2, 2).empty())
        << "a move that beats nothing writes nothing";
    apply(tessel::ModeStats::AfterGame(daily, tessel::ModeStats::Read(daily), 300));
    apply(tessel::ModeStats::AfterGame(daily, tessel::ModeStats::Read(daily), 100));
    const tessel::ModeStats s = tessel::ModeStats::Read(daily);
    EXPECT_EQ(s.played, 2);
    EXPECT_EQ(s.best, 300);
    EXPECT_DOUBLE_EQ(s.Average(), 200.0);
    EXPECT_EQ(s.mostLines, 2);
    EXPECT_EQ(s.longestStreak, 2);
    EXPECT_EQ(store.GetInt("statdailybest"), 300);
    const tessel::ModeStats normal = tessel::ModeStats::Read(ModeKind::Normal);
    EXPECT_EQ(normal.played, 0) << "each mode counts for itself";
    EXPECT_DOUBLE_EQ(normal.Average(), 0.0);

    // A damaged store never gives negative counts.
    store.SetInt("statnormalplayed", -5);
    store.SetString("statnormalbest", "lots");
    EXPECT_EQ(tessel::ModeStats::Read(ModeKind::Normal).played, 0);
    EXPECT_EQ(tessel::ModeStats::Read(ModeKind::Normal).best, 0);
}

// --- seeded deals in the whole game --------------------------------------------------------

// One game at a time: the registries of a run are the process's own.
struct Played {
    std::vector<std::string> first;  // the first deal
    std::vector<std::vector<std::string>> trays;
    json mode;
};

Played PlayMode(std::uint64_t seed, const std::string& mode, int moves) {
    GameDriver g({}, seed);
    Booted(g);
    const json s = StartMode(g, mode);
    return {TrayOf(s), PlayFirstFit(g, moves), s["mode"]};
}

TEST(GameModeScenario, TwoGamesOnTheSameDayDealTheSameForTheSameMoves) {
    // Different seeds of the random source: only the day decides the deal.
    const Played a = PlayMode(3, std::string("daily ") + kDay, 14);
    const Played b = PlayMode(77, std::string("daily ") + kDay, 14);
    EXPECT_EQ(a.mode["kind"], "daily");
    EXPECT_EQ(a.mode["seed"], tessel::DailySeed(20261223));
    EXPECT_EQ(a.first, b.first);
    ASSERT_GE(a.trays.size(), 8u);
    EXPECT_EQ(a.trays, b.trays);

    const Played c = PlayMode(3, "daily 20261224", 14);
    EXPECT_FALSE(c.first == a.first && c.trays == a.trays) << "another day, another deal";
}

TEST(GameModeScenario, AChallengeDealsTheSameOnEveryStart) {
    std::vector<std::string> firstTray;
    std::vector<std::vector<std::string>> first;
    {
        GameDriver a({}, 5);
        Booted(a);
        json s = StartMode(a, "challenge 1");
        EXPECT_EQ(s["mode"]["kind"], "challenge");
        EXPECT_EQ(s["mode"]["level"], 1);
        EXPECT_EQ(s["mode"]["target"], 150);
        firstTray = TrayOf(s);
        first = PlayFirstFit(a, 10);
        // Started again in the same run, after moves that used the random source.
        s = StartMode(a, "challenge 1");
        EXPECT_EQ(TrayOf(s), firstTray);
        EXPECT_EQ(PlayFirstFit(a, 10), first);
    }
    // And in another run.
    const Played b = PlayMode(999, "challenge 1", 10);
    EXPECT_EQ(b.first, firstTray);
    EXPECT_EQ(b.trays, first);
}

TEST(GameModeScenario, ModeCommandsCheckTheirWords) {
    GameDriver g;
    Booted(g);
    for (const char* bad : {"mode", "mode weekly", "mode daily 2026-12-23", "mode daily 20261232",
                            "mode challenge", "mode challenge 0", "mode challenge 21",
                            "mode challenge 1x", "mode normal 3", "mode challenge 2"})
        EXPECT_EQ(g.Do(bad).rfind("error: ", 0), 0u) << bad;
    EXPECT_EQ(g.State()["mode"]["kind"], "normal") << "a refused command changes nothing";
    const int before = tessel::LocalDate();
    EXPECT_EQ(g.Do("mode daily"), "ok") << "today";
    const int after = tessel::LocalDate();  // a run across midnight may see either day
    g.Step(60);
    const std::uint32_t seed = g.State()["mode"]["seed"];
    EXPECT_TRUE(seed == tessel::DailySeed(before) || seed == tessel::DailySeed(after)) << seed;
}

// A daily game ended by the system comes back with its mode and deals on as it would have.
TEST(GameModeScenario, ARestoredDailyGameDealsOnAsIfNeverStopped) {
    std::vector<std::vector<std::string>> uninterrupted;
    {
        GameDriver g({}, 8);
        Booted(g);
        StartMode(g, std::string("daily ") + kDay);
        uninterrupted = PlayFirstFit(g, 16);
    }
    ASSERT_GE(uninterrupted.size(), 12u);
    TempStore store;
    std::vector<std::vector<std::string>> resumed;
    {
        GameDriver g(store.path, 8);
        Booted(g);
        StartMode(g, std::string("daily ") + kDay);
        resumed = PlayFirstFit(g, 6);
    }  // ended without going to the background, as a kill would
    GameDriver g(store.path, 123);
    const json s = g.Boot();
    EXPECT_EQ(s["mode"]["kind"], "daily");
    EXPECT_EQ(s["mode"]["seed"], tessel::DailySeed(20261223));
    EXPECT_EQ(TrayOf(s), resumed.back());
    for (auto& tray : PlayFirstFit(g, 10))
        resumed.push_back(tray);
    EXPECT_EQ(resumed, uninterrupted);
}

#ifdef TESSEL_BINARY
// The program itself on a script, with a store of its own that has seen the tutorial; gives the
// state line that ends the script.
json RunProgram(const std::vector<std::string>& script, std::uint64_t seed) {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(seed);
    const std::string store = (dir / ("tessel-daily-" + tag + ".db")).string();
    const std::string in = (dir / ("tessel-daily-in-" + tag + ".txt")).string();
    const std::string out = (dir / ("tessel-daily-out-" + tag + ".txt")).string();
    for (const char* tail : {"", "-wal", "-shm"})
        std::filesystem::remove(store + tail);
    platform::SqliteStore(store).SetInt("timeplay", 1);
    {
        std::ofstream f(in);
        for (const std::string& line : script)
            f << line << "\n";
        f << "state\nquit\n";
    }
    const std::string cmd = std::string(TESSEL_BINARY) + " --automation --ads off --size 360x640" +
                            " --seed " + std::to_string(seed) + " --store " + store + " < " + in +
                            " > " + out;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream answers(out);
    json last;
    for (std::string line; std::getline(answers, line);)
        if (!line.empty() && line.front() == '{')
            last = json::parse(line);
    for (const char* tail : {"", "-wal", "-shm"})
        std::filesystem::remove(store + tail);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    return last;
}

std::string Pt(engine::Vec2 p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// Two programs with different random seeds play the same moves on the same day: after every
// move both have the same cells taken and the same tray.
TEST(GameModeProcesses, TwoProgramsOnTheSameDayDealTheSameForTheSameMoves) {
    std::vector<std::string> script{"step 200", "mode daily " + std::to_string(tessel::LocalDate()),
                                    "step 60"};
    int compared = 0;
    for (int move = 0; move < 5; ++move) {
        const json a = RunProgram(script, 3);
        const json b = RunProgram(script, 41);
        ASSERT_EQ(a["mode"]["kind"], "daily");
        // The colours come from each program's own random source; the pieces do not.
        EXPECT_EQ(BoardView(a["board"]).Occupied(), BoardView(b["board"]).Occupied())
            << "after move " << move;
        EXPECT_EQ(TrayOf(a), TrayOf(b)) << "after move " << move;
        ++compared;
        if (a["state"] != "Ingame")
            break;
        const BoardView board(a["board"]);
        int slot = 0;
        std::optional<Cell> at;
        for (; slot < 3 && !at; ++slot)
            if (a["tray"][slot]["state"] == "Show")
                at = board.FirstFit(a["tray"][slot]["blocks"]);
        ASSERT_TRUE(at.has_value());
        const json& sl = a["tray"][slot - 1];
        GameDriver mapper;  // only for its screen mapping
        const engine::Vec2 p = mapper.ToScreen(
            a, at->c - sl["mainLocal"][0].get<float>(),
            at->r - sl["mainLocal"][1].get<float>() - a["distanceTouch"].get<float>());
        for (const std::string& line :
             {"press " + Pt({sl["screen"][0].get<float>(), sl["screen"][1].get<float>()}),
              std::string("step 2"), "move " + Pt(p), std::string("step 14"),
              std::string("release"), std::string("step 40")})
            script.push_back(line);
    }
    EXPECT_GE(compared, 4);
}
#endif

// --- challenge targets ---------------------------------------------------------------------

// Row 0 full but for its first cell, the rest empty; a single block in slot 0 completes it
// (10 for the line and 1 for the block).
std::string OneLineSave(int score) {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r == 0 && c > 0) ? "4-" : "9-";
    return cells + "+" + std::to_string(score) + "+O0-0+I3-0+I3-0";
}

void SeedChallengeSave(engine::KeyValueStore& store, int level, int score) {
    store.SetInt("timeplay", 1);
    store.SetMany({{"continuedata", OneLineSave(score)},
                   {"continue", 1},
                   {"continuemode", 2},
                   {"continuelevel", level},
                   {"continueseed", static_cast<int>(tessel::ChallengeSeed(level))}});
}

TEST(GameModeScenario, ReachingTheTargetOpensTheNextLevelWithItsStars) {
    struct Case {
        int level, score;    // challenge 1's target is 150, challenge 2's 250
        int maxLevelBefore;  // 0: never stored
        int starsBefore;     // stored for the level, when it was done before
        int maxLevelAfter, starsAfter;
    };
    const Case cases[] = {
        {1, 100, 0, 0, 1, 1},  // 111: short of the target, nothing opens (default stays)
        {1, 139, 0, 0, 2, 1},  // 150: exactly the target, one star
        {1, 220, 0, 0, 2, 2},  // 231: one and a half times
        {1, 289, 0, 0, 2, 3},  // 300: twice
        {1, 139, 5, 3, 5, 3},  // done before with three stars: never fewer
        {1, 289, 5, 1, 5, 3},  // done before with one: raised
        {2, 289, 2, 0, 3, 1},  // 300 of 250
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " score " + std::to_string(c.score));
        GameDriver g;
        engine::KeyValueStore& store = g.session().store();
        SeedChallengeSave(store, c.level, c.score);
        if (c.maxLevelBefore > 0)
            store.SetInt("maxlevel", c.maxLevelBefore);
        if (c.starsBefore > 0)
            store.SetInt("star" + std::to_string(c.level), c.starsBefore);
        json s = g.Boot();
        ASSERT_EQ(s["mode"]["kind"], "challenge");
        ASSERT_EQ(s["score"], c.score);
        g.Drop(0, {0, 0});
        g.Step(30);
        s = g.State();
        EXPECT_EQ(s["score"], c.score + 11);
        EXPECT_EQ(store.GetInt("maxlevel", 1), c.maxLevelAfter);
        EXPECT_EQ(store.GetInt("star" + std::to_string(c.level), 1), c.starsAfter);
    }
}

// --- statistics in play --------------------------------------------------------------------

// Every line has a gap; one block fits in the corner without completing a line, and the two
// 3 x 3 squares left fit nowhere: the drop ends the game.
std::string LastMoveSave() {
    std::string cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            cells += (r == c || (r == 0 && c == 1) || (r == 1 && c == 0)) ? "9-" : "2-";
    return cells + "+100+O0-0+O2-0+O2-0";
}

TEST(GameModeScenario, StatisticsCountLinesStreaksAndFinishedGames) {
    TempStore store;
    {
        GameDriver g(store.path);
        engine::KeyValueStore& kv = g.session().store();
        kv.SetInt("timeplay", 1);
        kv.SetMany({{"continuedata", OneLineSave(0)}, {"continue", 1}});
        json s = g.Boot();
        g.Drop(0, {0, 0});  // one line
        g.Step(30);
        s = g.State();
        EXPECT_EQ(s["stats"]["normal"]["mostLines"], 1);
        EXPECT_EQ(s["stats"]["normal"]["longestStreak"], 1);
        EXPECT_EQ(s["mode"]["streak"], 1);
        EXPECT_EQ(s["stats"]["normal"]["played"], 1) << "the game in play counts";
    }
    {
        GameDriver g(store.path);
        engine::KeyValueStore& kv = g.session().store();
        kv.SetMany({{"continuedata", LastMoveSave()}, {"continue", 1}, {"continuestreak", 4}});
        json s = g.Boot();
        EXPECT_EQ(s["mode"]["streak"], 4) << "the streak comes back with the game";
        g.Drop(0, {0, 0});
        g.Step(30);
        s = g.State();
        EXPECT_EQ(s["state"], "Waiting");
        EXPECT_EQ(s["mode"]["streak"], 0) << "a move without a clear ends the streak";
        const json& normal = s["stats"]["normal"];
        EXPECT_EQ(normal["played"], 1);
        EXPECT_EQ(normal["best"], 101);
        EXPECT_DOUBLE_EQ(normal["average"].get<double>(), 101.0);
        EXPECT_EQ(normal["longestStreak"], 1) << "the longest is kept by the moves that made it";
        EXPECT_EQ(s["stats"]["daily"]["played"], 0);
        EXPECT_EQ(kv.GetInt("continue"), 0) << "a finished game is not saved again";
    }
    platform::SqliteStore reopened(store.path);
    EXPECT_EQ(reopened.GetInt("statnormalplayed"), 1);
    EXPECT_EQ(reopened.GetInt("statnormaltotal"), 101);
    EXPECT_EQ(reopened.GetInt("statnormallines"), 1);
}

TEST(GameModeScenario, ANewModeWaitsForTheGameOverScreen) {
    GameDriver g;
    engine::KeyValueStore& kv = g.session().store();
    kv.SetInt("timeplay", 1);
    kv.SetMany({{"continuedata", LastMoveSave()}, {"continue", 1}});
    g.Boot();
    g.Drop(0, {0, 0});
    g.Step(5);
    ASSERT_EQ(g.State()["state"], "Waiting");
    EXPECT_EQ(g.Do("mode daily 20261223").rfind("error: ", 0), 0u);
    json s = g.State();
    for (int i = 0; i < 20 && s["state"] != "GameOver"; ++i) {
        g.Step(30);
        s = g.State();
    }
    ASSERT_EQ(s["state"], "GameOver");
    EXPECT_EQ(g.Do("mode daily 20261223"), "ok");
    g.Step(90);
    s = g.State();
    EXPECT_EQ(s["state"], "Ingame");
    EXPECT_EQ(s["mode"]["kind"], "daily");
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(BoardView(s["board"]).Filled(), 0);
    for (const auto& slot : s["tray"])
        EXPECT_NE(slot["state"], "Null");
    EXPECT_EQ(s["panels"], json::array({"ingame"})) << s["panels"];
}

// --- the save after every move -------------------------------------------------------------

// What the file holds of the saved game, read by a second connection.
struct OnDisk {
    std::string text;
    int flag = -1, deal = -1, streak = -1;
    bool operator==(const OnDisk&) const = default;
};

std::optional<std::string> Column(sqlite3* db, const char* key) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key, -1, SQLITE_TRANSIENT);
    std::optional<std::string> out;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
}

OnDisk ReadDisk(const std::string& path) {
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    const auto number = [&](const char* key) {
        const auto v = Column(raw, key);
        return v ? std::stoi(*v) : -1;
    };
    return {Column(raw, "continuedata").value_or(""), number("continue"), number("continuedeal"),
            number("continuestreak")};
}

OnDisk InMemory(engine::KeyValueStore& store) {
    return {store.GetString("continuedata"), store.GetInt("continue", -1),
            store.GetInt("continuedeal", -1), store.GetInt("continuestreak", -1)};
}

// The file's writes are cut off after every possible count during a move's save: the file then
// holds the game before the move or after it, text, flag and mode together, never a mix; and
// what was refused lands whole with the next write that goes through.
TEST(PerMoveSave, ACutOffWriteLeavesTheWholeOldSaveOrTheWholeNewOne) {
    int keptOld = 0, tookNew = 0;
    for (int writes = 0; writes <= 5; ++writes) {
        SCOPED_TRACE("writes let through: " + std::to_string(writes));
        TempStore store;
        store_test::FaultVfs faults;
        ::testing::internal::CaptureStderr();  // the store's one warning
        {
            GameDriver g(store.path, 4);
            Booted(g);
            ASSERT_EQ(PlayFirstFit(g, 3).size(), 3u);
            const OnDisk before = ReadDisk(store.path);
            ASSERT_EQ(before, InMemory(g.session().store()));
            ASSERT_EQ(before.flag, 1);

            faults.FailWritesAfter(writes);
            ASSERT_EQ(PlayFirstFit(g, 1).size(), 1u);
            faults.Set(store_test::FaultVfs::Fault::None);
            const OnDisk now = InMemory(g.session().store());
            ASSERT_NE(now.text, before.text);
            const OnDisk after = ReadDisk(store.path);
            EXPECT_TRUE(after == before || after == now)
                << "on disk: " << after.text << " flag " << after.flag << " deal " << after.deal;
            keptOld += after == before;
            tookNew += after == now;

            ASSERT_EQ(PlayFirstFit(g, 1).size(), 1u);
            EXPECT_EQ(ReadDisk(store.path), InMemory(g.session().store()));
        }
        ::testing::internal::GetCapturedStderr();
    }
    EXPECT_GT(keptOld, 0) << "some cut-off came before the commit";
    EXPECT_GT(tookNew, 0) << "some came after it";
}

}  // namespace
