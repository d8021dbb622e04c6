// The deal, the game and its saved text as plain values, with no scene.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/rules/Deal.h"
#include "game/rules/Draws.h"
#include "game/rules/Game.h"
#include "game/rules/Score.h"

namespace {

using tessel::rules::Board;
using tessel::rules::Cell;
using tessel::rules::Game;
using tessel::rules::ModeKind;
using tessel::rules::Move;
using tessel::rules::MoveError;
using tessel::rules::MoveResult;
using tessel::rules::Piece;
using tessel::rules::PieceType;

// Hands out the values it is given, in order, whatever the range.
struct ScriptedDraws {
    // Each Range call takes the next value, so a test gives its draws in exactly the order the
    // deal asks for them. Afterwards it compares next with values.size() to prove that none was
    // left over.
    std::vector<int> values;
    std::size_t next = 0;
    int Range(int a, int b) {
        // This check records a failure and carries on, so the next line guards the index itself.
        // Once the script has run out, it returns a, the lowest value in range, and next stays
        // where it is.
        EXPECT_LT(next, values.size()) << "more draws than scripted";
        const int v = next < values.size() ? values[next++] : a;
        // The range is half-open, as in Range(0, 75) for 0 to 74. A scripted value outside it is
        // reported here but still returned.
        EXPECT_TRUE(v >= a && v < b) << v << " outside [" << a << ", " << b << ")";
        return v;
    }
};

// The first piece of the tray on its first free place; the moves made, until the game ends.
std::vector<Move> PlayFirstFit(Game& game, int limit = 10000) {
    // The game must deal its own trays if play is to pass the current one. A normal game with an
    // empty tray is not over and offers no piece, so neither condition of the outer loop would
    // change.
    std::vector<Move> moves;
    while (!game.Over() && static_cast<int>(moves.size()) < limit) {
        for (int slot = 0; slot < 3; ++slot) {
            const auto& piece = game.tray[static_cast<std::size_t>(slot)];
            if (!piece) {
                continue;
            }
            if (const std::optional<Cell> at = game.board.FirstFit(*piece)) {
                const Move move{slot, at->row, at->col};
                EXPECT_TRUE(game.Apply(move).ok());
                moves.push_back(move);
                // Back to the outer loop after each move: it may have ended the game or brought a
                // new tray, so Over() is asked again and the search restarts at slot 0.
                break;
            }
        }
    }
    return moves;
}

TEST(RulesDealTest, EasyDrawsWalkTheTable) {
    struct Case {
        int low, high;
        PieceType type;
    };
    // The ranges join without gaps from 0 to 74, and each type's weight is the width of its range:
    // O0 has 8 (0 to 7), O1 has 10 (8 to 17), LB0 has 2 (73 and 74). Changing one weight shifts
    // all the ranges after it.
    const Case cases[] = {{0, 7, PieceType::O0},   {8, 17, PieceType::O1},  {18, 20, PieceType::O2},
                          {21, 31, PieceType::I0}, {32, 41, PieceType::I1}, {42, 51, PieceType::I2},
                          {52, 55, PieceType::I3}, {56, 65, PieceType::L0}, {66, 69, PieceType::L1},
                          {70, 72, PieceType::T0}, {73, 74, PieceType::LB0}};
    // The total is one past the last range's end, so the loop below tries every value that a draw
    // below the total can give.
    EXPECT_EQ(tessel::rules::TotalWeight(tessel::rules::kEasyWeights), 75);
    for (const Case& c : cases) {
        for (int r = c.low; r <= c.high; ++r) {
            EXPECT_EQ(tessel::rules::TypeAtWeight(tessel::rules::kEasyWeights, r), c.type) << r;
        }
    }
    // 95 and 96 are neighbours, so this pair pins the border between the last two types checked in
    // the expert table.
    EXPECT_EQ(tessel::rules::TypeAtWeight(tessel::rules::kExpertWeights, 96), PieceType::W);
    EXPECT_EQ(tessel::rules::TypeAtWeight(tessel::rules::kExpertWeights, 95), PieceType::Plus);
    // Each level includes its upper bound: 350 is still Easy and 351 is Medium. A negative score
    // counts as Easy.
    const std::pair<int, tessel::rules::Level> tiers[] = {
        {-5, tessel::rules::Level::Easy},    {350, tessel::rules::Level::Easy},
        {351, tessel::rules::Level::Medium}, {650, tessel::rules::Level::Medium},
        {651, tessel::rules::Level::Hard},   {1000, tessel::rules::Level::Hard},
        {1001, tessel::rules::Level::Expert}};
    for (const auto& [score, level] : tiers) {
        EXPECT_EQ(tessel::rules::LevelOf(score), level) << score;
    }
}

// Draws per attempt: three types, then the turns of each piece but the long bar's.
TEST(RulesDealTest, ThreeSquaresAreDealtAgainWithFreshColours) {
    // At score 0 the easy table applies, where 18, 19 and 20 all mean O2. The turns 1, 2, 0 are
    // drawn before the tray is turned down, so a rejected attempt uses its full six values. The
    // second attempt uses five, as I3 draws no turn.
    ScriptedDraws draws{{18, 19, 20, 1, 2, 0,  // three O2: dealt again
                         52, 0, 56, 2, 1}};    // I3 (no turn), O0, L0
    const tessel::rules::Deal deal = tessel::rules::DealTray(Board(), 0, draws, 4);
    EXPECT_EQ(deal.attempts, 2);
    EXPECT_FALSE(deal.nothingFits);
    EXPECT_EQ(draws.next, draws.values.size());
    // Colours start at 4 and a rejected attempt uses up three of them (4, 5, 6), so the tray that
    // is kept gets 7, 8 and then 0.
    EXPECT_EQ(deal.pieces[0], Piece(PieceType::I3, 0, 7));
    EXPECT_EQ(deal.pieces[1], Piece(PieceType::O0, 2, 8));
    EXPECT_EQ(deal.pieces[2], Piece(PieceType::L0, 1, 0));  // the palette wraps round
}

TEST(RulesDealTest, ABoardNothingFitsOnKeepsTheLastAttempt) {
    // An O2 needs three rows and three columns, so it cannot lie on a 2 by 2 board whatever is
    // filled.
    Board board(2, 2);
    board.Set({0, 0}, 1);
    board.Set({1, 1}, 1);
    ScriptedDraws draws;
    for (int i = 0; i < tessel::rules::kMaxDealAttempts; ++i) {
        // Six draws for each attempt: three types, all O2, and three turns. With exactly
        // kMaxDealAttempts such groups, the check on next below shows that the deal stops at the
        // limit and draws nothing further.
        draws.values.insert(draws.values.end(), {18, 18, 18, 0, 0, 0});  // squares
    }
    const tessel::rules::Deal deal = tessel::rules::DealTray(board, 0, draws, 0);
    EXPECT_EQ(deal.attempts, tessel::rules::kMaxDealAttempts);
    EXPECT_TRUE(deal.nothingFits);
    EXPECT_EQ(draws.next, draws.values.size());
}

TEST(RulesGameTest, ASeedGivesTheSameGameEveryTime) {
    Game a = Game::Start(ModeKind::Daily, 12345);
    Game b = Game::Start(ModeKind::Daily, 12345);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.dealCount, 1);
    // Both games are played to their end, so this covers the later deals as well as the first. The
    // two calls work on separate games, so the order in which they are evaluated does not matter.
    EXPECT_EQ(PlayFirstFit(a), PlayFirstFit(b));
    EXPECT_EQ(a, b);
    // Another seed is another deal: over a few seeds the first trays differ.
    bool differs = false;
    // Two seeds may happen to deal equal trays, so one difference from seed 0 among seeds 1 to 5
    // is enough, and the loop stops there.
    for (std::uint32_t seed = 1; seed < 6 && !differs; ++seed) {
        differs = Game::Start(ModeKind::Daily, seed).tray != Game::Start(ModeKind::Daily, 0).tray;
    }
    EXPECT_TRUE(differs);
}

