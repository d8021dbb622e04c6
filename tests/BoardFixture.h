/*
 * Builds a playable board scene in code and gives tests short ways to fill it, read it back and
 * drop pieces on it. Build resets the shared game state, creates the scene, enters its components
 * in the two registries and then preloads the board, tray and score display; that order matters
 * because components look each other up through the registries. Layout and Drop both go through
 * Place, which creates a block and records it in the grid, and Picture reads the same grid. Rows
 * count upwards from 0 at the bottom, whereas pictures list the top row first. Time advances only
 * through RunFrames.
 */
#pragma once
// A small main scene for board tests: the board, the block pool, a palette of nine colours,
// the tray with its three slots, the score display, score pop-ups and clear bursts, all
// reached through the registries, on the fixed 1/60 s clock.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "engine/Node.h"
#include "engine/ParticleEmitter.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/board/Settings.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/MainState.h"
#include "game/fx/EffectCtr.h"
#include "game/fx/ScoreCtr.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"

namespace board_test {

using tessel::CubeUnit;
using Type = tessel::TypePattem::Type;
using Blocks = std::vector<CubeUnit*>;

class BoardFixture : public ::testing::Test {
protected:
    static constexpr int kColours = 9;
    static constexpr float kSlotScale = 0.5f;

    // Gives each test an 8 by 8 board; a test that needs another size calls Build again, which
    // replaces the scene, the registries and the component pointers.
    void SetUp() override { Build(8, 8); }

    // Pointers to nodes, blocks or components obtained before a call belong to the earlier scene
    // and must not be used after it.
    void Build(int rows, int cols) {
        tessel::MainState::ResetToStart();
        tessel::Settings::Use(fx.store);
        registry = std::make_unique<tessel::MainObjControl>();
        canvas = std::make_unique<tessel::MainCanvas>();
        // The static pointers are plain views of the objects owned by this fixture, so they are
        // set again with each new pair, ahead of the load, in which components may already look
        // them up.
        tessel::MainObjControl::main = registry.get();
        tessel::MainCanvas::mainCanvas = canvas.get();
        // BuildScene runs within this call and fills the component pointers that the lines below
        // copy into the registries.
        fx.Load([&](engine::Scene& s) { BuildScene(s, rows, cols); });
        registry->grid = grid;
        registry->pattemCreater = creater;
        registry->colorControl = colors;
        registry->effectCtr = effectCtr;
        registry->scoreCtr = scoreCtr;
        registry->nextViewerCtr = tray;
        canvas->inGameScript = inGame;
        // Preloading comes last, when the grid's size, the tray's slots and the registry entries
        // are all set.
        grid->Preload();
        tray->Preload();
        scoreCtr->Preload();
    }

    // A board block of palette colour `id` on (r, c), as a committed placement leaves it.
    CubeUnit* Place(int r, int c, int id = 0) {
        // Columns run along x and rows along y, one unit per cell, so Place(2, 5) puts the block
        // at x 5, y 2. The block's own row and col and the grid's entry must agree with that
        // position. An occupied cell is overwritten without a check, so place on empty cells.
        CubeUnit* b = creater->CreateABlock({static_cast<float>(c), static_cast<float>(r)}, 1);
        b->SetSprite(colors->GetSpriteData(id));
        b->row = r;
        b->col = c;
        grid->At(r, c) = b;
        return b;
    }

    // Fills the board from a picture, top row first: 'X' a block (colour 0), digits a block of
    // that colour, anything else empty.
    void Layout(const std::vector<std::string>& picture) {
        // The picture should fit the board. Blocks already there stay, because an empty character
        // skips its cell rather than clearing it.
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
                // Colour is dropped, so a board laid out with digits reads back as 'X'.
                line += grid->At(r, c) != nullptr ? 'X' : '.';
            }
            rows.push_back(line);
        }
        return rows;
    }

    // The default position lies well below row 0, which keeps a piece made only for its shape away
    // from the board.
    Blocks Piece(Type type, engine::Vec2 pos = {0, -20}, float scale = 1) {
        return creater->CreatePattem(type, pos, scale);
    }

    // What a committed drop does before it asks for the clear: one board block per block of
    // the piece, on its cell, in the piece's order.
    Blocks Drop(const Blocks& piece, int mainRow, int mainCol) {
        // The piece itself is left untouched: its blocks are read for shape and colour, and new
        // ones are placed. Each target cell must be on the board and free. An empty piece gives an
        // empty result.
        Blocks placed;
        for (const CubeUnit* unit : piece) {
            // The first block is the anchor that lands on the given cell, and the others keep
            // their distance from it. With the anchor at index column 1 and another block at 3, a
            // drop on column 4 puts that block on 4 + 3 - 1 = 6.
            const int r = mainRow + unit->indexRow - piece[0]->indexRow;
            const int c = mainCol + unit->indexCol - piece[0]->indexCol;
            placed.push_back(Place(r, c, unit->myData.ID));
        }
        return placed;
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            fx.engine.RunFrame();
        }
    }

    // Declared first and so destroyed last, after the registries and the palette that its scene's
    // components refer to.
    fakes::FakeEngine fx;
    // ColorControl keeps the addresses of these sprites, so they live in a fixed array whose
    // elements never move.
    std::array<engine::Sprite, kColours> palette{};
    std::unique_ptr<tessel::MainObjControl> registry;
    std::unique_ptr<tessel::MainCanvas> canvas;
    // From here on the pointers are borrowed from the scene; Build fills them anew, and nothing
    // here deletes them.
    tessel::Grid* grid = nullptr;
    tessel::PattemCreater* creater = nullptr;
    tessel::ColorControl* colors = nullptr;
    tessel::EffectCtr* effectCtr = nullptr;
    tessel::ScoreCtr* scoreCtr = nullptr;
    tessel::InGameScript* inGame = nullptr;
    tessel::NextViewerControl* tray = nullptr;
    std::array<tessel::NextViewer*, 3> slots{};

