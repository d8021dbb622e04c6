// The tutorial as `state` reports it: a client that reads only the step and the cells it names
// plays the tutorial through; every other time the step is 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "GameDriver.h"

namespace {

using nlohmann::json;
using testing_support::Cell;
using testing_support::GameDriver;

// A set drops order and repeats, so two lists are equal when they name the same cells.
std::set<std::pair<int, int>> Cells(const json& list) {
    std::set<std::pair<int, int>> out;
    for (const json& c : list)
        out.insert({c[0].get<int>(), c[1].get<int>()});
    return out;
}

// The main block's cell that lays the piece's blocks exactly on `want`.
std::optional<Cell> MainCellFor(const json& blocks, const std::set<std::pair<int, int>>& want) {
    // Tries each block on each wanted cell: the main block is then the cell minus that block's
    // offset, and the piece fits if all its blocks cover exactly `want`. For offsets [0,0],
    // [-1,0], [-2,0] and cells (3,2), (4,2), (5,2), the third block on (3,2) puts the main block
    // on (5,2), which matches.
    for (const auto& [r, c] : want)
        for (const json& b : blocks) {
            const int mr = r - b[0].get<int>(), mc = c - b[1].get<int>();
            std::set<std::pair<int, int>> laid;
            for (const json& d : blocks)
                laid.insert({mr + d[0].get<int>(), mc + d[1].get<int>()});
            if (laid == want)
                return Cell{mr, mc};
        }
    // Reached when no position fits, and also when either list is empty.
    return std::nullopt;
}

TEST(TutorialState, NamesEachStepAndTheCellsItsPieceMustCover) {
    GameDriver g;
    json s = g.Boot();
    // A store with nothing in it starts the tutorial.
    ASSERT_EQ(s["typePlay"], "Tutorial");
    const json expected[] = {json::parse("[[3,2],[3,3],[3,4]]"), json::parse("[[3,2],[4,2],[5,2]]"),
                             json::parse("[[3,3],[3,4],[4,3],[4,4]]")};
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        s = g.State();
        ASSERT_EQ(s["tutorial"]["step"], step);
        EXPECT_EQ(Cells(s["tutorial"]["cells"]), Cells(expected[step - 1]));
        // The named cells are the free ones that the piece fits exactly.
        for (const auto& [r, c] : Cells(s["tutorial"]["cells"]))
            EXPECT_EQ(s["board"]["cells"][r][c], -1) << r << "," << c;
        // The tutorial offers its piece in the middle slot, index 1.
        const std::optional<Cell> main =
            MainCellFor(s["tray"][1]["blocks"], Cells(s["tutorial"]["cells"]));
        // Has to stop the test, because the next line dereferences `main`.
        ASSERT_TRUE(main.has_value()) << s["tray"][1]["blocks"];
        g.Drop(1, *main);
        s = g.State();
        const json& board = s["board"]["cells"];
        // Every cell must be empty, so the pattern and the dropped piece both have to be gone.
        EXPECT_TRUE(std::all_of(board.begin(), board.end(), [](const json& row) {
            return std::all_of(row.begin(), row.end(), [](const json& c) { return c == -1; });
        })) << "the drop was taken and cleared the whole pattern";
        // Lets the next step open, about 1.7 s; after the last one 2 s pass so that the normal
        // deal is in place.
        g.Step(step < 3 ? 100 : 120);
        s = g.State();
    }
    EXPECT_EQ(s["tutorial"]["step"], 0) << "the square is down: the tutorial is over";
    EXPECT_EQ(s["tutorial"]["cells"], json::array());
    EXPECT_TRUE(std::all_of(s["tray"].begin(), s["tray"].end(), [](const json& t) {
        return !t["blocks"].empty();
    })) << "a normal deal";
}

TEST(TutorialState, IsZeroInANormalGame) {
    GameDriver g;
    // Stored before Boot, which chooses between tutorial and normal game.
    g.session().store().SetInt("timeplay", 1);
    const json s = g.Boot();
    ASSERT_EQ(s["typePlay"], "Normal");
    // Compares the whole object, so an extra key would fail too.
    EXPECT_EQ(s["tutorial"], json::parse(R"({"step":0,"cells":[]})"));
}

}  // namespace