TEST(RulesGameTest, MovesThatCannotBePlayedChangeNothing) {
    Game game = Game::Start(ModeKind::Challenge, 99);
    // The dealt tray is replaced so that each case below has a known reason: a bar of three in
    // slot 0, nothing in slot 1 and a 2 by 2 square in slot 2.
    game.tray = {Piece(PieceType::I1), std::nullopt, Piece(PieceType::O1)};
    game.board.Set({4, 4}, 3);
    struct Case {
        Move move;
        MoveError error;
    };
    // I1's main block is its left end, so from column 6 it would reach column 8, off the board.
    // From (4,3) it covers columns 3 to 5 and meets the block at (4,4). The square at (3,3) meets
    // the same block with its upper right corner.
    const Case cases[] = {
        {{-1, 0, 0}, MoveError::NoSuchSlot}, {{3, 0, 0}, MoveError::NoSuchSlot},
        {{1, 0, 0}, MoveError::EmptySlot},   {{0, 0, 6}, MoveError::OffBoard},
        {{0, 0, 7}, MoveError::OffBoard},    {{2, 7, 0}, MoveError::OffBoard},
        {{0, 4, 3}, MoveError::Occupied},    {{2, 3, 3}, MoveError::Occupied},
        {{0, -1, 1}, MoveError::OffBoard},   {{0, 1000000, 1}, MoveError::OffBoard},
    };
    for (const Case& c : cases) {
        const Game before = game;
        const MoveResult result = game.Apply(c.move);
        EXPECT_EQ(result.error, c.error) << c.move.slot << " " << c.move.row << "," << c.move.col;
        EXPECT_FALSE(result.ok());
        EXPECT_STRNE(tessel::rules::Describe(result.error), "");
        // The whole game is compared, not just the board: a refused move must leave the score,
        // tray and deal count alone too.
        EXPECT_EQ(game, before);
    }
}

