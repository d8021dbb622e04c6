// The leaderboard server's pieces that need no Redis: names, boards and days, ranks, the
// site's paths, secrets and the command line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <variant>

#include "server/BoardKey.h"
#include "server/ChallengeLevels.h"
#include "server/Leaderboard.h"
#include "server/PlayerName.h"
#include "server/Secrets.h"
#include "server/ServerOptions.h"
#include "server/StaticSite.h"

namespace {

using namespace tessel::server;
namespace fs = std::filesystem;
using std::chrono::sys_days;

// Blanks at the ends are dropped before the length is judged: the padded sixteen-digit case has 20
// characters and passes, while 17 characters without padding are refused. Blanks inside a name
// stay.
TEST(PlayerNameTest, TrimsThenKeepsOnlyTheAllowedCharacters) {
    struct Case {
        const char* raw;
        const char* kept;  // nullptr: refused
    };
    const Case cases[] = {
        {"Ada", "Ada"},
        {"  Ada Lovelace \t", "Ada Lovelace"},
        {"a_b-c 9", "a_b-c 9"},
        {"x", "x"},
        {"1234567890123456", "1234567890123456"},
        {"  1234567890123456  ", "1234567890123456"},
        {"12345678901234567", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"Zoë", nullptr},
        {"a;DROP", nullptr},
        {"a\nb", nullptr},
        {"<b>", nullptr},
        {"a.b", nullptr},
    };
    for (const auto& c : cases) {
        const auto name = CleanPlayerName(c.raw);
        if (c.kept) {
            // Fatal, because the next line dereferences the result.
            ASSERT_TRUE(name) << c.raw;
            EXPECT_EQ(*name, c.kept);
        } else {
            EXPECT_FALSE(name) << c.raw;
        }
    }
    // The explicit length carries the zero byte and the two letters after it into the string.
    // Built from a plain literal it would end at "ab" and test nothing but an ordinary short name.
    EXPECT_FALSE(CleanPlayerName(std::string("ab\0cd", 5)));
}

// A path gives a board only when its kind is known and its second part is a real calendar day or a
// level in range. RedisKey then joins the kind and the number with a colon.
TEST(BoardKeyTest, PathsNameRealDaysAndLevelsOnly) {
    EXPECT_EQ(ParseBoardPath("daily", "20261226"), (BoardKey{BoardKey::Kind::Daily, 20261226}));
    EXPECT_EQ(ParseBoardPath("daily", "20240229"), (BoardKey{BoardKey::Kind::Daily, 20240229}));
    EXPECT_EQ(ParseBoardPath("challenge", "7"), (BoardKey{BoardKey::Kind::Challenge, 7}));
    // In order: 29 February in a common year, month 13, day 0, seven digits, nine digits, dashes,
    // a sign that makes up the eighth character, a day before 1970, and nothing at all.
    for (const auto* day : {"20230229", "20261332", "20261200", "2026122", "020261226",
                            "2026-12-26", "+2026122", "19691231", ""})
        EXPECT_FALSE(ParseBoardPath("daily", day)) << day;
    // Levels start at 1 and have an upper bound, so a plain run of digits such as 9999999 is still
    // refused.
    for (const auto* level : {"0", "-1", "x", "1e3", "", "9999999"})
        EXPECT_FALSE(ParseBoardPath("challenge", level)) << level;
    EXPECT_FALSE(ParseBoardPath("normal", "1"));
    EXPECT_EQ((BoardKey{BoardKey::Kind::Daily, 20261226}).RedisKey(), "daily:20261226");
    EXPECT_EQ((BoardKey{BoardKey::Kind::Challenge, 12}).RedisKey(), "challenge:12");
}

TEST(BoardKeyTest, OnlyTodayAndYesterdayInUtcAreOpen) {
    using namespace std::chrono;
    // Just after midnight UTC on the first of March of a leap year.
    const auto now = sys_days{year{2024} / March / 1} + minutes{5};
    EXPECT_EQ(UtcDay(now), 20240301);
    // Days are numbers of the form yyyymmdd, so the day before needs the calendar: subtracting 1
    // from 20240301 would give 20240300, which is no day.
    EXPECT_EQ(DayBefore(20240301), 20240229);
    EXPECT_EQ(DayBefore(20270101), 20261231);
    EXPECT_TRUE(DayIsOpen(20240301, now));
    EXPECT_TRUE(DayIsOpen(20240229, now));
    EXPECT_FALSE(DayIsOpen(20240228, now));
    // Tomorrow is closed as well, so a run cannot be entered ahead of the server's own UTC day.
    EXPECT_FALSE(DayIsOpen(20240302, now));
    // The last second of the day still has that day and the one before.
    const auto late = sys_days{year{2024} / March / 1} + hours{23} + minutes{59} + seconds{59};
    // One second decides it: at 23:59:59 on 1 March yesterday is 29 February, and one second later
    // today is 2 March, yesterday is 1 March and 29 February has closed.
    EXPECT_TRUE(DayIsOpen(20240229, late));
    EXPECT_FALSE(DayIsOpen(20240229, late + seconds{1}));
}

// The result is 100 * rank / total rounded up. Rank 3 of 200 is 1.5 and gives 2, rank 1 of 1000 is
// 0.1 and gives 1, and an exact 50 of 100 stays 50. Rounding up is also what keeps the best rank
// from showing 0.
TEST(LeaderboardTest, TopPercentRoundsUpIntoOneToHundred) {
    EXPECT_EQ(TopPercent(12, 340), 4);  // 3.5 % of the board is the top 4 %
    EXPECT_EQ(TopPercent(1, 1000), 1);
    EXPECT_EQ(TopPercent(1, 1), 100);
    EXPECT_EQ(TopPercent(50, 100), 50);
    EXPECT_EQ(TopPercent(51, 100), 51);
    EXPECT_EQ(TopPercent(1, 200), 1);
    EXPECT_EQ(TopPercent(3, 200), 2);
    EXPECT_EQ(TopPercent(200, 200), 100);
}

// Lays out a small site folder with a file beside it that must not be served, and a symbolic link
// inside the site that leads to that file. The tests then ask for paths both inside and outside
// the folder.
class StaticSiteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The object's address in the name sets this folder apart from that of another fixture
        // alive in the same process.
        base_ =
            fs::temp_directory_path() /
            ("tessel-site-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::remove_all(base_);
        fs::create_directories(base_ / "site" / "sub");
        Write(base_ / "site" / "index.html", "<html>");
        Write(base_ / "site" / "tessel.wasm", "wasm");
        Write(base_ / "site" / "sub" / "a.js", "js");
        Write(base_ / "secret.txt", "outside");
        fs::create_symlink(base_ / "secret.txt", base_ / "site" / "link.txt");
    }
    void TearDown() override { fs::remove_all(base_); }
    static void Write(const fs::path& path, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next line runs. Opening it also empties an existing file, which the scene file test
        // relies on when it writes the same path three times.
        std::ofstream(path) << text;
    }

