// The game's folders stand in one order, bottom first; a folder may include its own headers and
// those of folders below it, never one above. The rules include the standard library only.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the game's sources as text and reports each include that points up the folder order. A
// folder's place in this array is its rank, so "rules" is 0 and "scenes" is 5. WrongWayIncludes
// ranks the including and the included folder and compares them. One test runs it on the real
// tree, and the other on a small tree written to disk, to show that the scan catches what it
// should.
constexpr std::array<const char*, 6> kOrder{"rules", "fx", "board", "tray", "flow", "scenes"};

// Gives -1 for a name not in the order, so callers have to test for that before comparing ranks:
// -1 would pass as lower than all of them.
int Rank(const std::string& folder) {
    const auto it = std::find(kOrder.begin(), kOrder.end(), folder);
    return it == kOrder.end() ? -1 : static_cast<int>(it - kOrder.begin());
}

// Every include of a source under `game` that breaks the order, as "file: line".
std::vector<std::string> WrongWayIncludes(const fs::path& game) {
    static const std::regex quoted(R"(^\s*#\s*include\s*\"([^\"]+)\")");
    static const std::regex angled(R"(^\s*#\s*include\s*<([^>]+)>)");
    std::vector<std::string> wrong;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp"))
            continue;
        // The first part of the path under `game`. A file lying directly there yields its own
        // name, which has no rank, so it is reported as outside the order.
        const std::string folder = fs::relative(file, game).begin()->string();
        const int from = Rank(folder);
        const std::string name = fs::relative(file, game).generic_string();
        if (from < 0) {
            wrong.push_back(name + ": a folder outside the order");
            continue;
        }
        std::ifstream in(file);
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, quoted)) {
                const std::string target = m[1];
                const bool inGame = target.rfind("game/", 0) == 0;
                // Takes the part after "game/", which is 5 characters long: in "game/fx/Burst.h"
                // the next slash is at 7, so 7 - 5 = 2 characters give "fx". With no further slash
                // the rest of the path is taken, which has no rank and fails.
                const std::string to =
                    inGame ? target.substr(5, target.find('/', 5) - 5) : std::string();
                // Rules may include only "game/rules/". Other folders may include game folders of
                // their own rank or lower, and any other quoted path without "..", since a
                // relative path would hide which folder it reaches.
                const bool ok = folder == "rules" ? to == "rules"
                                : inGame          ? Rank(to) >= 0 && Rank(to) <= from
                                                  : target.find("..") == std::string::npos;
                if (!ok)
                    wrong.push_back(name + ": " + line);
            } else if (folder == "rules" && std::regex_search(line, m, angled)) {
                // The standard library has no folders and no file name with a dot.
                const std::string target = m[1];
                if (target.find('/') != std::string::npos || target.find('.') != std::string::npos)
                    wrong.push_back(name + ": " + line);
            }
        }
    }
    // Directory iteration has no set order; sorting makes the result the same on each run and
    // comparable with a fixed list.
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

TEST(IncludeOrderTest, TheGameIncludesOnlyDownwards) {
    const fs::path game = fs::path(TESSEL_SOURCE_DIR) / "src" / "game";
    // Stops a wrong source path here, with the path in the message, before the scan.
    ASSERT_TRUE(fs::is_directory(game / "board")) << game;
    const std::vector<std::string> wrong = WrongWayIncludes(game);
    std::string list;
    for (const std::string& w : wrong)
        list += w + "\n";
    EXPECT_TRUE(wrong.empty()) << list;
}

// The scan itself: a small tree with each kind of include, right and wrong.
TEST(IncludeOrderTest, TheScanFindsEveryIncludeOfAHigherFolder) {
    // The process id keeps test runs going on at the same time out of each other's tree.
    const fs::path root =
        fs::temp_directory_path() / ("tessel-include-order-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const auto write = [&](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the scan reads it.
        std::ofstream(root / file) << text;
    };
    write("rules/Board.h", "#include <vector>\n#include \"game/rules/Piece.h\"\n");
    write("rules/Game.cpp", "#include \"engine/Random.h\"\n#include <SDL2/SDL.h>\n");
    write("fx/Burst.cpp", "#include \"engine/Node.h\"\n#include \"game/tray/Slot.h\"\n");
    write("board/Grid.cpp",
          "#include \"game/fx/Burst.h\"\n#include \"game/rules/Board.h\"\n"
          "  #  include \"game/flow/Score.h\"\n");
    write("tray/Slot.h", "#include \"../flow/Score.h\"\n#include \"game/board/Grid.h\"\n");
    write("flow/Score.cpp", "#include \"game/tray/Slot.h\"\n#include \"game/scenes/Load.h\"\n");
    write("scenes/Load.cpp", "#include \"game/flow/Score.h\"\n#include \"game/rules/Board.h\"\n");
    write("extra/Thing.cpp", "\n");
    // An upward include in a file that is neither .h nor .cpp, which must not be reported.
    write("board/notes.txt", "#include \"game/scenes/Load.h\"\n");

    // In sorted order, with lines exactly as written: the two leading spaces of the Grid.cpp
    // include follow the separator's own space.
    const std::vector<std::string> expected{
        "board/Grid.cpp:   #  include \"game/flow/Score.h\"",
        "extra/Thing.cpp: a folder outside the order",
        "flow/Score.cpp: #include \"game/scenes/Load.h\"",
        "fx/Burst.cpp: #include \"game/tray/Slot.h\"",
        "rules/Game.cpp: #include \"engine/Random.h\"",
        "rules/Game.cpp: #include <SDL2/SDL.h>",
        "tray/Slot.h: #include \"../flow/Score.h\"",
    };
    EXPECT_EQ(WrongWayIncludes(root), expected);
    fs::remove_all(root);
}

}  // namespace
