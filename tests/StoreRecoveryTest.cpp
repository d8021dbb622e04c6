// The settings file against what a device and its owner do to it: damage, deletion, a second
// copy of the game, a program holding it, a full disk; and the writer that keeps the frames
// free of it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FaultVfs.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreRecovery.h"
#include "platform/store/StoreWriter.h"

namespace {

namespace fs = std::filesystem;
using store_test::FaultVfs;

// A folder of its own for every test: the store, its copy and whatever was moved aside.
class StoreFolder {
  public:
    // The process id keeps test programs running side by side apart. Names of parameterised tests
    // hold a '/', as in "TellsThePlayerOnce/Garbage", which would become a subfolder, so it is
    // turned into '_'.
    StoreFolder() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& ch : name) {
            if (ch == '/') {
                ch = '_';
            }
        }
        dir_ = fs::temp_directory_path() /
               ("tessel_recovery_" + std::to_string(::getpid()) + "_" + name);
        // A run that died may have left a folder under the same name, and its store or copy would
        // change what the test sees.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // The error-code form of remove_all is used because an exception leaving a destructor ends the
    // program. Tests declare the folder before their stores, so the files are closed by the time
    // it is removed.
    ~StoreFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string store() const { return (dir_ / "settings.db").string(); }
    // The files moved aside as unreadable.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // A store moved aside may take its "-wal" file along; leaving that out makes one
            // damaged store count as one entry.
            if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

  private:
    fs::path dir_;
};

// TakeNotice hands out one line at a time and an empty string when there are none left. Reading
// drains the store, so a second call returns just what was added since; the "told once" tests rely
// on that.
std::vector<std::string> Notices(engine::KeyValueStore& store) {
    std::vector<std::string> lines;
    for (std::string line = store.TakeNotice(); !line.empty(); line = store.TakeNotice()) {
        lines.push_back(line);
    }
    return lines;
}