    fs::path base_;
};

TEST_F(StaticSiteTest, ServesFilesInsideWithTheirTypes) {
    StaticSite site(base_ / "site");
    ASSERT_TRUE(site.Enabled());
    const auto index = site.Find("/");
    // Fatal, since the checks below read through the result.
    ASSERT_TRUE(index);
    EXPECT_EQ(index->path.filename(), "index.html");
    EXPECT_EQ(index->contentType, "text/html; charset=utf-8");
    EXPECT_EQ(index->cacheControl, "no-cache");
    EXPECT_FALSE(index->etag.empty());
    EXPECT_EQ(site.Find("/tessel.wasm")->contentType, "application/wasm");
    EXPECT_EQ(site.Find("/sub/a.js")->contentType, "text/javascript; charset=utf-8");
    // The type is taken from the name alone; neither of these files exists. An extension that is
    // not known falls back to plain bytes.
    EXPECT_EQ(StaticSite::ContentType("x.webmanifest"), "application/manifest+json");
    EXPECT_EQ(StaticSite::ContentType("x.unknown"), "application/octet-stream");
}

TEST_F(StaticSiteTest, RefusesEveryWayOut) {
    StaticSite site(base_ / "site");
    // Dot segments are refused even where the path would end up inside the site again, as with
    // "/sub/.." and "/./index.html". The link has a harmless name but leads outside, "/sub" is a
    // folder and not a file, and "index.html" lacks the leading slash.
    for (const auto* path :
         {"/../secret.txt", "/sub/../../secret.txt", "/sub/..", "/./index.html", "/link.txt",
          "/..\\secret.txt", "/sub", "/missing.js", "index.html", "", "//etc/passwd"})
        EXPECT_FALSE(site.Find(path)) << path;
    // The 16 characters are the 11 of "/index.html", a zero byte and the 4 of ".png". Cut at the
    // zero byte, the path would name a file that does exist.
    EXPECT_FALSE(site.Find(std::string("/index.html\0.png", 16)));
    EXPECT_FALSE(StaticSite("").Enabled());
    EXPECT_FALSE(StaticSite(base_ / "nowhere").Enabled());
}

