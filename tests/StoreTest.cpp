#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

// A file name of its own for every test, removed with its journal files afterwards.
class TempPath {
  public:
    explicit TempPath(const std::string& stem)
        : path_(fs::temp_directory_path() /
                ("tessel_store_" + std::to_string(::getpid()) + "_" + stem)) {
        Remove();
    }
    ~TempPath() { Remove(); }
    TempPath(const TempPath&) = delete;
    TempPath& operator=(const TempPath&) = delete;
    std::string str() const { return path_.string(); }

  private:
    void Remove() const {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            fs::remove_all(path_.string() + suffix, ec);
        }
    }
    fs::path path_;
};

std::string CurrentTestStem() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& ch : name) {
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
using Step = std::variant<SetInt, SetString, ExpectHas, ExpectInt, ExpectString>;

struct Behaviour {
    const char* name;
    std::vector<Step> steps;
};

const std::vector<Behaviour>& Behaviours() {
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
        {"EmptyAndUnicodeKeys",
         {SetInt{"", 4}, SetString{"ключ ✓", "значение"}, ExpectInt{"", 0, 4},
          ExpectString{"ключ ✓", "", "значение"}}},
    };
    return table;
}

void Play(engine::KeyValueStore& store, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        std::visit(
            [&store](const auto& step) {
                using T = std::decay_t<decltype(step)>;
                if constexpr (std::is_same_v<T, SetInt>) {
                    store.SetInt(step.key, step.value);
                } else if constexpr (std::is_same_v<T, SetString>) {
                    store.SetString(step.key, step.value);
                } else if constexpr (std::is_same_v<T, ExpectHas>) {
                    EXPECT_EQ(store.HasKey(step.key), step.has) << step.key;
                } else if constexpr (std::is_same_v<T, ExpectInt>) {
                    EXPECT_EQ(store.GetInt(step.key, step.fallback), step.expected) << step.key;
                } else {
                    EXPECT_EQ(store.GetString(step.key, step.fallback), step.expected) << step.key;
                }
            },
            steps[i]);
    }
}

enum class Kind { Memory, Sqlite };

class StoreBehaviourTest : public ::testing::TestWithParam<std::tuple<Kind, std::size_t>> {};

TEST_P(StoreBehaviourTest, MatchesTable) {
    const auto [kind, index] = GetParam();
    const Behaviour& behaviour = Behaviours()[index];
    TempPath file(CurrentTestStem());
    std::unique_ptr<engine::KeyValueStore> store;
    if (kind == Kind::Memory) {
        store = std::make_unique<platform::MemoryStore>();
    } else {
        store = std::make_unique<platform::SqliteStore>(file.str());
    }
    Play(*store, behaviour.steps);
}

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
        platform::SqliteStore store(file.str());
        store.SetInt("best", 1234);
        store.SetString("continuedata", "O0;1;2\n9,9,3");
        store.SetInt("continue", 1);
        store.SetString("continue", "now text");
    }
    platform::SqliteStore reopened(file.str());
    EXPECT_EQ(reopened.GetInt("best"), 1234);
    EXPECT_EQ(reopened.GetString("continuedata"), "O0;1;2\n9,9,3");
    EXPECT_EQ(reopened.GetInt("continue", -1), -1);
    EXPECT_EQ(reopened.GetString("continue"), "now text");
    EXPECT_FALSE(reopened.HasKey("sound"));
}

// A setter commits before it returns: a second connection sees the value while the first is open.
TEST(SqliteStoreTest, WriteIsCommittedWhenSetterReturns) {
    TempPath file("commit.db");
    platform::SqliteStore writer(file.str());
    platform::SqliteStore reader(file.str());
    writer.SetInt("continue", 1);
    writer.SetString("continuedata", "saved");
    EXPECT_EQ(reader.GetInt("continue"), 1);
    EXPECT_EQ(reader.GetString("continuedata"), "saved");
}

TEST(SqliteStoreTest, UnopenablePathFailsNamingThePath) {
    // A path under a regular file cannot be created, whoever runs the test.
    TempPath blocker("blocker");
    std::ofstream(blocker.str()) << "x";
    const std::string path = blocker.str() + "/settings.db";
    try {
        platform::SqliteStore store(path);
        FAIL() << "opened " << path;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(SqliteStoreTest, FileThatIsNotADatabaseFailsNamingThePath) {
    TempPath file("garbage.db");
    std::ofstream(file.str(), std::ios::binary) << std::string(4096, 'Z');
    try {
        platform::SqliteStore store(file.str());
        FAIL() << "opened a file that is no database";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.str()), std::string::npos) << e.what();
    }
}

// Values the game never writes (edited by hand, another program) read as the fallback.
TEST(SqliteStoreTest, ForeignValuesReadAsFallback) {
    TempPath file("foreign.db");
    { platform::SqliteStore create(file.str()); }
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.str().c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(db.get(),
                           "INSERT INTO settings (key, value) VALUES ('huge', 1099511627776), "
                           "('real', 2.5), ('blob', x'00ff')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    db.reset();
    platform::SqliteStore store(file.str());
    struct Case {
        const char* key;
    };
    for (const Case c : {Case{"huge"}, Case{"real"}, Case{"blob"}}) {
        EXPECT_TRUE(store.HasKey(c.key)) << c.key;
        EXPECT_EQ(store.GetInt(c.key, -9), -9) << c.key;
        EXPECT_EQ(store.GetString(c.key, "fb"), "fb") << c.key;
    }
}

}  // namespace
