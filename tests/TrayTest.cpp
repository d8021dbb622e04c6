// The tray of three: dealing, re-dealing, dimming and the game-over rule.
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"

namespace game_test {
namespace {

using State = NextViewer::State;

class TrayTest : public TrayFixture {
  protected:
    bool Fits(int i) const { return !grid->InvalidPlacePattem(slots[i]->listBlock); }
    bool GameOverStarted() const {
        return tessel::MainState::state == tessel::MainState::State::Waiting;
    }
    // Empties the tray the way the game does between games, then deals.
    void Redeal() {
        tray->SetAllBlock();
        tray->GetNewPattems();
    }
};

TEST_F(TrayTest, NumberPattemO2CountsTheSquares) {
    struct Case {
        Type t0, t1, t2;
        int expected;
    };
    const Case cases[] = {{Type::O0, Type::I1, Type::L0, 0},
                          {Type::O2, Type::O1, Type::O0, 1},
                          {Type::O2, Type::I3, Type::O2, 2},
                          {Type::O2, Type::O2, Type::O2, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(tessel::NextViewerControl::NumberPattemO2(c.t0, c.t1, c.t2), c.expected);
    }
}

TEST_F(TrayTest, EveryDealHasAFittingPieceAndNeverThreeSquares) {
    // Only a 1x1, a 2x1 and a lone 3x3 hole are free: most types fit nowhere.
    std::vector<Cell> free{{0, 0}, {7, 6}, {7, 7}};
    for (int r = 3; r < 6; ++r) {
        for (int c = 3; c < 6; ++c) {
            free.emplace_back(r, c);
        }
    }
    FillAllExcept(free);
    for (int deal = 0; deal < 200; ++deal) {
        Redeal();
        SCOPED_TRACE(deal);
        EXPECT_LT(tessel::NextViewerControl::NumberPattemO2(tray->type0, tray->type1, tray->type2),
                  3);
        EXPECT_TRUE(Fits(0) || Fits(1) || Fits(2));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(slots[i]->state, Fits(i) ? State::Show : State::Hide);
        }
        EXPECT_TRUE(tray->listUnit0.empty() && tray->listUnit1.empty() && tray->listUnit2.empty());
    }
    // Rejected attempts went back to the pool: every block is in the pool, a slot or the board.
    const std::size_t held =
        slots[0]->listBlock.size() + slots[1]->listBlock.size() + slots[2]->listBlock.size();
    EXPECT_EQ(CountBlocks(), creater->listCube.size() + held + Occupied().size());
}

// The tray shows the rules' deal for the board as it stands: the same types, turns and colours
// from the same draws, on a roomy board (one attempt) and on a cramped one (many).
TEST_F(TrayTest, TheTrayShowsTheRulesDeal) {
    const std::vector<std::vector<Cell>> boards{
        {},
        {{0, 0}, {7, 6}, {7, 7}, {3, 3}, {3, 4}, {4, 3}, {4, 4}},
    };
    int mostAttempts = 0;
    for (const std::vector<Cell>& free : boards) {
        tray->SetAllBlock();
        ClearBoard();
        if (!free.empty()) {
            FillAllExcept(free);
        }
        for (int deal = 0; deal < 20; ++deal) {
            SCOPED_TRACE(deal);
            tray->SetAllBlock();
            engine::Random draws = fx.engine.random;
            const int firstColour = colors->count;
            const tessel::rules::Deal expected = tessel::rules::DealTray(
                grid->Value(), inGame->scoreInt, draws, firstColour, kColours);
            tray->GetNewPattems();
            for (int i = 0; i < 3; ++i) {
                const tessel::rules::Piece& piece = expected.pieces[static_cast<std::size_t>(i)];
                EXPECT_EQ(slots[i]->myType, piece.type());
                EXPECT_EQ(slots[i]->rotateTime, piece.turns());
                EXPECT_EQ(slots[i]->listBlock.front()->myData.ID, piece.colour());
            }
            // The next deal goes on from the same point of the draws and of the colours.
            EXPECT_EQ(fx.engine.random.Range(0, 1000000), draws.Range(0, 1000000));
            EXPECT_EQ(colors->count, firstColour + expected.attempts * 3);
            mostAttempts = std::max(mostAttempts, expected.attempts);
        }
    }
    EXPECT_GT(mostAttempts, 1);  // the cramped board had attempts thrown away
}

TEST_F(TrayTest, DealDrawsFromTheScoreTable) {
    // Types that weigh nothing on the easy table never come at score 0; at 2000 they do.
    const auto easyWeight = [](Type t) {
        for (const auto& row : tessel::TypePattem::ListEasy) {
            if (row.type == t) {
                return row.weight;
            }
        }
        return 0;
    };
    const auto dealTypes = [&](int score) {
        SetScore(score);
        std::set<Type> seen;
        for (int deal = 0; deal < 150; ++deal) {
            Redeal();
            seen.insert({tray->type0, tray->type1, tray->type2});
            for (NextViewer* slot : slots) {
                EXPECT_EQ(slot->myType, slot->listBlock.front()->thisType);
            }
        }
        return seen;
    };
    for (Type t : dealTypes(0)) {
        EXPECT_GT(easyWeight(t), 0) << tessel::TypePattem::Name(t);
    }
    bool hardOnly = false;
    for (Type t : dealTypes(2000)) {
        hardOnly = hardOnly || easyWeight(t) == 0;
    }
    EXPECT_TRUE(hardOnly);
}

TEST_F(TrayTest, GameOverExactlyWhenNoRemainingPieceFits) {
    // Free: one single cell at (0, 0) and a 1x2 gap at (7, 6)-(7, 7).
    FillAllExcept({{0, 0}, {7, 6}, {7, 7}});
    struct Case {
        const char* name;
        std::vector<std::pair<int, Type>> pieces;  // slot, type; other slots empty
        bool over;
    };
    const std::vector<Case> cases{
        {"single block fits", {{0, Type::O2}, {2, Type::O0}}, false},
        {"bar of two fits the gap", {{1, Type::I0}}, false},
        {"nothing fits", {{0, Type::O1}, {1, Type::I1}, {2, Type::O2}}, true},
        {"dimmed pieces still count", {{2, Type::L0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tray->SetAllBlock();
        for (const auto& [i, type] : c.pieces) {
            Put(i, type);
        }
        tray->CheckImpossiblePattem();
        tessel::MainState::state = tessel::MainState::State::Ingame;
        EXPECT_EQ(tray->IsGameOver(), c.over);
        tray->CheckUpdateNewPattem();
        EXPECT_EQ(GameOverStarted(), c.over);
    }
}

TEST_F(TrayTest, LinesClearedInTheModelMakeAPieceFitAgain) {
    FillAllExcept({});
    Put(0, Type::O1);
    tray->CheckImpossiblePattem();
    EXPECT_EQ(slots[0]->state, State::Hide);
    for (int c = 0; c < 8; ++c) {
        Take(0, c);
        Take(1, c);
    }
    tray->CheckUpdateNewPattem();
    EXPECT_FALSE(GameOverStarted());
    EXPECT_EQ(slots[0]->state, State::Show);
}

TEST_F(TrayTest, PlacingTheLastPieceRefillsInsteadOfEndingTheGame) {
    // The last piece completes no line and leaves three free cells: the tray refills with a
    // deal that fits them.
    FillAllExcept({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    Put(1, Type::O0);
    DragDrop(1, 0, 1);
    ASSERT_NE(grid->At(0, 1), nullptr);
    EXPECT_FALSE(GameOverStarted());
    EXPECT_FALSE(tray->IsEmptyAll());
    EXPECT_TRUE(Fits(0) || Fits(1) || Fits(2));
    for (NextViewer* slot : slots) {
        EXPECT_NE(slot->state, State::Null);
    }
}

TEST_F(TrayTest, DealWithNoFreeCellGivesUpAndTheGameEnds) {
    // Nothing can fit: the deal keeps its last attempt and the game-over rule ends the game.
    FillAllExcept({});
    tessel::MainState::state = tessel::MainState::State::Ingame;
    tray->SetAllBlock();
    tray->GetNewPattems();
    EXPECT_TRUE(GameOverStarted());
    for (NextViewer* slot : slots) {
        EXPECT_EQ(slot->state, State::Hide);
        EXPECT_FALSE(slot->listBlock.empty());
    }
    EXPECT_TRUE(tray->listUnit0.empty() && tray->listUnit1.empty() && tray->listUnit2.empty());
    // Every rejected attempt went back to the pool.
    const std::size_t held =
        slots[0]->listBlock.size() + slots[1]->listBlock.size() + slots[2]->listBlock.size();
    EXPECT_EQ(CountBlocks(), creater->listCube.size() + held + Occupied().size());
}

}  // namespace
}  // namespace game_test