TEST(RulesGameTest, AMoveScoresClearsAndDealsWhenTheTrayEmpties) {
    Game game = Game::Start(ModeKind::Daily, 7);
    for (int c = 0; c < 6; ++c) {
        game.board.Set({0, c}, 2);
    }
    game.tray = {Piece(PieceType::I0, 0, 5), std::nullopt, std::nullopt};
    game.score = 40;
    const int deals = game.dealCount;
    // I0 covers (0,6) and (0,7), which completes the bottom row of eight. One line gives 10 and
    // the two blocks placed give 2, so the score goes from 40 to 52. The tray is then empty, and a
    // daily game deals at once.
    const MoveResult result = game.Apply({0, 0, 6});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.placed, (std::vector<Cell>{{0, 6}, {0, 7}}));
    EXPECT_EQ(result.lines, 1);
    EXPECT_EQ(result.cellsCleared, 8);
    EXPECT_EQ(result.lineScore, 10);
    EXPECT_EQ(result.points, 12);
    EXPECT_EQ(game.score, 52);
    EXPECT_EQ(game.board.Filled(), 0);
    EXPECT_TRUE(result.newDeal);
    EXPECT_EQ(game.dealCount, deals + 1);
    EXPECT_TRUE(game.tray[0] && game.tray[1] && game.tray[2]);
    EXPECT_FALSE(result.over);
    // A move that leaves pieces in the tray deals nothing.
    const MoveResult next = game.Apply({0, 0, 0});
    // What was dealt into slot 0 depends on the seed, and some shapes, such as O2, do not fit with
    // their main block in the corner. The checks therefore apply only if the move was accepted.
    if (next.ok()) {
        EXPECT_FALSE(next.newDeal);
        EXPECT_FALSE(game.tray[0].has_value());
    }
}

