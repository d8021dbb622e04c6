/*
 * Runs an in-memory and an SQLite key-value store through one shared table of writes and reads,
 * then tests on the SQLite store what only a file can show: reopening, a second connection, a bad
 * path, foreign column types and refused writes. A table row is a list of steps, which one player
 * turns into store calls and checks in order. The fault tests share a fixture with a temporary
 * file, a switch for storage faults and a list of the warnings the store gave. They compare two
 * views of the same key: what the store answers and what a separate connection finds in the file.
 * Before looking at the file they flush or close the store, since a setter may return before its
 * value is there.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "FaultVfs.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// A file name of its own for every test, removed with its journal files afterwards.
class TempPath {
  public:
    // The process id keeps test processes that run side by side apart, and the stem keeps tests
    // within one process apart.
    explicit TempPath(const std::string& stem)
        : path_(fs::temp_directory_path() /
                ("tessel_store_" + std::to_string(::getpid()) + "_" + stem)) {
        // Process ids are reused, so files of an earlier run that ended early may still lie under
        // this name; a store must not start from their values.
        Remove();
    }
    // A test declares its TempPath before the store that uses it, so the store has closed its
    // files by the time they are removed here.
    ~TempPath() { Remove(); }
    // A copy would delete the files in its own destructor while the first owner still uses them.
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;
    std::string str() const { return path_.string(); }

  private:
    // The store's own files and what it keeps beside them (its copy, its lock, damaged files).
    void Remove() const {
        // Opening the folder and removing an entry report failure through ec instead of throwing,
        // which matters because the destructor calls this.
        std::error_code ec;
        const std::string name = path_.filename().string();
        for (const auto& entry : fs::directory_iterator(path_.parent_path(), ec)) {
            // The match is by prefix, so "x.db" also takes "x.db-wal" or "x.db-journal". For the
            // same reason no stem may be the beginning of another one in use at the same time in
            // the same process.
            if (entry.path().filename().string().starts_with(name)) {
                fs::remove_all(entry.path(), ec);
            }
        }
    }
    fs::path path_;
};

// Works only while a test is running, since googletest has no current test outside one. The suite
// name is not part of the result.
std::string CurrentTestStem() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name) {
        // Parameterised tests have a slash in their name, which a path would take for a folder:
        // "MatchesTable/Memory_IntRoundTrips" becomes "MatchesTable_Memory_IntRoundTrips.db".
        if (ch == '/') {
            ch = '_';
        }
    }
    return name + ".db";
}

// One step of a behaviour: a write, or a read with what it must give.
struct SetInt {
    std::string key;
    int value;
};
struct SetString {
    std::string key;
    std::string value;
};
struct ExpectHas {
    std::string key;
    bool has;
};
// Where expected equals fallback, the step says that the read must miss: the key is absent or
// holds text.
struct ExpectInt {
    std::string key;
    int fallback;
    int expected;
};
struct ExpectString {
    std::string key;
    std::string fallback;
    std::string expected;
};
// The order counts, a key may occur twice, and the list may be empty.
struct SetBatch {
    std::vector<engine::KeyValue> values;
};
using Step = std::variant<SetInt, SetString, SetBatch, ExpectHas, ExpectInt, ExpectString>;

// The name becomes part of a googletest test name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct Behaviour {
    const char* name;
    std::vector<Step> steps;
};

// The table is built on the first call, so it is there whenever the registration below asks for
// its size and names, before any test runs.
const std::vector<Behaviour>& Behaviours() {
    // Rows build on their own earlier steps. In LastWriteWinsAndChangesType the text "five"
    // replaces the number 5, so reading an int gives the fallback 0 and not 5; writing 6 then
    // makes the text read fall back to "none". In BatchWritesEveryValueInOrder the key k comes
    // twice in one batch and the later text wins, so its int read gives -1, and the empty batch
    // after it leaves "continue" at 1.
    static const std::vector<Behaviour> table = {
        {"AbsentKeyReadsFallback",
         {ExpectHas{"best", false}, ExpectInt{"best", 7, 7}, ExpectString{"best", "x", "x"},
          ExpectHas{"best", false}}},
        {"IntRoundTrips",
         {SetInt{"best", 120}, ExpectHas{"best", true}, ExpectInt{"best", 0, 120}}},
        {"IntReadAsStringGivesFallback", {SetInt{"sound", 1}, ExpectString{"sound", "fb", "fb"}}},
        {"StringReadAsIntGivesFallback",
         {SetString{"continuedata", "1,2,3"}, ExpectInt{"continuedata", -4, -4},
          ExpectString{"continuedata", "", "1,2,3"}}},
        {"LastWriteWinsAndChangesType",
         {SetInt{"k", 5}, SetString{"k", "five"}, ExpectInt{"k", 0, 0},
          ExpectString{"k", "", "five"}, SetInt{"k", 6}, ExpectInt{"k", 0, 6},
          ExpectString{"k", "none", "none"}}},
        {"OverwriteInt", {SetInt{"best", 10}, SetInt{"best", 30}, ExpectInt{"best", 0, 30}}},
        {"IntExtremes",
         {SetInt{"lo", INT_MIN}, SetInt{"hi", INT_MAX}, ExpectInt{"lo", 0, INT_MIN},
          ExpectInt{"hi", 0, INT_MAX}}},
        {"EmptyStringIsAValue",
         {SetString{"continuedata", ""}, ExpectHas{"continuedata", true},
          ExpectString{"continuedata", "fb", ""}}},
        {"KeysAreExactAndCaseSensitive",
         {SetInt{"star1", 3}, ExpectHas{"Star1", false}, ExpectHas{"star", false},
          ExpectHas{"star10", false}, ExpectInt{"star1", 0, 3}}},
        {"SqlTextIsStoredLiterally",
         {SetInt{"'; DROP TABLE settings; --", 1},
          SetString{"a\"b'c", "x'); DELETE FROM settings;--"}, SetInt{"?1", 2},
          ExpectInt{"'; DROP TABLE settings; --", 0, 1},
          ExpectString{"a\"b'c", "", "x'); DELETE FROM settings;--"}, ExpectInt{"?1", 0, 2},
          ExpectHas{"a\"b'c", true}}},
        {"BatchWritesEveryValueInOrder",
         {SetInt{"continue", 0}, SetBatch{{{"continuedata", "3-9-+5+++"}, {"continue", 1}}},
          ExpectString{"continuedata", "", "3-9-+5+++"}, ExpectInt{"continue", -1, 1},
          SetBatch{{{"k", 1}, {"k", "later"}}}, ExpectString{"k", "", "later"},
          ExpectInt{"k", -1, -1}, SetBatch{{}}, ExpectInt{"continue", -1, 1}}},
        {"EmptyAndUnicodeKeys",
         {SetInt{"", 4}, SetString{"ключ ✓", "значение"}, ExpectInt{"", 0, 4},
          ExpectString{"ключ ✓", "", "значение"}}},
    };
    return table;
}

// All steps run on the one store passed in, as a read step checks what the steps before it wrote.
// A failed check does not stop the rest.
void Play(engine::KeyValueStore& store, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Adds the step's index to a failure message, since a row may read the same key several
        // times.
        SCOPED_TRACE("step " + std::to_string(i));
        std::visit(
            [&store](const auto& step) {
                using T = std::decay_t<decltype(step)>;
                // The choice must be made at compile time: each branch uses fields that only its
                // own step type has, and an ordinary if would not compile.
                if constexpr (std::is_same_v<T, SetInt>) {
                    store.SetInt(step.key, step.value);
                } else if constexpr (std::is_same_v<T, SetString>) {
                    store.SetString(step.key, step.value);
                } else if constexpr (std::is_same_v<T, SetBatch>) {
                    store.SetMany(step.values);
                } else if constexpr (std::is_same_v<T, ExpectHas>) {
                    EXPECT_EQ(store.HasKey(step.key), step.has) << step.key;
                } else if constexpr (std::is_same_v<T, ExpectInt>) {
                    EXPECT_EQ(store.GetInt(step.key, step.fallback), step.expected) << step.key;
                } else {
                    // The last branch takes whatever type is left, now ExpectString. A new step
                    // type without a branch of its own ends up here and compiles only if it has a
                    // matching key, fallback and expected.
                    EXPECT_EQ(store.GetString(step.key, step.fallback), step.expected) << step.key;
                }
            },
            steps[i]);
    }
}

enum class Kind { Memory, Sqlite };

// The parameter is a kind of store and an index into Behaviours().
class StoreBehaviourTest : public ::testing::TestWithParam<std::tuple<Kind, std::size_t>> {};

TEST_P(StoreBehaviourTest, MatchesTable) {
    const auto [kind, index] = GetParam();
    const Behaviour& behaviour = Behaviours()[index];
    // Made for the memory store too, which is given no path; for that kind it only names files
    // that never appear.
    TempPath file(CurrentTestStem());
    std::unique_ptr<engine::KeyValueStore> store;
    if (kind == Kind::Memory) {
        store = std::make_unique<platform::MemoryStore>();
    } else {
        store = std::make_unique<platform::SqliteStore>(file.str());
    }
    Play(*store, behaviour.steps);
}

// Pairs 2 stores with 12 rows, so 24 tests. A row added to the table runs against both stores with
// no change here.
INSTANTIATE_TEST_SUITE_P(BothStores, StoreBehaviourTest,
                         ::testing::Combine(::testing::Values(Kind::Memory, Kind::Sqlite),
                                            ::testing::Range<std::size_t>(0, Behaviours().size())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Kind::Memory
                                                    ? "Memory_"
                                                    : "Sqlite_") +
                                    Behaviours()[std::get<1>(info.param)].name;
                         });

TEST(SqliteStoreTest, ValuesSurviveReopen) {
    TempPath file("reopen.db");
    {
        // The inner block closes this store before the file is opened again, so the reads below
        // cannot come from its memory.
        platform::SqliteStore store(file.str());
        store.SetInt("best", 1234);
        store.SetString("continuedata", "O0;1;2\n9,9,3");
        store.SetInt("continue", 1);
        // The second write changes the key from int to text. The type must survive the reopen as
        // well, hence the int read further down gives -1 and not 1.
        store.SetString("continue", "now text");
    }
    platform::SqliteStore reopened(file.str());
    EXPECT_EQ(reopened.GetInt("best"), 1234);
    EXPECT_EQ(reopened.GetString("continuedata"), "O0;1;2\n9,9,3");
    EXPECT_EQ(reopened.GetInt("continue", -1), -1);
    EXPECT_EQ(reopened.GetString("continue"), "now text");
    EXPECT_FALSE(reopened.HasKey("sound"));
}

// A setter's value reads back at once; once the store says it is durable, a second
// connection sees it while the first is open.
TEST(SqliteStoreTest, WriteReadsBackAtOnceAndIsCommittedWhenDurable) {
    TempPath file("commit.db");
    // Both stores stay open on the same file for the whole test, so the reader sees only what the
    // writer has committed.
    platform::SqliteStore writer(file.str());
    platform::SqliteStore reader(file.str());
    writer.SetInt("continue", 1);
    writer.SetString("continuedata", "saved");
    // Read before waiting for durability: the writer must answer with its newest value whether or
    // not the file has it yet.
    EXPECT_EQ(writer.GetInt("continue"), 1);
    EXPECT_EQ(writer.GetString("continuedata"), "saved");
    writer.WaitDurable();
    EXPECT_EQ(writer.waitingWrites(), 0u);
    EXPECT_EQ(reader.GetInt("continue"), 1);
    EXPECT_EQ(reader.GetString("continuedata"), "saved");
}

TEST(SqliteStoreTest, UnopenablePathFailsNamingThePath) {
    // A path under a regular file cannot be created, whoever runs the test.
    TempPath blocker("blocker");
    // The unnamed stream closes at the end of the statement, so the regular file exists before the
    // store tries to use it as a folder.
    std::ofstream(blocker.str()) << "x";
    const std::string path = blocker.str() + "/settings.db";
    try {
        platform::SqliteStore store(path);
        // Reached only if the constructor did not throw. An exception of a type other than
        // runtime_error is not caught below and fails the test too.
        FAIL() << "opened " << path;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

// Values the game never writes (edited by hand, another program) read as the fallback.
TEST(SqliteStoreTest, ForeignValuesReadAsFallback) {
    // The store is opened and closed once only to create the settings table that the raw INSERT
    // needs.
    TempPath file("foreign.db");
    { platform::SqliteStore create(file.str()); }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.str().c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    // 1099511627776 is 2^40 and does not fit a 32-bit int. Cut down to 32 bits it would read as 0,
    // which the fallback of -9 would show up.
    ASSERT_EQ(sqlite3_exec(db.get(),
                           "INSERT INTO settings (key, value) VALUES ('huge', 1099511627776), "
                           "('real', 2.5), ('blob', x'00ff')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closes the raw connection before the store opens the file.
    db.reset();
    platform::SqliteStore store(file.str());
    struct Case {
        const char* key;
    };
    for (const Case c : {Case{"huge"}, Case{"real"}, Case{"blob"}}) {
        // Presence does not depend on the type: the key exists even though neither getter can give
        // its value.
        EXPECT_TRUE(store.HasKey(c.key)) << c.key;
        EXPECT_EQ(store.GetInt(c.key, -9), -9) << c.key;
        EXPECT_EQ(store.GetString(c.key, "fb"), "fb") << c.key;
    }
}

// The faults of a device's storage, met by a store the game writes to.
class SqliteStoreFaultTest : public ::testing::Test {
  protected:
    using Fault = store_test::FaultVfs::Fault;

    // The callback writes into the fixture's warnings, so the store must not outlive the fixture.
    // Tests hold it in a local variable, which goes first.
    std::unique_ptr<platform::SqliteStore> Open() {
        return std::make_unique<platform::SqliteStore>(
            file.str(), [this](const std::string& line) { warnings.push_back(line); });
    }

    // What another program reading the file finds under `key` (as text), past every fault.
    std::optional<std::string> OnDisk(const std::string& key) const {
        // Opened through the real file layer, by name, so a fault that is still switched on does
        // not affect this read. Read-only mode also keeps it from creating a missing file.
        sqlite3* raw = nullptr;
        const int rc =
            sqlite3_open_v2(file.str().c_str(), &raw, SQLITE_OPEN_READONLY, faults.real()->zName);
        // SQLite can hand back a connection even when opening fails, and that one needs closing
        // too, so it gets its owner before rc is checked.
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
        EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_stmt* stmt = nullptr;
        // The cast lets numbers and text be compared alike: a stored 250 comes back as "250". The
        // type is therefore not checked here.
        EXPECT_EQ(sqlite3_prepare_v2(raw, "SELECT CAST(value AS TEXT) FROM settings WHERE key = ?1",
                                     -1, &stmt, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(raw);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::optional<std::string> value;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and is gone after finalize, so it is copied first.
            // A key with no row leaves the result empty.
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        // Must come before the connection closes: sqlite3_close refuses while a statement is still
        // open.
        sqlite3_finalize(stmt);
        return value;
    }

    // A second connection, as another copy of the game would hold one.
    struct Other {
        explicit Other(const std::string& path) {
            sqlite3* raw = nullptr;
            EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
            db.reset(raw);
        }
        void Exec(const char* sql) {
            EXPECT_EQ(sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sql << ": " << sqlite3_errmsg(db.get());
        }
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db{nullptr, &sqlite3_close};
    };

    // Runs one write and gives its wall time: a refused write may wait a little, never long.
    template <typename Write>
    static std::chrono::milliseconds Timed(Write&& write) {
        // A steady clock, so a change of the system time cannot distort the result. If the write
        // throws, that is recorded as a failure and the time is still returned.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NO_THROW(write());
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
    }

    // Declared first and so destroyed last, when the fault layer and the connection of a derived
    // fixture are gone and the files can be removed.
    TempPath file{CurrentTestStem()};
    store_test::FaultVfs faults;
    std::vector<std::string> warnings;
};

// Longest a refused write may hold up a frame: the lock wait of about 100 ms plus slack.
constexpr std::chrono::milliseconds kLongestRefusedWrite{1000};

enum class WriteFault { Locked, DiskFull };

class RefusedWriteTest : public SqliteStoreFaultTest,
                         public ::testing::WithParamInterface<WriteFault> {
  protected:
    // Starts the refusal; each Begin needs an End. Tests open their store before calling it, so
    // the table exists and only writes meet the fault.
    void Begin() {
        if (GetParam() == WriteFault::Locked) {
            // An exclusive transaction on the second connection keeps the store from writing until
            // it ends.
            holder.Exec("BEGIN EXCLUSIVE");
        } else {
            faults.Set(Fault::DiskFull);
        }
    }
    void End() {
        if (GetParam() == WriteFault::Locked) {
            // Ends the lock without having changed the file.
            holder.Exec("ROLLBACK");
        } else {
            faults.Set(Fault::None);
        }
    }
    // The base fixture is complete before this member is built, so the path is ready.
    Other holder{file.str()};
};

TEST_P(RefusedWriteTest, ValuesAreKeptReadBackAndLandWithTheNextWrite) {
    auto store = Open();
    // Puts 10 into the file before the fault, so that the later check can tell the old value from
    // the refused 250.
    store->SetInt("best", 10);
    store->Flush();
    Begin();
    EXPECT_LT(Timed([&] { store->SetInt("best", 250); }), kLongestRefusedWrite);
    EXPECT_LT(Timed([&] { store->SetString("continuedata", "9-9-+3+++"); }), kLongestRefusedWrite);
    EXPECT_LT(Timed([&] {
                  store->SetMany({{"continuedata", "1-9-+4+++"}, {"continue", 1}});
              }),
              kLongestRefusedWrite);
    // Flush returns although nothing could be written, and the values stay waiting.
    store->Flush();
    EXPECT_EQ(store->GetInt("best"), 250);
    EXPECT_EQ(store->GetString("continuedata"), "1-9-+4+++");
    EXPECT_TRUE(store->HasKey("continue"));
    EXPECT_EQ(store->GetInt("continue"), 1);
    EXPECT_EQ(store->GetString("best", "fb"), "fb") << "a kept value keeps its type";
    // Four values were written to three keys: the batch replaced the waiting text of
    // "continuedata", so best, continuedata and continue remain.
    EXPECT_EQ(store->waitingWrites(), 3u);
    ASSERT_EQ(warnings.size(), 1u) << "one line, not one per write";
    EXPECT_NE(warnings[0].find(file.str()), std::string::npos) << warnings[0];
    End();
    // The fault has ended, yet the file still holds 10: the end alone writes nothing, it takes
    // another write.
    EXPECT_EQ(OnDisk("best"), "10");
    EXPECT_EQ(OnDisk("continue"), std::nullopt);

    // An unrelated key, to show that the next write takes all the waiting ones along.
    store->SetInt("sound", 0);
    store->Flush();
    EXPECT_EQ(store->waitingWrites(), 0u);
    EXPECT_EQ(OnDisk("best"), "250");
    EXPECT_EQ(OnDisk("continuedata"), "1-9-+4+++");
    EXPECT_EQ(OnDisk("continue"), "1");
    EXPECT_EQ(OnDisk("sound"), "0");
    EXPECT_EQ(warnings.size(), 1u);
}

// Closing the game is the last chance for values the file refused during play.
TEST_P(RefusedWriteTest, ClosingMakesOneLastAttempt) {
    auto store = Open();
    Begin();
    store->SetInt("best", 77);
    store->Flush();
    // The fault ends before the store closes, so the final attempt in its destructor can succeed.
    End();
    EXPECT_EQ(OnDisk("best"), std::nullopt);
    store.reset();
    EXPECT_EQ(OnDisk("best"), "77");
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedWriteTest,
                         ::testing::Values(WriteFault::Locked, WriteFault::DiskFull),
                         [](const auto& info) {
                             return info.param == WriteFault::Locked ? "Locked" : "DiskFull";
                         });

// Here the fault is on before the store opens and stays on to the end, so no Begin and End are
// needed.
class ReadOnlyStoreTest : public SqliteStoreFaultTest,
                          public ::testing::WithParamInterface<store_test::FaultVfs::Fault> {};

TEST_P(ReadOnlyStoreTest, StartsWithOneWarningReadsTheFileAndKeepsWrites) {
    {
        // Fills the file and closes it while writing still works, so there is something to read
        // later.
        platform::SqliteStore seed(file.str());
        seed.SetInt("best", 40);
        seed.SetString("continuedata", "saved");
    }
    faults.Set(GetParam());
    std::unique_ptr<platform::SqliteStore> store;
    // Unlike a path that cannot be opened at all, a file that can only be read must not make the
    // constructor throw.
    ASSERT_NO_THROW(store = Open());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.str()), std::string::npos) << warnings[0];
    EXPECT_EQ(store->GetInt("best"), 40);
    EXPECT_EQ(store->GetString("continuedata"), "saved");
    EXPECT_FALSE(store->HasKey("sound"));

    EXPECT_NO_THROW(store->SetInt("best", 55));
    // An empty text and a 0 are real values, so they must be kept and not be taken for missing
    // ones.
    EXPECT_NO_THROW(store->SetMany({{"continuedata", ""}, {"sound", 0}}));
    EXPECT_EQ(store->GetInt("best"), 55);
    EXPECT_EQ(store->GetString("continuedata", "fb"), "");
    EXPECT_TRUE(store->HasKey("sound"));
    EXPECT_EQ(warnings.size(), 1u) << "the start already said it";
    // Closed with the fault still on: the values kept in memory are lost and the file keeps 40.
    store.reset();
    EXPECT_EQ(OnDisk("best"), "40") << "the file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Faults, ReadOnlyStoreTest,
                         ::testing::Values(store_test::FaultVfs::Fault::ReadOnlyFile,
                                           store_test::FaultVfs::Fault::ReadOnlyFolder),
                         [](const auto& info) {
                             return info.param == store_test::FaultVfs::Fault::ReadOnlyFile
                                        ? "File"
                                        : "Folder";
                         });

// The saved game and its flag: the file holds both new values or both old ones.
TEST_F(SqliteStoreFaultTest, BatchIsAllOrNothing) {
    auto store = Open();
    // Both rows must exist first, because the trigger below fires only on an UPDATE and not on a
    // new row.
    store->SetString("continuedata", "old");
    store->SetInt("continue", 0);
    store->Flush();
    Other other(file.str());
    // The flag is refused after the text was written in the same transaction.
    other.Exec(
        "CREATE TRIGGER refuse_flag BEFORE UPDATE ON settings WHEN NEW.key = 'continue' "
        "BEGIN SELECT RAISE(ABORT, 'flag refused'); END");
    EXPECT_NO_THROW(store->SetMany({{"continuedata", "new"}, {"continue", 1}}));
    store->Flush();
    // ABORT undoes only the refused statement, so finding the old text shows that the store rolled
    // back the whole transaction.
    EXPECT_EQ(OnDisk("continuedata"), "old");
    EXPECT_EQ(OnDisk("continue"), "0");
    EXPECT_EQ(store->GetString("continuedata"), "new");
    EXPECT_EQ(store->GetInt("continue"), 1);
    EXPECT_EQ(warnings.size(), 1u);

    other.Exec("DROP TRIGGER refuse_flag");
    // Any later write carries the refused batch with it, now that the trigger is gone.
    store->SetInt("best", 3);
    store->Flush();
    EXPECT_EQ(OnDisk("continuedata"), "new");
    EXPECT_EQ(OnDisk("continue"), "1");
}

}  // namespace