private:
    void BuildScene(engine::Scene& s, int rows, int cols) {
        grid = &s.CreateNode("Grid").AddComponent<tessel::Grid>();
        grid->numberRow = rows;
        grid->numberCol = cols;
        // These delays and the durations below are in seconds and decide how many frames a test
        // must run: at 1/60 s a frame, 0.2 is about 12 frames and 0.05 about 3.
        grid->waitDelete = 0.2f;
        grid->waitPerUnit = 0.05f;

        creater = &s.CreateNode("PattemCreater").AddComponent<tessel::PattemCreater>();
        // The templates are functions that build a fresh node under the given parent on each call,
        // so they capture nothing and depend on no fixture state.
        creater->cubeTemplate = [](engine::Scene& scene, engine::Node* parent) -> engine::Node& {
            engine::Node& n = scene.CreateNode("Cube", parent);
            n.AddComponent<engine::SpriteRenderer>();
            n.AddComponent<CubeUnit>().durationDrop = 0.1f;
            return n;
        };

        colors = &s.CreateNode("ColorControl").AddComponent<tessel::ColorControl>();
        for (int i = 0; i < kColours; ++i) {
            palette[i].name = "colour" + std::to_string(i);
            // The id equals the index, which lets a digit in a Layout picture serve directly as
            // the colour id.
            colors->sprites.push_back({&palette[i], i});
        }

        effectCtr = &s.CreateNode("EffectCtr").AddComponent<tessel::EffectCtr>();
        effectCtr->particleTemplate = [](engine::Scene& scene,
                                         engine::Node* parent) -> engine::Node& {
            engine::Node& n = scene.CreateNode("Burst", parent);
            n.AddComponent<engine::ParticleEmitter>();
            return n;
        };
        // One gradient per palette colour, so that any colour id is a valid index here as well.
        effectCtr->listGradientColor.assign(kColours, engine::Gradient{});

        scoreCtr = &s.CreateNode("ScoreCtr").AddComponent<tessel::ScoreCtr>();
        scoreCtr->scoreTemplate = [](engine::Scene& scene, engine::Node* parent) -> engine::Node& {
            engine::Node& n = scene.CreateNode("Score", parent);
            // The label sits on a child node, unlike the praise image below, whose renderer is on
            // the root node itself.
            scene.CreateNode("Text", &n).AddComponent<engine::TextLabel>();
            return n;
        };
        scoreCtr->imageTemplate = [](engine::Scene& scene, engine::Node* parent) -> engine::Node& {
            engine::Node& n = scene.CreateNode("Praise", parent);
            n.AddComponent<engine::SpriteRenderer>();
            return n;
        };

        inGame = &s.CreateNode("InGame").AddComponent<tessel::InGameScript>();

        engine::Node& trayNode = s.CreateNode("Tray");
        tray = &trayNode.AddComponent<tessel::NextViewerControl>();
        for (int i = 0; i < 3; ++i) {
            engine::Node& slotNode = s.CreateNode("Slot" + std::to_string(i), &trayNode);
            // The slots stand at x 1.5, 4 and 6.5, three units below row 0, so resting pieces stay
            // clear of the board.
            slotNode.localPosition = {1.5f + 2.5f * static_cast<float>(i), -3, 0};
            slots[i] = &slotNode.AddComponent<tessel::NextViewer>();
            slots[i]->index = i;
            slots[i]->scale = kSlotScale;
            slots[i]->durationLight = 0.2f;
            slots[i]->duration = 0.1f;
            slots[i]->durationIn = 0.1f;
            slots[i]->outScale = 0.6f;
            // The tray and the fixture hold the same slots in the same order, and index matches
            // both, so slot numbers mean the same in tests and in the tray.
            tray->listView[i] = slots[i];
        }
    }
};

}  // namespace board_test