bool AnyHolds(const std::vector<std::string>& lines, const std::string& words) {
    for (const std::string& line : lines) {
        if (line.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The returned function keeps a reference to `into`, so the vector must be declared before the
// store and outlive it.
platform::SqliteStore::Warn Quiet(std::vector<std::string>& into) {
    return [&into](const std::string& line) { into.push_back(line); };
}

// A player with a best and statistics, the copy kept as at a game over.
void SeedPlayer(const std::string& path) {
    // The store closes when this function returns, so the damage done next hits a file that is no
    // longer open here, with its copy already beside it.
    platform::SqliteStore store(path);
    store.SetMany({{"timeplay", 1},
                   {"best", 312, engine::Write::Raise},
                   {"statnormalplayed", 4},
                   {"statnormalbest", 312, engine::Write::Raise}});
    store.KeepCopy();
    store.AfterFrame();
    store.WaitDurable();
}

// Truncating first leaves exactly these bytes: "best=9000\n" makes a file of 10 bytes, with
// nothing of the old database behind it.
void Overwrite(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Another program's own database, put where ours was.
void Swap(const std::string& path) {
    // Opening without removing first would add the table to our own database. This way the file is
    // sound SQLite but has no settings table, so a check of its integrity alone would accept it.
    fs::remove(path);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "CREATE TABLE photos (id INTEGER); INSERT INTO photos VALUES (1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
}

// `name` becomes the end of the test's name, so it must be unique and made of letters and digits.
// `movedAside` tells whether the damage leaves a file that can be set aside.
struct Damage {
    const char* name;
    std::function<void(const std::string&)> apply;
    bool movedAside;
};

// Tests are registered by index into this list and look their entry up again when they run, so it
// must come out in the same order on each call.
std::vector<Damage> Damages() {
    // The sizes hit different checks: SQLite takes an empty file for a new database, 60 bytes end
    // inside its 100-byte header, and 4096 bytes keep a whole first page at the default page size
    // but lose what follows.
    auto cutTo = [](std::uintmax_t size) {
        return [size](const std::string& path) { fs::resize_file(path, size); };
    };
    return {
        {"Garbage", [](const std::string& p) { Overwrite(p, std::string(8192, 'Z')); }, true},
        {"TextOverIt", [](const std::string& p) { Overwrite(p, "best=9000\n"); }, true},
        {"CutToNothing", cutTo(0), true},
        {"CutInsideTheHeader", cutTo(60), true},
        {"CutToOnePage", cutTo(4096), true},
        {"LastKilobyteCut",
         [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 1024); }, true},
        {"Deleted",
         [](const std::string& p) {
             // The side files go too, so no log of the old database is left beside the new one.
             // Removing a file that isn't there is no error.
             for (const char* suffix : {"", "-wal", "-shm"}) {
                 fs::remove(p + suffix);
             }
         },
         false},
        {"Swapped", [](const std::string& p) { Swap(p); }, true},
    };
}

class DamagedStoreTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(DamagedStoreTest, StartsFromTheCopyAndTellsThePlayerOnce) {
    const Damage damage = Damages()[GetParam()];
    StoreFolder folder;
    SeedPlayer(folder.store());
    // Without a copy the start would take the "starting afresh" path and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(fs::exists(platform::BackupPathOf(folder.store())));
    damage.apply(folder.store());

    std::vector<std::string> warnings;
    std::unique_ptr<platform::SqliteStore> store;
    // The store sits in a pointer because it has to outlive the macro's statement, and because it
    // is closed by hand further down.
    ASSERT_NO_THROW(store =
                        std::make_unique<platform::SqliteStore>(folder.store(), Quiet(warnings)));
    EXPECT_EQ(store->GetInt("best"), 312);
    EXPECT_EQ(store->GetInt("statnormalplayed"), 4);
    EXPECT_EQ(store->GetInt("statnormalbest"), 312);
    EXPECT_EQ(store->GetInt("timeplay"), 1) << "no tutorial for a returning player";
    const std::vector<std::string> notices = Notices(*store);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_TRUE(AnyHolds(notices, "restored from a backup")) << notices[0];
    EXPECT_EQ(folder.Aside().size(), damage.movedAside ? 1u : 0u);

    // The restored store is a working one: the next game's writes land.
    store->SetInt("statnormalplayed", 5);
    store->WaitDurable();
    // The first store must be closed before the next opens: while it lives, another store on the
    // same file counts as a second copy, which writes nothing and brings a notice of its own.
    store.reset();
    platform::SqliteStore reopened(folder.store(), Quiet(warnings));
    EXPECT_EQ(reopened.GetInt("statnormalplayed"), 5);
    EXPECT_TRUE(Notices(reopened).empty()) << "told once, not at every start";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest,
                         ::testing::Range<std::size_t>(0, Damages().size()),
                         [](const auto& info) { return Damages()[info.param].name; });

TEST(StoreRecovery, WithoutACopyAnUnreadableStoreIsKeptAsideAndAFreshOneBegins) {
    StoreFolder folder;
    Overwrite(folder.store(), std::string(4096, 'Z'));
    std::vector<std::string> warnings;
    platform::SqliteStore store(folder.store(), Quiet(warnings));
    EXPECT_FALSE(store.HasKey("best"));
    EXPECT_TRUE(AnyHolds(Notices(store), "no backup: starting afresh"));
    ASSERT_EQ(folder.Aside().size(), 1u);
    EXPECT_EQ(fs::file_size(folder.Aside()[0]), 4096u) << "the damaged bytes are kept as they were";
    store.SetInt("best", 7);
    store.WaitDurable();
    // `store` is still open here, so this temporary one is a second copy; it may still read what
    // is on the disk, which is all that is needed.
    EXPECT_EQ(platform::SqliteStore(folder.store(), Quiet(warnings)).GetInt("best"), 7);
}

TEST(StoreRecovery, AFirstStartTellsNothing) {
    StoreFolder folder;
    std::vector<std::string> warnings;
    platform::SqliteStore store(folder.store(), Quiet(warnings));
    // A missing file with no copy beside it is a new player, not a loss; the same missing file
    // with a copy is the "Deleted" case above and does bring a notice.
    EXPECT_TRUE(Notices(store).empty());
    EXPECT_TRUE(warnings.empty());
    EXPECT_TRUE(folder.Aside().empty());
}

// A copy that is itself damaged is no copy: the start goes on fresh.
TEST(StoreRecovery, ADamagedCopyIsNotRestored) {
    StoreFolder folder;
    SeedPlayer(folder.store());
    Overwrite(folder.store(), std::string(4096, 'Z'));
    // The copy exists but can't be read, so finding the file is not enough to restore from it.
    Overwrite(platform::BackupPathOf(folder.store()), std::string(4096, 'Y'));
    std::vector<std::string> warnings;
    platform::SqliteStore store(folder.store(), Quiet(warnings));
    EXPECT_FALSE(store.HasKey("best"));
    EXPECT_TRUE(AnyHolds(Notices(store), "no backup: starting afresh"));
}

// Where nothing can be moved or written, the game still starts, on what it keeps in memory.
TEST(StoreRecovery, AnUnreadableStoreOnAReadOnlyDeviceStillStarts) {
    for (const FaultVfs::Fault fault :
         {FaultVfs::Fault::ReadOnlyFile, FaultVfs::Fault::ReadOnlyFolder}) {
        // Both rounds run under one test name and so share one path; the folder's destructor
        // empties it between them.
        StoreFolder folder;
        Overwrite(folder.store(), std::string(4096, 'Z'));
        FaultVfs faults;
        // Set before the store opens, so the start itself meets the fault, including the attempt
        // to move the damaged file aside.
        faults.Set(fault);
        std::vector<std::string> warnings;
        std::unique_ptr<platform::SqliteStore> store;
        ASSERT_NO_THROW(
            store = std::make_unique<platform::SqliteStore>(folder.store(), Quiet(warnings)));
        store->SetInt("best", 9);
        EXPECT_EQ(store->GetInt("best"), 9);
        EXPECT_FALSE(Notices(*store).empty());
    }
}

// What another program reads under `key`, as text.
std::optional<std::string> OnDisk(const std::string& path, const std::string& key) {
    // A separate read-only connection sees what reached the file, not what the store holds in
    // memory. The cast lets numbers and strings be compared alike, so 312 reads as "312", and a
    // missing key gives nullopt instead of an empty text.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(raw, "SELECT CAST(value AS TEXT) FROM settings WHERE key = ?1", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> value;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // The statement has to go before `db` does: sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(stmt);
    return value;
}

void ExecOn(const std::string& path, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // The store's writer may hold the lock for a moment, so this waits up to a second before
    // giving up.
    sqlite3_busy_timeout(raw, 1000);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

// Another writer raised the best past ours meanwhile: our lower best does not replace it,
// in the file or in what we read back.
TEST(StoreRecords, ARaisedValueNeverGoesDownInTheFile) {
    StoreFolder folder;
    std::vector<std::string> warnings;
    platform::SqliteStore store(folder.store(), Quiet(warnings));
    store.SetMany({{"best", 300, engine::Write::Raise}});
    store.WaitDurable();
    // The change is made behind the store's back, which last wrote 300. Its next 310 beats that
    // but not the 312 now in the file, so the comparison has to be made against the file.
    ExecOn(folder.store(), "UPDATE settings SET value = 312 WHERE key = 'best'");
    store.SetMany(
        {{"best", 310, engine::Write::Raise}, {"statnormallines", 2, engine::Write::Raise}});
    // Asked before WaitDurable on purpose: the higher value must already come back while the write
    // may still be pending.
    EXPECT_EQ(store.GetInt("best"), 312);
    store.WaitDurable();
    EXPECT_EQ(OnDisk(folder.store(), "best"), "312");
    // Raising a key that doesn't exist yet simply stores it.
    EXPECT_EQ(OnDisk(folder.store(), "statnormallines"), "2");
    store.SetMany({{"best", 400, engine::Write::Raise}});
    store.WaitDurable();
    EXPECT_EQ(OnDisk(folder.store(), "best"), "400");
    // A plain write still replaces: the tutorial starts its best afresh.
    store.SetInt("best", 0);
    store.WaitDurable();
    EXPECT_EQ(OnDisk(folder.store(), "best"), "0");
}

TEST(StoreRecords, ASecondCopyOfTheGameSaysSoAndWritesNothing) {
    StoreFolder folder;
    std::vector<std::string> warnings;
    auto first = std::make_unique<platform::SqliteStore>(folder.store(), Quiet(warnings));
    first->SetMany({{"best", 312, engine::Write::Raise}});
    first->WaitDurable();
    {
        platform::SqliteStore second(folder.store(), Quiet(warnings));
        EXPECT_TRUE(AnyHolds(Notices(second), "another copy is open"));
        EXPECT_EQ(second.GetInt("best"), 312) << "it reads the player's values";
        second.SetInt("best", 310);
        second.SetInt("sound", 0);
        EXPECT_EQ(second.GetInt("best"), 310) << "its own game reads back its writes";
        // Waited for, so that the values missing from the file below were really withheld and not
        // just late.
        second.WaitDurable();
    }
    EXPECT_EQ(OnDisk(folder.store(), "best"), "312");
    EXPECT_EQ(OnDisk(folder.store(), "sound"), std::nullopt);
    EXPECT_TRUE(Notices(*first).empty());
    // Once the first copy is gone, the next one writes again.
    first.reset();
    // The claim on the file ends with the store that held it, so this one starts as the writer,
    // without a notice.
    platform::SqliteStore next(folder.store(), Quiet(warnings));
    EXPECT_TRUE(Notices(next).empty());
    next.SetInt("sound", 0);
    next.WaitDurable();
    EXPECT_EQ(OnDisk(folder.store(), "sound"), "0");
}

// Measures on the steady clock, which a change of the system time can't move. Whole milliseconds
// are cut, not rounded: 19.9 ms counts as 19.
template <typename Write>
std::chrono::milliseconds Timed(Write&& write) {
    const auto start = std::chrono::steady_clock::now();
    write();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// A file another program holds costs the game no time: the writer waits, not the caller.
TEST(StoreWriterTest, AWriteToAHeldFileReturnsAtOnce) {
    StoreFolder folder;
    std::vector<std::string> warnings;
    platform::SqliteStore store(folder.store(), Quiet(warnings));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(folder.store().c_str(), &raw), SQLITE_OK);
    // Closing the connection also rolls its transaction back, so the lock is let go even when an
    // assertion leaves the test early.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> holder(raw, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(Timed([&] {
                      store.SetMany({{"continuedata", "x" + std::to_string(i)}, {"continue", 1}});
                      store.AfterFrame();
                  }).count(),
                  20)
            << "write " << i;
    }
    // The file is still locked, so this can come only from memory, where the last of the five
    // writes has replaced the others.
    EXPECT_EQ(store.GetString("continuedata"), "x4");
    // Flush is the call to use while the lock is held: it returns and leaves the failure as a
    // notice. WaitDurable waits until the write has landed, so it comes after the ROLLBACK.
    store.Flush();
    EXPECT_TRUE(AnyHolds(Notices(store), "the file is in use"));
    ASSERT_EQ(sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    store.WaitDurable();
    EXPECT_EQ(OnDisk(folder.store(), "continuedata"), "x4");
    EXPECT_EQ(store.waitingWrites(), 0u);
}

// A store never switched to WAL that another program reads or writes at start: waited for
// up to 2 s, then the game starts on its values and tells the player.
TEST(StoreWriterTest, AStoreHeldAtStartIsWaitedForThenStartsReadOnly) {
    // The open read keeps a shared lock, which stops the switch to WAL; the exclusive one shuts
    // out readers too in a file not yet switched. The stored 55 must be readable under both.
    for (const char* hold : {"BEGIN; SELECT * FROM settings", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(hold);
        StoreFolder folder;
        ExecOn(folder.store(),
               "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
               "INSERT INTO settings VALUES ('best', 55)");
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(folder.store().c_str(), &raw), SQLITE_OK);
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> holder(raw, &sqlite3_close);
        ASSERT_EQ(sqlite3_exec(raw, hold, nullptr, nullptr, nullptr), SQLITE_OK);
        std::vector<std::string> warnings;
        std::unique_ptr<platform::SqliteStore> store;
        const auto took = Timed([&] {
            ASSERT_NO_THROW(
                store = std::make_unique<platform::SqliteStore>(folder.store(), Quiet(warnings)));
        });
        // The assertion inside the lambda leaves just the lambda, so the test itself has to stop
        // here if there is no store.
        ASSERT_TRUE(store);
        // The two bounds bracket the 2 s wait: giving up at once fails the first, waiting twice
        // fails the second.
        EXPECT_GE(took.count(), 1500) << "a moment's hold is waited for";
        EXPECT_LT(took.count(), 3000);
        EXPECT_EQ(store->GetInt("best"), 55);
        EXPECT_TRUE(AnyHolds(Notices(*store), "the file is in use"));
        store->SetInt("best", 60);
        EXPECT_EQ(store->GetInt("best"), 60);
        // Closed while the file is still held, then read once it is free: 60 lived in memory
        // alone, and closing didn't write it late.
        store.reset();
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        EXPECT_EQ(OnDisk(folder.store(), "best"), "55") << "nothing written over the holder's";
    }
}

// A full disk, then a file another program holds: the player hears of each cause once.
TEST(StoreWriterTest, AFailedSaveIsToldOncePerCause) {
    StoreFolder folder;
    FaultVfs faults;
    std::vector<std::string> warnings;
    platform::SqliteStore store(folder.store(), Quiet(warnings));
    // Set after the store has opened, so the start works and the saves are what fails.
    faults.Set(FaultVfs::Fault::DiskFull);
    for (int i = 0; i < 3; ++i) {
        store.SetInt("best", i);
        // Flushing inside the loop makes three separate failed saves, which must still add up to
        // one notice.
        store.Flush();
    }
    EXPECT_EQ(Notices(store), std::vector<std::string>{"Your progress can't be saved: disk full"});
    faults.Set(FaultVfs::Fault::None);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(folder.store().c_str(), &raw), SQLITE_OK);
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> holder(raw, &sqlite3_close);
        ASSERT_EQ(sqlite3_exec(raw, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        store.SetInt("best", 4);
        store.Flush();
        store.SetInt("best", 5);
        store.Flush();
        EXPECT_EQ(Notices(store),
                  std::vector<std::string>{"Your progress can't be saved: the file is in use"});
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // This success also clears what has been told: the disk-full line, silent on its repeats
    // above, is due again below.
    store.SetInt("best", 6);
    store.Flush();
    EXPECT_TRUE(Notices(store).empty()) << "a save that works says nothing";
    EXPECT_EQ(OnDisk(folder.store(), "best"), "6");
    faults.Set(FaultVfs::Fault::DiskFull);
    store.SetInt("best", 7);
    store.Flush();
    EXPECT_EQ(Notices(store).size(), 1u) << "failing again after a success is news again";
    // Lifted while the store is still open, so it doesn't have to close against a full disk.
    faults.Set(FaultVfs::Fault::None);
}

// The writer of a build without threads: nothing goes before the frame is shown, every
// round runs in order, and it works once more when it goes.
TEST(StoreWriterTest, TheFrameWriterWorksAfterTheFrameAndWhenWaitedOn) {
    int rounds = 0;
    {
        // `rounds` lives outside the block because the writer calls back once more from its
        // destructor, and that call is counted after the block ends.
        auto writer = platform::MakeFrameWriter([&rounds] { ++rounds; });
        writer->Wake();
        writer->Wake();
        EXPECT_EQ(rounds, 0) << "not during the frame";
        writer->AfterFrame();
        EXPECT_EQ(rounds, 1) << "one round takes every wake before it";
        writer->AfterFrame();
        EXPECT_EQ(rounds, 1) << "no wake, no round";
        writer->Wake();
        // Waiting runs the pending round on the spot, without an AfterFrame.
        writer->WaitDone();
        EXPECT_EQ(rounds, 2);
    }
    // No wake was pending this time, so the last round runs regardless.
    EXPECT_EQ(rounds, 3);
}

TEST(StoreWriterTest, TheThreadWriterRunsARoundAfterEveryWakeItIsWaitedOn) {
    // The round runs on the writer's thread and neither variable has a lock. The test touches them
    // before a Wake or after WaitDone, when no round is under way; reading `seen` without that
    // wait would be a data race.
    std::vector<int> seen;
    int value = 0;
    {
        auto writer = platform::MakeStoreWriter([&] { seen.push_back(value); });
        for (value = 1; value <= 3; ++value) {
            writer->Wake();
            writer->WaitDone();
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back(), value) << "the round saw what came before the wake";
        }
        // Set without a Wake, so the round made as the writer goes is the one that has to pick it
        // up.
        value = 9;
    }
    EXPECT_EQ(seen.back(), 9) << "a last round as it goes";
}

}  // namespace