TEST(RulesGameTest, TheGameIsOverExactlyWhenNoPieceLeftFits) {
    Game game = Game::Start(ModeKind::Daily, 3);
    // A checkerboard: only single blocks fit.
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if ((r + c) % 2 == 0) {
                game.board.Set({r, c}, 1);
            }
        }
    }
    game.tray = {Piece(PieceType::O0), Piece(PieceType::I0), std::nullopt};
    // One piece that fits keeps the game going: O0 still has free cells, although I0 finds no two
    // side by side.
    EXPECT_FALSE(game.Over());
    // (0,1) is free because its row and column add up to an odd number. The block completes no
    // line, so no space opens up and the I0 that is left has nowhere to go.
    const MoveResult result = game.Apply({0, 0, 1});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.over);
    EXPECT_TRUE(game.Over());
    // The end of the game is reported before the place is looked at: (7,6) is free but (7,7) is
    // filled, so this move would otherwise be Occupied.
    EXPECT_EQ(game.Apply({1, 7, 6}).error, MoveError::GameOver);
}

TEST(RulesGameTest, WholeGamesKeepTheRules) {
    for (std::uint32_t seed : {1u, 2u, 3u, 20261223u}) {
        Game game = Game::Start(ModeKind::Daily, seed);
        int score = 0;
        // The moves come from a generator of their own with a fixed seed, so a failing game can be
        // played again exactly.
        std::mt19937 pick(seed);
        while (!game.Over()) {
            std::vector<Move> legal;
            for (int slot = 0; slot < 3; ++slot) {
                for (int r = 0; r < 8; ++r) {
                    for (int c = 0; c < 8; ++c) {
                        if (game.Check({slot, r, c}) == MoveError::None) {
                            legal.push_back({slot, r, c});
                        }
                    }
                }
            }
            // This has to stop the test, not just note a failure: the next line takes a remainder
            // by legal.size(), which must not be zero.
            ASSERT_FALSE(legal.empty()) << "a game not over has a move";
            const Move move = legal[pick() % legal.size()];
            const int filled = game.board.Filled();
            const MoveResult result = game.Apply(move);
            ASSERT_TRUE(result.ok());
            // Blocks are neither lost nor made up: a bar of two that completes a row of eight
            // turns 6 filled cells into 6 + 2 - 8 = 0. A cell where a row and a column cross may
            // count only once in cellsCleared, or this fails.
            EXPECT_EQ(game.board.Filled(),
                      filled + static_cast<int>(result.placed.size()) - result.cellsCleared);
            EXPECT_EQ(game.score, score + result.points);
            EXPECT_EQ(result.points, tessel::rules::LineScore(result.lines) +
                                         static_cast<int>(result.placed.size()));
            score = game.score;
        }
        EXPECT_GT(score, 0);
    }
}

TEST(RulesGameTest, TheWorkedSaveExampleIsWrittenAndReadBack) {
    Game game;
    game.board = Board(2, 3);
    game.board.Set({0, 0}, 3);
    game.board.Set({1, 1}, 0);
    game.board.Set({1, 2}, 7);
    game.score = 125;
    game.tray = {Piece(PieceType::I1, 1), std::nullopt, Piece(PieceType::LB0, 0)};
    // Cells run from the bottom row up, each row from the left, and each ends in '-'. 9 is an
    // empty cell, while 0 is a block of colour 0. Then come the score and the three slots, each
    // after a '+': an empty slot leaves nothing between two of them, and a piece is its name and
    // its turns.
    constexpr const char* kText = "3-9-9-9-0-7-+125+I1-1++LB0-0";
    EXPECT_EQ(game.SaveText(), kText);
    // The text does not say how wide the board is, since six cells could be 2 by 3 or 3 by 2, so
    // the reader is given the rows and columns.
    const std::optional<Game> back = Game::FromSaveText(kText, ModeKind::Normal, 0, 0, 2, 3);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->board, game.board);
    EXPECT_EQ(back->tray, game.tray);
    EXPECT_EQ(back->score, 125);
    EXPECT_EQ(back->SaveText(), kText);
}

