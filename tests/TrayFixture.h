/*
 * Builds a playable tray scene in code and drives it with a scripted pointer, one engine frame at
 * a time. SetUp fills the sprites and clips before it loads the scene, because Build takes them
 * from the fixture, and Build then links the components through `reg` and `canvas`. A test
 * arranges the board with Fill and the slots with Put, then moves a piece by press, growth, aim
 * and release. World units are cells, with the column as x and the row as y. The pointer helpers
 * convert to pixels through the camera and run a frame, so the input has been processed when they
 * return.
 */
#pragma once
// A small main scene for the tray and placement: board, palette, block pool, tray of three
// slots, drag, preview, hint and the screens they call, on the fixed 1/60 s clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestEngine.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ParticleEmitter.h"
#include "engine/PointerArea.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/GameDefine.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/board/Settings.h"
#include "game/board/TypePattem.h"
#include "game/flow/InGameScript.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainAudio.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/MainState.h"
#include "game/flow/Tutorial.h"
#include "game/flow/TypeAudio.h"
#include "game/fx/EffectCtr.h"
#include "game/fx/ScoreCtr.h"
#include "game/tray/GroundView.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"
#include "game/tray/ShowHelpCtr.h"

namespace tray_test {

using tessel::CubeUnit;
using tessel::NextViewer;
using tessel::PlaneView;
using Type = tessel::TypePattem::Type;
using Cell = std::pair<int, int>;  // (row, column)

// Offsets between blocks in a slot are this fraction of a cell, so dividing them by it gives
// full-size offsets.
inline constexpr float kSlotScale = 0.5f;
// Height in cells of the held piece above the finger. AimMainAt subtracts it, so the plane must be
// given the same value.
inline constexpr float kDistanceTouch = 2.0f;

class TrayFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Settings are static, so they are pointed at this test's own store before anything can
        // read them.
        tessel::Settings::Use(te.store);
        tessel::MainState::ResetToStart();
        // Set after the reset, which would otherwise decide the state; a slot takes a press only
        // while the game is in Ingame.
        tessel::MainState::state = tessel::MainState::State::Ingame;
        for (int i = 0; i < 9; ++i) {
            sprites.push_back(std::make_unique<engine::Sprite>());
            sprites.back()->name = "block" + std::to_string(i);
        }
        // Every sound gets a clip named after its enumerator, so the names in Played() can be
        // compared with ToString.
        for (int i = 0; i < tessel::kTypeAudioCount; ++i) {
            const auto type = static_cast<tessel::TypeAudio>(i);
            clips.push_back({type, te.platform.audio().LoadClip("", tessel::ToString(type)), 1});
        }
        tessel::MainObjControl::main = &reg;
        tessel::MainCanvas::mainCanvas = &canvas;
        // The builder captures `this`: loading the scene fills the component pointers of this
        // fixture, which are null until then.
        te.engine.RegisterScene("tray", [this](engine::Scene& s) { Build(s); });
        te.engine.LoadScene("tray");
        grid->Preload();
        tray->Preload();
        effectCtr->CreateFirst();
        scoreCtr->Preload();
        te.engine.RunFrame();
    }

    // The main state is static and outlives the fixture, so a test that ends paused or over must
    // not pass that on.
    void TearDown() override { tessel::MainState::ResetToStart(); }

    // --- scene -------------------------------------------------------------------------
    static engine::Node& SpriteNode(engine::Scene& s, engine::Node* parent, const char* name) {
        // Static because the template lambdas in Build capture nothing and still call it.
        engine::Node& n = s.CreateNode(name, parent);
        n.AddComponent<engine::SpriteRenderer>();
        return n;
    }

    void Build(engine::Scene& s) {
        engine::Node& camNode = s.CreateNode("camera");
        camNode.localPosition = {3.5f, 2, 0};
        camera = &camNode.AddComponent<engine::Camera>();
        // The view is 16 units high, 960 / 16 = 60 pixels each, and 540 / 60 = 9 units wide.
        // Around (3.5, 2) it spans x from -1 to 8 and y from -6 to 10, which takes in the board
        // and the tray below it.
        camera->halfHeight = 8;  // 60 pixels per cell on 540 x 960

        colors = &s.CreateNode("colors").AddComponent<tessel::ColorControl>();
        for (int i = 0; i < 9; ++i) {
            // The ID equals the index, so GetSpriteData(8) in Fill has a matching entry. The
            // pointers are borrowed from `sprites`.
            colors->sprites.push_back({sprites[i].get(), i});
        }
        creater = &s.CreateNode("creater").AddComponent<tessel::PattemCreater>();
        creater->cubeTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
            // CountBlocks recognises blocks by this node name, so the two must change together.
            engine::Node& n = SpriteNode(sc, parent, "cube");
            n.AddComponent<CubeUnit>().durationDrop = 0.05f;
            return n;
        };
        grid = &s.CreateNode("grid").AddComponent<tessel::Grid>();
        grid->numberRow = 8;
        grid->numberCol = 8;
        grid->waitDelete = 0.1f;
        grid->waitPerUnit = 0.02f;

        engine::Node& trayNode = s.CreateNode("tray");
        tray = &trayNode.AddComponent<tessel::NextViewerControl>();
        for (int i = 0; i < 3; ++i) {
            engine::Node& slotNode = s.CreateNode("slot" + std::to_string(i), &trayNode);
            // The slots stand at x = 1, 3.5 and 6, evenly around the camera's centre, and 3.5
            // units below row 0.
            slotNode.localPosition = {1.0f + 2.5f * static_cast<float>(i), -3.5f, 0};
            slotNode.AddComponent<engine::PointerArea>().size = {2, 2};
            NextViewer& slot = slotNode.AddComponent<NextViewer>();
            slot.index = i;
            slot.scale = kSlotScale;
            // At 60 frames a second 0.1 s is 6 frames, so a test that waits for the light to
            // change needs slightly more than that.
            slot.durationLight = 0.1f;
            slot.duration = 0.1f;
            slot.durationIn = 0.05f;
            // Peak of the pop-in, which has to lie above `scale` for the overshoot to be visible.
            slot.outScale = 0.6f;
            // The fixture and the control hold the same pointer at the same index, so slots[i] is
            // also tray->listView[i].
            slots[i] = &slot;
            tray->listView[i] = &slot;
        }

        plane = &s.CreateNode("plane").AddComponent<PlaneView>();
        plane->camera = camera;
        plane->scale = 1;
        // Same value as kSlotScale, so a piece is as large on the plane's small scale as in its
        // slot.
        plane->scaleSmall = 0.5f;
        plane->distanceTouch = kDistanceTouch;
        plane->duration = 0.1f;
        plane->speedMoveDrop = 20;

        ground = &s.CreateNode("ground").AddComponent<tessel::GroundView>();
        ground->groundTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
            return SpriteNode(sc, parent, "shadow");
        };
        help = &s.CreateNode("help").AddComponent<tessel::ShowHelpCtr>();
        help->groundTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
            return SpriteNode(sc, parent, "marker");
        };

        inGame = &s.CreateNode("ingame").AddComponent<tessel::InGameScript>();
        lost = &s.CreateNode("lost").AddComponent<tessel::LostScript>();
        audio = &s.CreateNode("audio").AddComponent<tessel::MainAudio>();
        audio->listInputAudio = clips;
        tutorial = &s.CreateNode("tutorial").AddComponent<tessel::Tutorial>();
        scoreCtr = &s.CreateNode("scores").AddComponent<tessel::ScoreCtr>();
        scoreCtr->scoreTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
            engine::Node& n = sc.CreateNode("popup", parent);
            sc.CreateNode("text", &n).AddComponent<engine::TextLabel>();
            return n;
        };
        scoreCtr->imageTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
            return SpriteNode(sc, parent, "praise");
        };
        effectCtr = &s.CreateNode("effects").AddComponent<tessel::EffectCtr>();
        effectCtr->particleTemplate = [](engine::Scene& sc, engine::Node* parent) -> engine::Node& {
            engine::Node& n = sc.CreateNode("burst", parent);
            n.AddComponent<engine::ParticleEmitter>();
            return n;
        };

        // Components reach each other through these registries, so a new component that others
        // call has to be entered here as well.
        reg.colorControl = colors;
        reg.pattemCreater = creater;
        reg.grid = grid;
        reg.nextViewerCtr = tray;
        reg.planeViewCrt = plane;
        reg.groundView = ground;
        reg.helpCtr = help;
        reg.tutorial = tutorial;
        reg.scoreCtr = scoreCtr;
        reg.effectCtr = effectCtr;
        canvas.inGameScript = inGame;
        canvas.lostScript = lost;
    }

    // --- board and tray ----------------------------------------------------------------
    void Fill(int r, int c) {
        // The row goes into y and the column into x: cell (2, 5) stands at world (5, 2). The cell
        // must be free, since a block already there would lose its place on the board but stay in
        // the scene, and the block counts would no longer add up.
        CubeUnit* block = creater->CreateABlock({static_cast<float>(c), static_cast<float>(r)}, 1);
        block->SetSprite(colors->GetSpriteData(8));
        grid->At(r, c) = block;
        // The block keeps its own copy of its place, which must agree with the grid entry.
        block->row = r;
        block->col = c;
    }
    // Every cell except the listed ones holds a block.
    void FillAllExcept(const std::vector<Cell>& free) {
        // Expects an empty board, as Fill does not look for an earlier block. On 8 x 8 with one
        // free cell it makes 63 blocks.
        for (int r = 0; r < grid->numberRow; ++r) {
            for (int c = 0; c < grid->numberCol; ++c) {
                if (std::find(free.begin(), free.end(), Cell{r, c}) == free.end()) {
                    Fill(r, c);
                }
            }
        }
    }
    std::vector<Cell> Occupied() const {
        // Walked row by row, so the result is already in the sorted order that Cells returns and
        // the two can be compared directly.
        std::vector<Cell> cells;
        for (int r = 0; r < grid->numberRow; ++r) {
            for (int c = 0; c < grid->numberCol; ++c) {
                if (grid->At(r, c) != nullptr) {
                    cells.emplace_back(r, c);
                }
            }
        }
        return cells;
    }
    // A piece put in a slot the way the saved game does it: unturned, no pop-in, lit.
    void Put(int i, Type type, int turns = 0) {
        // Expects an empty slot; a test that uses one again calls SetAllBlock on it first.
        NextViewer& slot = *slots[i];
        slot.SetPattem(creater->CreatePattem(type, slot.node().WorldPosition().xy(), slot.scale),
                       type, false);
        slot.RotatePattemHardTime(turns);
        // Centring comes after the turn, because turning moves the blocks around and the centroid
        // has to be that of the final shape.
        slot.FixCenterPos();
        slot.state = NextViewer::State::Show;
    }
    // The cells a piece covers with its main block on (row, col).
    static std::vector<Cell> Cells(const std::vector<CubeUnit*>& piece, int row, int col) {
        // Offsets are taken from piece[0], the main block. With the main block at index row 1,
        // another at 2 and `row` 3, the other lands on row 3 + 2 - 1 = 4. An empty piece gives an
        // empty list.
        std::vector<Cell> cells;
        for (const CubeUnit* b : piece) {
            cells.emplace_back(row + b->indexRow - piece[0]->indexRow,
                               col + b->indexCol - piece[0]->indexCol);
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // Every block ever made, wherever it is now.
    std::size_t CountBlocks() {
        std::size_t n = 0;
        // Looks only at direct children of the root; a block parented deeper would be missed.
        for (const auto& child : te.engine.activeScene()->root().children()) {
            n += child->name() == "cube" ? 1 : 0;
        }
        return n;
    }
    static engine::Vec2 PosOf(const engine::Node& n) { return n.WorldPosition().xy(); }

    // --- pointer -----------------------------------------------------------------------
    void Frame() { te.engine.RunFrame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    void PressSlot(int i) {
        // Presses the slot's centre: slot 0 at x = 1 is 2 units from the left edge of the view, so
        // 120 pixels.
        te.platform.Press(camera->WorldToScreen(PosOf(slots[i]->node())));
        Frame();
    }
    void WaitGrowth() {
        // Stops after 60 frames, one second, so growth that never ends fails a later check instead
        // of hanging. Runs no frame if nothing is growing.
        for (int i = 0; i < 60 && plane->isScaling; ++i) {
            Frame();
        }
    }
    // Moves the finger so that the held piece's main block stands on `main` (world point).
    void AimMainAt(engine::Vec2 main) {
        // Solves main = finger + (0, kDistanceTouch) + offset for the finger. For a main block
        // offset of (-1, 0) and a target of (3, 4) the finger goes to (4, 2). A piece must be
        // held, or there is no element 0 to read.
        const engine::Vec2 finger =
            main - plane->listBlockLocalPos[0] - engine::Vec2{0, kDistanceTouch};
        te.platform.Move(camera->WorldToScreen(finger));
        Frame();
    }
    // Cells off the board are accepted too, which is how a test makes a drop that cannot be
    // placed.
    void AimMainAtCell(int row, int col) {
        AimMainAt({static_cast<float>(col), static_cast<float>(row)});
    }
    void Release() {
        // Only the frame that handles the release is run; animations that follow need Frames.
        te.platform.Release();
        Frame();
    }
    // Lift slot i, let the growth finish, aim at the cell and let go.
    void DragDrop(int i, int row, int col) {
        PressSlot(i);
        // Aiming waits for full size, so that the main block really stands at its full-size offset
        // when it is let go.
        WaitGrowth();
        AimMainAtCell(row, col);
        Release();
    }
    // A reference to the live recording, which keeps growing as frames run; copy it to compare
    // before and after.
    const std::vector<std::string>& Played() { return te.platform.recordingAudio().played; }

    testing_support::TestEngine te;
    tessel::MainObjControl reg;
    tessel::MainCanvas canvas;
    // Held by pointer so that each sprite keeps its address while the vector grows; ColorControl
    // stores those addresses.
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    std::vector<tessel::InputAudio> clips;

    // These components belong to the scene and are only borrowed here, so they must not be deleted
    // or used after the scene is gone.
    engine::Camera* camera = nullptr;
    tessel::ColorControl* colors = nullptr;
    tessel::PattemCreater* creater = nullptr;
    tessel::Grid* grid = nullptr;
    tessel::NextViewerControl* tray = nullptr;
    std::array<NextViewer*, 3> slots{};
    PlaneView* plane = nullptr;
    tessel::GroundView* ground = nullptr;
    tessel::ShowHelpCtr* help = nullptr;
    tessel::InGameScript* inGame = nullptr;
    tessel::LostScript* lost = nullptr;
    tessel::MainAudio* audio = nullptr;
    tessel::Tutorial* tutorial = nullptr;
    tessel::ScoreCtr* scoreCtr = nullptr;
    tessel::EffectCtr* effectCtr = nullptr;
};

}  // namespace tray_test
