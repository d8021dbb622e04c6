// The hint: one lit piece left that fits in exactly one place.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"

namespace game_test {
namespace {

using State = NextViewer::State;

// Checks when CheckHelp marks cells on the board and how those markers come and go as a piece is
// picked up and returned. Each test leaves only a few cells free, puts pieces in slots, calls
// CheckHelp and reads the active markers back through HintCells as (row, column) pairs. The pairs
// are sorted, so a test need not know the order of the markers in the list.
class HintTest : public TrayFixture {
  protected:
    std::vector<Cell> HintCells() const {
        std::vector<Cell> cells;
        for (const engine::Node* m : help->listBlockActive) {
            EXPECT_TRUE(m->activeSelf());
            const engine::Vec2 p = PosOf(*m);
            cells.emplace_back(static_cast<int>(p.y), static_cast<int>(p.x));
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }
};

TEST_F(HintTest, ShownOnlyForOneLitSlotThatFitsOnce) {
    // The only room for a 2x2 is rows 5-6, columns 2-3; a lone cell is free at (0, 7).
    FillAllExcept({{5, 2}, {5, 3}, {6, 2}, {6, 3}, {0, 7}});
    struct Case {
        const char* name;
        std::vector<std::pair<int, Type>> pieces;
        std::vector<int> dimmed;
        bool shown;
    };
    const std::vector<Case> cases{
        {"alone and fits once", {{1, Type::O1}}, {}, true},
        {"others dimmed", {{0, Type::O2}, {1, Type::O1}, {2, Type::I3}}, {0, 2}, true},
        {"a second lit slot", {{0, Type::O1}, {2, Type::I0}}, {}, false},
        {"fits in several places", {{2, Type::O0}}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tray->SetAllBlock();
        help->HideAllBlock();
        for (const auto& [i, type] : c.pieces) {
            Put(i, type);
        }
        // Dimming follows Put, so the pieces stay in their slots: in the second case three are
        // present but only slot 1 is still lit.
        for (int i : c.dimmed) {
            slots[i]->state = State::Hide;
        }
        tray->CheckHelp();
        if (c.shown) {
            EXPECT_EQ(HintCells(), (std::vector<Cell>{{5, 2}, {5, 3}, {6, 2}, {6, 3}}));
        } else {
            EXPECT_TRUE(HintCells().empty());
        }
    }
}

TEST_F(HintTest, PickingUpHidesItAndAReturnShowsItAgain) {
    FillAllExcept({{5, 2}, {5, 3}, {6, 2}, {6, 3}, {0, 7}});
    Put(1, Type::O1);
    tray->CheckHelp();
    // Kept by value before the press, because the press empties the active list this is later
    // compared with.
    const std::vector<Cell> shown = HintCells();
    ASSERT_EQ(shown.size(), 4u);
    PressSlot(1);
    EXPECT_TRUE(help->listBlockActive.empty());
    EXPECT_EQ(help->listBlockDisable.size(), 4u);
    WaitGrowth();
    // Row 20 is far from the only room at rows 5-6, so the release places nothing and the piece
    // returns to its slot.
    AimMainAtCell(20, 0);
    Release();
    EXPECT_EQ(HintCells(), shown);
    EXPECT_TRUE(help->listBlockDisable.empty());  // the same markers came back
}

}  // namespace
}  // namespace game_test