// The number of levels is the length of the challengeTargets array, here 3. A missing array, text
// that is not JSON and a missing folder all give no value. As the file is rewritten between calls,
// the function has to read it anew.
TEST_F(StaticSiteTest, ChallengeLevelsComeFromTheSceneFile) {
    fs::create_directories(base_ / "assets" / "scenes");
    Write(base_ / "assets" / "scenes" / "main.json",
          R"({"modes": {"challengeTargets": [1, 2, 3]}})");
    EXPECT_EQ(ChallengeLevels(base_ / "assets"), 3);
    Write(base_ / "assets" / "scenes" / "main.json", R"({"modes": {}})");
    EXPECT_FALSE(ChallengeLevels(base_ / "assets"));
    Write(base_ / "assets" / "scenes" / "main.json", "{not json");
    EXPECT_FALSE(ChallengeLevels(base_ / "assets"));
    EXPECT_FALSE(ChallengeLevels(base_ / "nowhere"));
    // The game's own assets must hold more than one level. If they cannot be read, value_or turns
    // the missing value into 0 and the check fails.
    EXPECT_GT(ChallengeLevels(TESSEL_ASSET_DIR).value_or(0), 1);
}

TEST(SecretsTest, Sha256AndRandomHex) {
    // The standard's own test vectors.
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        // 16 random bytes are written as 32 hex digits. With 128 random bits, a repeat among 100
        // tokens would point to a broken source and not to chance.
        const auto token = RandomHex(16);
        ASSERT_TRUE(token);
        EXPECT_EQ(token->size(), 32u);
        EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(*token);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_TRUE(SameSecret("abc", "abc"));
    EXPECT_FALSE(SameSecret("abc", "abd"));
    // An equal beginning is not enough: a longer string that starts with the secret must fail too.
    EXPECT_FALSE(SameSecret("abc", "abcd"));
}

// The parser returns a variant: the options when all arguments are good, otherwise a message as a
// string. Each case here first checks which of the two it holds, except the empty argument list,
// where std::get would throw on a message.
TEST(ServerOptionsTest, ReadsEveryOptionAndNamesTheWrongOne) {
    const auto parsed =
        ParseServerOptions({"--listen", "127.0.0.1:9001", "--redis", "localhost:7000", "--site",
                            "/tmp/site", "--max-body", "1024"});
    ASSERT_TRUE(std::holds_alternative<ServerOptions>(parsed));
    const auto& options = std::get<ServerOptions>(parsed);
    EXPECT_EQ(options.host, "127.0.0.1");
    EXPECT_EQ(options.port, 9001);
    EXPECT_EQ(options.redis.host, "localhost");
    EXPECT_EQ(options.redis.port, 7000);
    EXPECT_EQ(options.site, "/tmp/site");
    EXPECT_EQ(options.maxBody, 1024u);
    EXPECT_EQ(std::get<ServerOptions>(ParseServerOptions({})).maxBody, 65536u);

    // The cases are an address without a host part, a port above 65535, an empty host, a negative
    // size, an option without its value, and an unknown option.
    const std::pair<std::vector<std::string>, const char*> wrong[] = {
        {{"--listen", "8080"}, "--listen"}, {{"--listen", "host:99999"}, "--listen"},
        {{"--redis", ":6379"}, "--redis"},  {{"--max-body", "-5"}, "--max-body"},
        {{"--max-body"}, "--max-body"},     {{"--bogus", "1"}, "--bogus"},
    };
    for (const auto& [args, named] : wrong) {
        const auto result = ParseServerOptions(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << named;
        // Only the option's name has to appear in the message, so its wording can change freely.
        EXPECT_NE(std::get<std::string>(result).find(named), std::string::npos);
    }
}

}  // namespace