TEST(RulesGameTest, ASavedGameReadsBackAsTheSameGameAndDealsOnAlike) {
    Game game = Game::Start(ModeKind::Challenge, 555);
    // Seven moves use up two trays and one piece of the third, unless the game ends sooner, so the
    // saved tray has a gap as well as pieces.
    PlayFirstFit(game, 7);
    const std::optional<Game> back =
        Game::FromSaveText(game.SaveText(), game.mode, game.seed, game.dealCount);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->board.cells().size(), game.board.cells().size());
    // This form of std::equal takes its length from the first range alone, so the sizes are
    // compared separately above.
    EXPECT_TRUE(std::equal(back->board.cells().begin(), back->board.cells().end(),
                           game.board.cells().begin()));
    EXPECT_EQ(back->score, game.score);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(back->tray[i].has_value(), game.tray[i].has_value());
        if (game.tray[i]) {
            EXPECT_EQ(back->tray[i]->type(), game.tray[i]->type());
            EXPECT_EQ(back->tray[i]->turns(), game.tray[i]->turns());
        }
    }
    // The tray's colours are not part of the text: from here on both play the same.
    Game a = game, b = *back;
    // The next colour is not in the text either. Both games start from 0 here so that their later
    // deals are coloured alike.
    a.nextColour = b.nextColour = 0;
    const std::vector<Move> moves = PlayFirstFit(a);
    for (const Move& m : moves) {
        // The moves were found on a alone. They are legal on b to the end only if b deals the same
        // shapes with the same turns at every later deal.
        ASSERT_TRUE(b.Apply(m).ok());
    }
    EXPECT_EQ(a.score, b.score);
    EXPECT_TRUE(b.Over());
    // Damaged text gives nothing; a tray with no piece at all is dealt anew.
    EXPECT_FALSE(Game::FromSaveText("9-9-+0+++", ModeKind::Daily, 1, 0).has_value());
    std::string empty;
    for (int i = 0; i < 64; ++i) {
        empty += "9-";
    }
    const std::optional<Game> fresh = Game::FromSaveText(empty + "+0+++", ModeKind::Daily, 1, 4);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_FALSE(fresh->TrayEmpty());
    // The caller says that four deals were made; replacing the empty tray is the fifth.
    EXPECT_EQ(fresh->dealCount, 5);
}

// A deal from the caller's source is counted, coloured from the rotation and laid in the tray;
// from the portable source of the deal's own seed it is exactly the game's own deal.
TEST(RulesGameTest, ADealFromTheCallersSourceIsCountedAndColoured) {
    struct Case {
        ModeKind mode;
        int firstColour;
        std::vector<int> draws;
        std::array<Piece, 3> pieces;
        int attempts;
    };
    const Case cases[] = {
        {ModeKind::Normal,
         2,
         {0, 10, 30, 0, 1, 2},
         {Piece(PieceType::O0, 0, 2), Piece(PieceType::O1, 1, 3), Piece(PieceType::I0, 2, 4)},
         1},
        {ModeKind::Daily,
         7,
         {52, 0, 56, 2, 1},
         {Piece(PieceType::I3, 0, 7), Piece(PieceType::O0, 2, 8), Piece(PieceType::L0, 1, 0)},
         1},
        {ModeKind::Normal,
         0,
         {18, 19, 20, 1, 2, 0, 0, 0, 0, 0, 0, 0},
         {Piece(PieceType::O0, 0, 3), Piece(PieceType::O0, 0, 4), Piece(PieceType::O0, 0, 5)},
         2},
    };
    for (const Case& c : cases) {
        Game game = Game::Blank(c.mode, 5, c.firstColour);
        EXPECT_TRUE(game.TrayEmpty());
        ScriptedDraws draws{c.draws};
        const tessel::rules::Deal deal = game.DealWith(draws);
        EXPECT_EQ(draws.next, draws.values.size());
        EXPECT_EQ(deal.attempts, c.attempts);
        EXPECT_EQ(game.dealCount, 1);
        // nextColour runs on without wrapping, unlike the colours of the pieces: from 7, one
        // attempt leaves it at 10 though the third piece has colour 0. Rejected attempts count
        // too, so the last case goes from 0 to 6.
        EXPECT_EQ(game.nextColour, c.firstColour + 3 * c.attempts);
        for (std::size_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(game.tray[i].has_value()) << i;
            EXPECT_EQ(*game.tray[i], c.pieces[i]) << i;
        }
    }
    Game seeded = Game::Blank(ModeKind::Challenge, 31, 4);
    // The deal's seed is made from the game's seed and the number of deals before it, here 0 for
    // the first.
    tessel::rules::Draws own(tessel::rules::DealSeed(31, 0));
    seeded.DealWith(own);
    EXPECT_EQ(seeded, Game::Start(ModeKind::Challenge, 31, 4));
}

