// The rules stand alone: a server links them without the engine, SDL or SQLite, so their files
// include only the standard library and each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// __FILE__ may be relative, depending on how the compiler was called. A relative path is joined to
// TESSEL_BUILD_DIR, so the folder is found whatever directory the test runs in.
std::filesystem::path RulesFolder() {
    const std::filesystem::path here(__FILE__);
    const std::filesystem::path tests =
        here.is_absolute() ? here.parent_path() : (TESSEL_BUILD_DIR / here).parent_path();
    return (tests / ".." / "src" / "game" / "rules").lexically_normal();
}

// Takes what follows #include, delimiters included. In angle brackets a dot or slash fails the
// name: <vector> passes, <math.h> and <gtest/gtest.h> do not. A quoted path must start with
// game/rules/.
bool StandardOrRules(const std::string& target) {
    if (target.size() > 2 && target.front() == '<' && target.back() == '>') {
        const std::string name = target.substr(1, target.size() - 2);
        return name.find('.') == std::string::npos && name.find('/') == std::string::npos;
    }
    return target.rfind("\"game/rules/", 0) == 0;
}

TEST(RulesLayerTest, TheRulesIncludeOnlyTheStandardLibraryAndEachOther) {
    const std::filesystem::path folder = RulesFolder();
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path());
        ++files;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("#include", 0) != 0) {
                continue;
            }
            // Index 8 is just past "#include".
            const std::string target = line.substr(line.find_first_not_of(' ', 8));
            EXPECT_TRUE(StandardOrRules(target)) << entry.path().filename() << ": " << line;
        }
    }
    // Without this count an empty folder would pass with nothing checked.
    EXPECT_GT(files, 0);
}

}  // namespace
