#pragma once
// A small main scene on the fixed 1/60 s clock: the board, the block pool, a palette of nine
// colours, the tray with its three slots, the score display, score pop-ups and clear bursts,
// all reached through the registries. The tray tests also get what a finger needs: a camera,
// the held piece, the landing shadows, the hint, the screens and the sound.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "engine/Camera.h"
#include "engine/Gradient.h"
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
#include "game/board/MainState.h"
#include "game/board/PattemCreater.h"
#include "game/board/Settings.h"
#include "game/board/TypePattem.h"
#include "game/flow/GamePlay.h"
#include "game/flow/InGameScript.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/Tutorial.h"
#include "game/fx/CameraScript.h"
#include "game/fx/EffectCtr.h"
#include "game/fx/MainAudio.h"
#include "game/fx/ScoreCtr.h"
#include "game/fx/TypeAudio.h"
#include "game/scenes/SceneJson.h"
#include "game/scenes/SceneLoader.h"
#include "game/tray/GroundView.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"
#include "game/tray/ShowHelpCtr.h"

namespace game_test {

using tessel::CubeUnit;
using tessel::NextViewer;
using tessel::PlaneView;
using Type = tessel::TypePattem::Type;
using Blocks = std::vector<CubeUnit*>;
using Cell = std::pair<int, int>;  // (row, column)

// What the scene holds and how fast it moves. The defaults are the board scene; Play() is the
// scene a finger drives, on a quicker pace.
struct SceneOptions {
    int rows = 8;
    int cols = 8;
    // Adds the camera, the held piece, shadows, hint, screens and sound; starts in game, warms
    // the burst pool and runs the first frame.
    bool play = false;
    std::uint64_t seed = 1;
    // The block pool warmed as the game warms it; cold, every block a test sees is counted.
    bool warmPool = false;
    float waitDelete = 0.2f;  // board
    float waitPerUnit = 0.05f;
    float durationDrop = 0.1f;   // block
    float durationLight = 0.2f;  // slot
    float durationIn = 0.1f;
    engine::Vec2 firstSlot{1.5f, -3};  // the others stand 2.5 apart to its right

    static SceneOptions Play() {
        return {.play = true,
                .seed = 7,
                .waitDelete = 0.1f,
                .waitPerUnit = 0.02f,
                .durationDrop = 0.05f,
                .durationLight = 0.1f,
                .durationIn = 0.05f,
                .firstSlot = {1.0f, -3.5f}};
    }
};

class GameFixture : public ::testing::Test {
  protected:
    static constexpr int kColours = 9;
    static constexpr float kSlotScale = 0.5f;
    static constexpr float kDistanceTouch = 2.0f;

    void TearDown() override { tessel::MainState::ResetToStart(); }

    void Build(const SceneOptions& options) {
        tessel::MainState::ResetToStart();
        tessel::Settings::Use(fx.store);
        fx.engine.random.Seed(options.seed);
        if (options.play) {
            tessel::MainState::state = tessel::MainState::State::Ingame;
            for (int i = 0; i < tessel::kTypeAudioCount; ++i) {
                const auto type = static_cast<tessel::TypeAudio>(i);
                clips.push_back(
                    {type, fx.platform.audio().LoadClip("", tessel::ToString(type)), 1});
            }
        }
        tessel::MainCanvas::mainCanvas = &canvas;
        fx.Load([&](engine::Scene& s) {
            tessel::BuildMainWorld(s, World(options.warmPool));
            Adopt(s, options);
        });
        // The control fitted the camera to the authored board; the tests look through their own.
        FitCamera();
        grid->Preload();
        tray->Preload();
        if (options.play) {
            effectCtr->CreateFirst();
        }
        scoreCtr->Preload();
        // The game begins on the empty board of the size built.
        gamePlay->NewGame();
        if (options.play) {
            Frame();
        }
    }

    // --- board -------------------------------------------------------------------------
    // Boards, trays and scores are laid in the game the board shows, which then shows them;
    // only what a test changes in the cells by hand is taken over, by AdoptShown.

    // A board block of palette colour `id` on (r, c), as a committed placement leaves it.
    CubeUnit* Place(int r, int c, int id = 0) {
        tessel::rules::Board board = grid->Value();
        board.Set({r, c}, id);
        gamePlay->LayBoard(board);
        return grid->At(r, c);
    }
    // The block on (r, c) taken off, back to the pool.
    void Take(int r, int c) {
        tessel::rules::Board board = grid->Value();
        board.Set({r, c}, tessel::rules::kEmpty);
        gamePlay->LayBoard(board);
    }
    // Every block taken off the board, back to the pool.
    void ClearBoard() {
        gamePlay->LayBoard(tessel::rules::Board(grid->numberRow, grid->numberCol));
    }
    // The game stands at `score`, the panel showing it.
    void SetScore(int score) { gamePlay->SetScore(score); }
    // A block of the last colour on (r, c).
    void Fill(int r, int c) { Place(r, c, kColours - 1); }
    // Every cell except the listed ones holds a block.
    void FillAllExcept(const std::vector<Cell>& free) {
        for (int r = 0; r < grid->numberRow; ++r) {
            for (int c = 0; c < grid->numberCol; ++c) {
                if (std::find(free.begin(), free.end(), Cell{r, c}) == free.end()) {
                    Fill(r, c);
                }
            }
        }
    }