// The last piece of the tray played: a seeded game deals at once, a normal one leaves the empty
// tray to its caller and is not over while it waits.
TEST(RulesGameTest, OnlyASeededGameDealsItsOwnNextTray) {
    struct Case {
        ModeKind mode;
        bool newDeal;
        bool dealDue;
    };
    const Case cases[] = {{ModeKind::Normal, false, true},
                          {ModeKind::Daily, true, false},
                          {ModeKind::Challenge, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(tessel::rules::ToString(c.mode));
        Game game = Game::Start(c.mode, 9);
        game.tray = {std::nullopt, Piece(PieceType::O0, 0, 1), std::nullopt};
        const int deals = game.dealCount;
        const MoveResult result = game.Apply({1, 0, 0});
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.newDeal, c.newDeal);
        EXPECT_EQ(result.dealDue, c.dealDue);
        EXPECT_FALSE(result.over);
        EXPECT_FALSE(game.Over());
        EXPECT_EQ(game.TrayEmpty(), c.dealDue);
        EXPECT_EQ(game.dealCount, deals + (c.newDeal ? 1 : 0));
        if (c.dealDue) {
            // The refusal is EmptySlot and not GameOver, because a game waiting for its caller's
            // deal is still running.
            EXPECT_EQ(game.Apply({0, 4, 4}).error, MoveError::EmptySlot);
            tessel::rules::Draws draws(77);
            game.DealWith(draws);
            EXPECT_FALSE(game.TrayEmpty());
            EXPECT_EQ(game.dealCount, deals + 1);
        }
    }
}

// A result reused from move to move says exactly what a fresh one would, a refused move's too.
TEST(RulesGameTest, AReusedResultSaysWhatAFreshOneWould) {
    for (const ModeKind mode : {ModeKind::Normal, ModeKind::Daily}) {
        SCOPED_TRACE(tessel::rules::ToString(mode));
        Game fresh = Game::Start(mode, 41);
        Game reused = fresh;
        // Declared outside the loop on purpose: each move finds the placed cells, points and flags
        // of the one before it, and anything Apply failed to reset would show up against the fresh
        // result.
        MoveResult result;
        std::mt19937 pick(41);
        tessel::rules::Draws draws(3);
        for (int i = 0; i < 40 && !fresh.Over(); ++i) {
            // Slots run from 0 to 3 and rows and columns from 0 to 8, each one past the last valid
            // value, so refused moves are mixed in with played ones.
            const Move move{static_cast<int>(pick() % 4), static_cast<int>(pick() % 9),
                            static_cast<int>(pick() % 9)};
            const MoveResult expected = fresh.Apply(move);
            reused.Apply(move, result);
            ASSERT_EQ(result, expected) << "move " << i;
            ASSERT_EQ(reused, fresh) << "move " << i;
            if (expected.dealDue) {
                // The copy must be taken before fresh deals, since dealing moves draws on. Both
                // games then see the same values, and draws is ready for the next deal.
                tessel::rules::Draws again = draws;
                fresh.DealWith(draws);
                reused.DealWith(again);
            }
        }
    }
}

