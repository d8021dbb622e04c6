#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

#if defined(TESSEL_BUILD_DIR) && defined(TESSEL_CMAKE)

std::vector<unsigned char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Text(const fs::path& file) {
    const std::vector<unsigned char> b = Bytes(file);
    return {b.begin(), b.end()};
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        std::array<char, 4096> buf{};
        for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) {
            out.append(buf.data(), n);
        }
        pclose(p);
    }
    return out;
}

std::uint32_t BigEndian(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]};
}

// The game installed as the package installs it (the same tree CPack packs under /usr).
class InstallLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // One tree per test process: the tests run side by side.
        prefix = fs::path(::testing::TempDir()) / ("tessel_install_" + std::to_string(getpid()));
        fs::remove_all(prefix);
        const std::string cmd = std::string(TESSEL_CMAKE) +
                                " --install " TESSEL_BUILD_DIR " --prefix " + prefix.string() +
                                " > /dev/null";
        installed = std::system(cmd.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(prefix); }
    void SetUp() override { ASSERT_TRUE(installed); }

    static inline fs::path prefix;
    static inline bool installed = false;
};

// Debian keeps games in games/; the game still finds its data as ../share/tessel from there.
TEST_F(InstallLayoutTest, TheGameSitsInGamesWithItsDataBesideIt) {
    EXPECT_TRUE(fs::exists(prefix / "games" / "tessel"));
    EXPECT_FALSE(fs::exists(prefix / "bin" / "tessel"));
    EXPECT_TRUE(fs::exists(prefix / "games" / ".." / "share" / "tessel" / "scenes" / "main.json"));
}

// Every hicolor size a desktop asks for, each a PNG of exactly that size.
TEST_F(InstallLayoutTest, IconsAtEveryDesktopSize) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const std::vector<unsigned char> png =
            Bytes(prefix / "share" / "icons" / "hicolor" / dir / "apps" / "tessel.png");
        ASSERT_GE(png.size(), 24u);
        EXPECT_EQ(png[1], 'P');
        EXPECT_EQ(BigEndian(png, 16), static_cast<std::uint32_t>(size));
        EXPECT_EQ(BigEndian(png, 20), static_cast<std::uint32_t>(size));
    }
}

// What Debian's checker and a software centre look for: the copyright, a changelog gzipped
// without a name or time in it, a manual page, and metadata naming the menu entry it lists.
TEST_F(InstallLayoutTest, CopyrightChangelogManualAndMetadata) {
    const fs::path doc = prefix / "share" / "doc" / "tessel";
    EXPECT_NE(Text(doc / "copyright").find("Upstream-Name: Tessel"), std::string::npos);

    const std::vector<unsigned char> gz = Bytes(doc / "changelog.gz");
    ASSERT_GE(gz.size(), 10u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    EXPECT_EQ(gz[3] & 0x08, 0) << "no file name in the header";
    EXPECT_EQ(BigEndian(gz, 4), 0u) << "no time in the header";
    const std::string changelog = Output("gzip -dc '" + (doc / "changelog.gz").string() + "'");
    EXPECT_EQ(changelog.rfind("tessel (", 0), 0u) << changelog;
    EXPECT_EQ(changelog.find("localhost"), std::string::npos) << "a maintainer mail can reach";
    EXPECT_EQ(changelog.find('@' + std::string("TESSEL")), std::string::npos);

    EXPECT_TRUE(fs::exists(prefix / "share" / "man" / "man6" / "tessel.6.gz"));

    const std::string metainfo =
        Text(prefix / "share" / "metainfo" / "com.tessel.game.metainfo.xml");
    const std::string tag = "<launchable type=\"desktop-id\">";
    const std::size_t at = metainfo.find(tag);
    ASSERT_NE(at, std::string::npos);
    const std::string id =
        metainfo.substr(at + tag.size(), metainfo.find('<', at + tag.size()) - at - tag.size());
    EXPECT_TRUE(fs::exists(prefix / "share" / "applications" / id)) << id;
    EXPECT_EQ(metainfo.find('@' + std::string("TESSEL")), std::string::npos);
}

#endif

}  // namespace