    // Fills the board from a picture, top row first: 'X' a block (colour 0), digits a block of
    // that colour, anything else empty.
    void Layout(const std::vector<std::string>& picture) {
        const int rows = static_cast<int>(picture.size());
        for (int i = 0; i < rows; ++i) {
            const int r = rows - 1 - i;
            for (int c = 0; c < static_cast<int>(picture[i].size()); ++c) {
                const char ch = picture[i][c];
                if (ch == 'X') {
                    Place(r, c, 0);
                } else if (ch >= '0' && ch <= '8') {
                    Place(r, c, ch - '0');
                }
            }
        }
    }

    // The board as a picture, top row first: 'X' for a block, '.' for an empty cell.
    std::vector<std::string> Picture() const {
        std::vector<std::string> rows;
        for (int r = grid->numberRow - 1; r >= 0; --r) {
            std::string line;
            for (int c = 0; c < grid->numberCol; ++c) {
                line += grid->At(r, c) != nullptr ? 'X' : '.';
            }
            rows.push_back(line);
        }
        return rows;
    }

    std::vector<Cell> Occupied() const {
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

    // --- pieces ------------------------------------------------------------------------
    Blocks Piece(Type type, engine::Vec2 pos = {0, -20}, float scale = 1) {
        return creater->CreatePattem(type, pos, scale);
    }

    // What a committed drop does before it asks for the clear: one board block per block of
    // the piece, on its cell, in the piece's order.
    Blocks Drop(const Blocks& piece, int mainRow, int mainCol) {
        Blocks placed;
        for (const CubeUnit* unit : piece) {
            const int r = mainRow + unit->indexRow - piece[0]->indexRow;
            const int c = mainCol + unit->indexCol - piece[0]->indexCol;
            placed.push_back(Place(r, c, unit->myData.ID));
        }
        return placed;
    }

    // The clear a committed drop asks for, its points going to the score as the drop's do; the
    // board asked for it by hand, so the game takes over what the cells and the panel show.
    void Clear(const Blocks& placed, float wait, bool& isCollect) {
        const int points = grid->CheckGrid(placed, wait, isCollect);
        inGame->SetNewScore(points, static_cast<int>(placed.size()));
        gamePlay->AdoptShown();
    }

    // The cells a piece covers with its main block on (row, col).
    static std::vector<Cell> CoveredCells(const Blocks& piece, int row, int col) {
        std::vector<Cell> cells;
        for (const CubeUnit* b : piece) {
            cells.emplace_back(row + b->indexRow - piece[0]->indexRow,
                               col + b->indexCol - piece[0]->indexCol);
        }
        std::sort(cells.begin(), cells.end());
        return cells;
    }

    // A piece put in a slot the way the saved game does it: unturned, no pop-in, lit.
    void Put(int i, Type type, int turns = 0) {
        gamePlay->Offer(i, type, turns);
        slots[i]->FixCenterPos();
    }

    // Every block ever made, wherever it is now.
    std::size_t CountBlocks() {
        std::size_t n = 0;
        for (const auto& child : fx.engine.activeScene()->root().children()) {
            n += child->name() == "Cube" ? 1 : 0;
        }
        return n;
    }
    static engine::Vec2 PosOf(const engine::Node& n) { return n.WorldPosition().xy(); }

    // --- clock and pointer (the pointer needs the play scene) ---------------------------
    void Frame() { fx.engine.RunFrame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    void PressSlot(int i) {
        fx.platform.Press(camera->WorldToScreen(PosOf(slots[i]->node())));
        Frame();
    }
    void WaitGrowth() {
        for (int i = 0; i < 60 && plane->isScaling; ++i) {
            Frame();
        }
    }
    // Moves the finger so that the held piece's main block stands on `main` (world point).
    void AimMainAt(engine::Vec2 main) {
        const engine::Vec2 finger =
            main - plane->listBlockLocalPos[0] - engine::Vec2{0, kDistanceTouch};
        fx.platform.Move(camera->WorldToScreen(finger));
        Frame();
    }
    void AimMainAtCell(int row, int col) {
        AimMainAt({static_cast<float>(col), static_cast<float>(row)});
    }
    void Release() {
        fx.platform.Release();
        Frame();
    }
    // Lift slot i, let the growth finish, aim at the cell and let go.
    void DragDrop(int i, int row, int col) {
        PressSlot(i);
        WaitGrowth();
        AimMainAtCell(row, col);
        Release();
    }
    const std::vector<std::string>& Played() { return fx.platform.fakeAudio().played; }

    fakes::FakeEngine fx;
    std::array<engine::Sprite, kColours> palette{};
    std::vector<tessel::InputAudio> clips;
    tessel::MainObjControl* registry = nullptr;  // the world's own
    tessel::MainCanvas canvas;

    tessel::Grid* grid = nullptr;
    tessel::GamePlay* gamePlay = nullptr;
    tessel::PattemCreater* creater = nullptr;
    tessel::ColorControl* colors = nullptr;
    tessel::EffectCtr* effectCtr = nullptr;
    tessel::ScoreCtr* scoreCtr = nullptr;
    tessel::InGameScript* inGame = nullptr;
    tessel::NextViewerControl* tray = nullptr;
    std::array<NextViewer*, 3> slots{};
    engine::Camera* camera = nullptr;
    PlaneView* plane = nullptr;
    tessel::GroundView* ground = nullptr;
    tessel::ShowHelpCtr* help = nullptr;
    tessel::LostScript* lost = nullptr;
    tessel::MainAudio* audio = nullptr;
    tessel::Tutorial* tutorial = nullptr;

  private:
    // Takes the parts of the game's own world and gives them the pace and the layout the
    // tests are written for; the score panel and the game over come bare, without screens.
    void Adopt(engine::Scene& s, const SceneOptions& o) {
        tessel::MainObjControl& reg =
            *s.root().Find("MainObjControl")->GetComponent<tessel::MainObjControl>();
        registry = &reg;
        colors = reg.colorControl;
        colors->sprites.clear();
        for (int i = 0; i < kColours; ++i) {
            palette[i].name = "colour" + std::to_string(i);
            colors->sprites.push_back({&palette[i], i});
        }
        creater = reg.pattemCreater;
        const float durationDrop = o.durationDrop;
        creater->cubeTemplate = [durationDrop, made = creater->cubeTemplate](
                                    engine::Scene& sc, engine::Node* parent) -> engine::Node& {
            engine::Node& n = made(sc, parent);
            n.GetComponent<CubeUnit>()->durationDrop = durationDrop;
            return n;
        };
        for (CubeUnit* pooled : creater->listCube) {
            pooled->durationDrop = durationDrop;
        }
        grid = reg.grid;
        gamePlay = reg.gamePlay;
        grid->numberRow = o.rows;
        grid->numberCol = o.cols;
        grid->waitDelete = o.waitDelete;
        grid->waitPerUnit = o.waitPerUnit;

        tray = reg.nextViewerCtr;
        for (int i = 0; i < 3; ++i) {
            NextViewer& slot = *tray->listView[i];
            slot.node().localPosition = {o.firstSlot.x + 2.5f * static_cast<float>(i),
                                         o.firstSlot.y, 0};
            slot.node().GetComponent<engine::PointerArea>()->size = {2, 2};
            slot.scale = kSlotScale;
            slot.durationLight = o.durationLight;
            slot.duration = 0.1f;
            slot.durationIn = o.durationIn;
            slot.outScale = 0.6f;
            slots[i] = &slot;
        }

        camera = reg.planeViewCrt->camera;
        plane = reg.planeViewCrt;
        plane->scale = 1;
        plane->scaleSmall = 0.5f;
        plane->distanceTouch = kDistanceTouch;
        plane->liftSteps = {0.75f, 1.0f, 1.25f};
        plane->duration = 0.1f;
        plane->speedMoveDrop = 20;
        ground = reg.groundView;
        help = reg.helpCtr;
        tutorial = reg.tutorial;
        audio = &*s.root().Find("MainAudio")->GetComponent<tessel::MainAudio>();
        audio->listInputAudio = clips;
        scoreCtr = reg.scoreCtr;
        effectCtr = reg.effectCtr;

        inGame = &s.CreateNode("InGame").AddComponent<tessel::InGameScript>();
        lost = &s.CreateNode("Lost").AddComponent<tessel::LostScript>();
        canvas.inGameScript = inGame;
        canvas.lostScript = lost;
    }

    // The game's main.json; the pool left cold unless asked.
    static const tessel::scenes::SceneFile& World(bool warmPool) {
        static const tessel::scenes::SceneFile warm =
            tessel::scenes::LoadSceneFile(TESSEL_ASSET_DIR, "main");
        static const tessel::scenes::SceneFile cold = [] {
            tessel::scenes::SceneFile file = warm;
            file.values()["block"]["poolSize"] = 0;
            return file;
        }();
        return warmPool ? warm : cold;
    }

    // 60 pixels per cell on 540 x 960, the board's corner cell at (200, 600).
    void FitCamera() {
        camera->node().localPosition = kCameraAt;
        camera->halfHeight = 8;
        registry->camScript->pos2 = kCameraAt;
        registry->camScript->normalPos = kCameraAt;
    }
    static constexpr engine::Vec3 kCameraAt{3.5f, 2, 0};
};

// The board scene, 8 x 8; a test may Build another size in its own SetUp.
class BoardFixture : public GameFixture {
  protected:
    void SetUp() override { Build({}); }
};

// The play scene, 8 x 8: pieces are lifted from the tray and dropped with a scripted finger.
class TrayFixture : public GameFixture {
  protected:
    void SetUp() override { Build(SceneOptions::Play()); }
};

}  // namespace game_test