// Fixed pieces go into the slot they are given and play like dealt ones; no slot past the tray.
TEST(RulesGameTest, FixedPiecesAreTakenIntoTheirSlot) {
    Game game = Game::Blank(ModeKind::Normal, 0);
    for (int c = 0; c < 8; ++c) {
        // Row 3 is left open at columns 3 and 4, just where the I0 will go, so that it completes
        // the row.
        if (c < 3 || c > 4) {
            game.board.Set({3, c}, 2);
        }
    }
    EXPECT_TRUE(game.Take(1, Piece(PieceType::I0, 0, 6)));
    EXPECT_FALSE(game.Take(3, Piece(PieceType::O0)));
    EXPECT_FALSE(game.Take(-1, Piece(PieceType::O0)));
    EXPECT_FALSE(game.tray[0].has_value());
    EXPECT_FALSE(game.tray[2].has_value());
    // Taking a fixed piece is not a deal and leaves the count alone.
    EXPECT_EQ(game.dealCount, 0);
    const MoveResult result = game.Apply({1, 3, 3});
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.lines, 1);
    EXPECT_EQ(result.points, 12);
    EXPECT_TRUE(result.dealDue);
    EXPECT_EQ(game.board.Filled(), 0);
    EXPECT_TRUE(game.Take(1, Piece(PieceType::O1, 1, 3)));
    // Taking nothing empties the slot again.
    EXPECT_TRUE(game.Take(1, std::nullopt));
    EXPECT_TRUE(game.TrayEmpty());
}

// A saved game with no piece in its tray: a seeded one is dealt from its deal's seed with the
// colours that follow on; a normal one waits for its caller's deal.
TEST(RulesGameTest, ASavedEmptyTrayIsDealtOnlyByASeededGame) {
    std::string empty;
    for (int i = 0; i < 64; ++i) {
        empty += "9-";
    }
    const std::optional<Game> normal =
        Game::FromSaveText(empty + "+12+++", ModeKind::Normal, 0, 3, 8, 8, 9, 5);
    ASSERT_TRUE(normal.has_value());
    EXPECT_TRUE(normal->TrayEmpty());
    EXPECT_FALSE(normal->Over());
    EXPECT_EQ(normal->dealCount, 3);
    EXPECT_EQ(normal->score, 12);
    EXPECT_EQ(normal->nextColour, 5);
    const std::optional<Game> daily =
        Game::FromSaveText(empty + "+12+++", ModeKind::Daily, 8, 3, 8, 8, 9, 5);
    ASSERT_TRUE(daily.has_value());
    Game expected = Game::Blank(ModeKind::Daily, 8, 5);
    expected.score = 12;
    expected.dealCount = 3;
    // The count must be set before this call, because the deal's seed depends on it. Loading must
    // give the same game as dealing on from that state.
    expected.DealNext();
    EXPECT_EQ(*daily, expected);
    // The first piece has the starting colour only because this deal succeeds at its first
    // attempt; a second attempt would have begun at 8.
    EXPECT_EQ(daily->tray[0]->colour(), 5);
}

TEST(RulesDrawsTest, PortableDrawsAreTheGeneratorsByRejection) {
    tessel::rules::Draws draws(42);
    std::mt19937_64 reference(42);
    for (int i = 0; i < 50; ++i) {
        std::uint64_t x = reference();
        // The bound is the largest multiple of 75 that fits, and values from there up are drawn
        // again. Below it each remainder occurs equally often, so no piece is favoured. The
        // standard fixes the output of mt19937_64 but not that of its distributions, which is why
        // the reduction is spelled out.
        while (x >= UINT64_MAX - UINT64_MAX % 75) {
            x = reference();
        }
        // One generator serves all 50 rounds, so Draws must also use up the same number of raw
        // values each time, or the two fall out of step.
        EXPECT_EQ(draws.Range(0, 75), static_cast<int>(x % 75));
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(draws.Range(5, 5), 5);
}

}  // namespace
