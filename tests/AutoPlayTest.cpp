// The demo player drives the ordinary drag: which piece it lifts, where it drops it, its pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/flow/AutoPlay.h"

namespace game_test {
namespace {

using State = NextViewer::State;
using tessel::AutoPlay;

class AutoPlayTest : public TrayFixture {
  protected:
    // Adds the demo to the running scene; it starts in the next frame.
    AutoPlay& AddDemo(int timeScale = 1) {
        engine::Scene& scene = *fx.engine.activeScene();
        AutoPlay& demo = scene.CreateNode("AutoPlay").AddComponent<AutoPlay>();
        demo.timeScale = timeScale;
        scene.AwakeAll();
        return demo;
    }

    // Frames until the held piece is picked up (true) or let go (false); -1 if it never is.
    int FramesUntilHeld(bool held, int limit = 2000) {
        for (int n = 1; n <= limit; ++n) {
            Frame();
            if ((plane->state == PlaneView::State::Drag) == held) {
                return n;
            }
        }
        return -1;
    }

    // The first place, lowest row then leftmost column, where the piece's cells are all free.
    std::optional<Cell> LowestFreePlace(const Blocks& piece) const {
        for (int r = 0; r < grid->numberRow; ++r) {
            for (int c = 0; c < grid->numberCol; ++c) {
                const std::vector<Cell> cells = CoveredCells(piece, r, c);
                const bool free = std::all_of(cells.begin(), cells.end(), [&](Cell cell) {
                    return cell.first >= 0 && cell.second >= 0 && cell.first < grid->numberRow &&
                           cell.second < grid->numberCol &&
                           grid->At(cell.first, cell.second) == nullptr;
                });
                if (free) {
                    return Cell{r, c};
                }
            }
        }
        return std::nullopt;
    }
};

TEST_F(AutoPlayTest, TakesOverTheDragAndTheGameOverScreen) {
    AddDemo(3);
    Frame();
    EXPECT_TRUE(plane->isAuto);
    EXPECT_TRUE(lost->isAuto);
    EXPECT_FLOAT_EQ(fx.engine.time.timeScale, 3.0f);
}

// The lowest-numbered lit slot whose piece fits, dropped on the lowest, then leftmost place.
TEST_F(AutoPlayTest, LiftsTheFirstLitFittingSlotAndDropsItOnTheLowestPlace) {
    struct Case {
        const char* name;
        std::vector<std::string> board;  // top row first
        Type piece0, piece1, piece2;
        int turns0;
        bool dim0, empty0, dim1;
        int expectedSlot;
    };
    // Nothing dropped here completes a line.
    const std::vector<std::string> stepped = {"........", "........", "........", "........",
                                              "........", "X.......", "X.X.....", "XX.X.X.."};
    const Case cases[] = {
        {"slot 0 lit and fitting", stepped, Type::L0, Type::O0, Type::O0, 1, false, false, false,
         0},
        {"slot 0 dimmed", stepped, Type::O0, Type::I1, Type::O0, 0, true, false, false, 1},
        {"slot 0 fits nowhere though lit",
         {"..XX..XX", "XX..XX..", "..XX..XX", "XX..XX..", "..XX..XX", "XX..XX..", "..XX..XX",
          "XX..XX.."},
         Type::O1,
         Type::I0,
         Type::O0,
         0,
         false,
         false,
         false,
         1},
        {"slot 0 empty", stepped, Type::O0, Type::T0, Type::O0, 0, false, true, false, 1},
        {"slot 0 empty, slot 1 dimmed", stepped, Type::O0, Type::O0, Type::LB0, 0, false, true,
         true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(SceneOptions::Play());
        Layout(c.board);
        Put(0, c.piece0, c.turns0);
        Put(1, c.piece1);
        Put(2, c.piece2);
        if (c.dim0) {
            slots[0]->state = State::Hide;
        }
        if (c.empty0) {
            slots[0]->SetAllBlock();
            slots[0]->state = State::Null;
        }
        if (c.dim1) {
            slots[1]->state = State::Hide;
        }
        const Blocks piece = slots[c.expectedSlot]->listBlock;
        const std::optional<Cell> place = LowestFreePlace(piece);
        ASSERT_TRUE(place);
        std::vector<Cell> expected = Occupied();
        for (const Cell& cell : CoveredCells(piece, place->first, place->second)) {
            expected.push_back(cell);
        }
        std::sort(expected.begin(), expected.end());

        AddDemo();
        ASSERT_GT(FramesUntilHeld(true), 0);
        EXPECT_EQ(plane->selected, c.expectedSlot);
        ASSERT_GT(FramesUntilHeld(false), 0);
        EXPECT_EQ(Occupied(), expected);
        EXPECT_EQ(slots[c.expectedSlot]->state, State::Null);
        for (int other = 0; other < 3; ++other) {
            if (other != c.expectedSlot && !slots[other]->listBlock.empty()) {
                EXPECT_NE(slots[other]->state, State::Null) << "slot " << other;
            }
        }
    }
}

// Lift after 1 s, drop 0.4 + 0.7 s later, next lift 2.2 + 1 s after that; all in scaled
// time, so twice the time scale halves every step.
TEST_F(AutoPlayTest, EveryWaitAndTheGlideFollowTheTimeScale) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        Build(SceneOptions::Play());
        for (int i = 0; i < 3; ++i) {
            Put(i, Type::O0);
        }
        AddDemo(scale);
        Frame();  // the demo starts
        const int toLift = FramesUntilHeld(true) + 1;
        const int toDrop = FramesUntilHeld(false);
        const int toNextLift = FramesUntilHeld(true);
        // One frame is 1/60 s of unscaled time; a wait ends at the first frame past it.
        EXPECT_NEAR(toLift, 60 / scale, 2);
        EXPECT_NEAR(toDrop, 66 / scale, 2);
        EXPECT_NEAR(toNextLift, 192 / scale, 2);
    }
}

// During the glide the held piece moves in a straight line from above the slot to its place.
TEST_F(AutoPlayTest, GlidesInAStraightLineAndLandsOnTheCell) {
    Put(0, Type::I1);
    Put(1, Type::O0);
    Layout({"........", "........", "........", "........", "........", "........", "........",
            "X...X..X"});
    const engine::Vec2 mainOffset =
        (slots[0]->listBlockPos[0] - PosOf(slots[0]->node())) / slots[0]->scale;
    AddDemo();
    ASSERT_GT(FramesUntilHeld(true), 0);
    const engine::Vec2 start = plane->faceMousePos;
    EXPECT_EQ(start, (PosOf(slots[0]->node()) + engine::Vec2{0, kDistanceTouch}));
    std::vector<engine::Vec2> path;
    while (plane->state == PlaneView::State::Drag) {
        path.push_back(plane->faceMousePos);
        Frame();
    }
    // The held point ends so that the main block (the left one) stands on row 0, column 1.
    const engine::Vec2 end = plane->faceMousePos;
    EXPECT_NEAR(end.x, 1 - mainOffset.x, 1e-4);
    EXPECT_NEAR(end.y, 0 - mainOffset.y, 1e-4);
    EXPECT_EQ(plane->cellAcepted, tessel::Cell(0, 1)) << "judged where the main block stood";
    EXPECT_EQ(Picture().back(), "XXXXX..X");
    EXPECT_GT(path.size(), 40u) << "0.4 s held still, then 0.7 s of glide";
    for (const engine::Vec2 p : path) {
        const engine::Vec2 a = p - start, b = end - start;
        EXPECT_NEAR(a.x * b.y - a.y * b.x, 0, 1e-3);  // on the line from start to end
    }
}

// A drop that cannot be committed sends the piece back to its slot; the demo tries again.
TEST_F(AutoPlayTest, AFailedDropReturnsThePieceAndTheLoopGoesOn) {
    Build(SceneOptions::Play());
    FillAllExcept({{0, 0}});
    Put(2, Type::O1);
    slots[2]->state = State::Hide;  // slot 2 fits nowhere
    const std::vector<Cell> before = Occupied();
    const std::vector<engine::Vec2> rest = slots[2]->listBlockPos;
    fx.platform.fakeAudio().played.clear();
    AddDemo();
    ASSERT_GT(FramesUntilHeld(true), 0);
    ASSERT_GT(FramesUntilHeld(false), 0);
    EXPECT_EQ(Occupied(), before);
    EXPECT_NE(slots[2]->state, State::Null);
    for (std::size_t b = 0; b < rest.size(); ++b) {
        EXPECT_EQ(PosOf(slots[2]->listBlock[b]->node()), rest[b]);
    }
    EXPECT_TRUE(Played().empty()) << "a returned piece makes no sound";
    EXPECT_GT(FramesUntilHeld(true), 0) << "the demo lifts again";
}

// The demo lets go as a quick player does: a fit is placed though the piece still grows.
TEST_F(AutoPlayTest, ADropWhileThePieceStillGrowsIsPlaced) {
    Build(SceneOptions::Play());
    plane->duration = 5;  // the pick-up growth outlasts the glide
    Put(0, Type::O0);
    fx.platform.fakeAudio().played.clear();
    AddDemo();
    ASSERT_GT(FramesUntilHeld(true), 0);
    ASSERT_GT(FramesUntilHeld(false), 0);
    EXPECT_EQ(Occupied().size(), 1u) << "the single block is on the board";
    ASSERT_FALSE(Played().empty());
    EXPECT_EQ(Played().back(), "SoundStop");
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

// A finger on the tray while the demo plays: when the demo lifts its own piece, the one the
// finger held goes back to its slot instead of staying out of view.
TEST_F(AutoPlayTest, APieceHeldByAFingerGoesBackWhenTheDemoLifts) {
    Put(0, Type::O0);
    Put(1, Type::I1);
    AddDemo();
    Frame();
    PressSlot(1);
    ASSERT_EQ(plane->state, PlaneView::State::Drag);
    ASSERT_EQ(plane->selected, 1);
    for (int i = 0; i < 120 && plane->selected == 1; ++i) {
        Frame();
    }
    ASSERT_EQ(plane->selected, 0) << "the demo took slot 0";
    for (std::size_t b = 0; b < slots[1]->listBlock.size(); ++b) {
        EXPECT_EQ(PosOf(slots[1]->listBlock[b]->node()), slots[1]->listBlockPos[b]);
    }
}

}  // namespace
}  // namespace game_test
