// A start of the whole main scene on arbitrary stored values: the saved game, its flag, the
// first-run marker, the best score and the sound switch come from the input, then a few drops
// are played and the app is sent away once. Nothing may crash, hang or break a rule of play.
//
// Input: the saved-game text up to the first newline; the bytes after it (if any) choose the
// other stored values, the random seed and the drops. A plain saved-game text is therefore a
// restored normal game with no drops.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/MainState.h"
#include "game/board/PattemCreater.h"
#include "game/board/SaveText.h"
#include "game/flow/InGameScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/scenes/SceneLoader.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/store/MemoryStore.h"

#ifndef TESSEL_ASSET_DIR
#define TESSEL_ASSET_DIR "assets"
#endif

namespace {

using tessel::CubeUnit;
using tessel::MainState;
using tessel::NextViewer;
using tessel::SavedGame;

// Nothing is drawn, so the screen only shapes the camera; the finger works in unrounded pixels.
constexpr int kScreenWidth = 36;
constexpr int kScreenHeight = 64;
// Long enough for the camera move-in and the first deal (0.7 s) of a fresh game.
constexpr int kSettleFrames = 60;
constexpr int kGrowthFrames = 30;
constexpr int kAfterDropFrames = 20;
constexpr int kMaxDrops = 4;

// What the store holds at the start, and what the player then does.
struct Scenario {
    struct Drop {
        int slot = 0;
        int row = 0;
        int col = 0;
        bool firstFit = false;  // aim at the first place the piece fits, whatever row/col say
    };

    std::string continueData;
    int continueFlag = 1;
    std::optional<int> timePlay = 1;
    std::optional<int> best;
    std::optional<int> sound;
    bool mistyped = false;  // the saved game and its flag stored under the other value type
    std::uint32_t seed = 0;
    std::vector<Drop> drops;
};

// The control bytes, read front to back; past the end every byte reads as 0.
class ControlBytes {
  public:
    explicit ControlBytes(std::string_view bytes) : bytes_(bytes) {}
    int Byte() { return next_ < bytes_.size() ? static_cast<unsigned char>(bytes_[next_++]) : 0; }
    // Four bytes, lowest first.
    std::uint32_t Word() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            value |= static_cast<std::uint32_t>(Byte()) << shift;
        }
        return value;
    }
    int Int() { return static_cast<int>(Word()); }

  private:
    std::string_view bytes_;
    std::size_t next_ = 0;
};

// Control bytes: flags; then, as the flags ask, the "continue", "timeplay", "best" and "sound"
// values (4 bytes each); the random seed (4 bytes); the number of drops; per drop its slot,
// row, column and whether to aim at the first place the piece fits.
Scenario ReadScenario(std::string_view input) {
    const std::size_t newline = input.find('\n');
    Scenario s;
    s.continueData = std::string(input.substr(0, newline));
    if (newline == std::string_view::npos) {
        return s;
    }
    ControlBytes controls(input.substr(newline + 1));
    const int flags = controls.Byte();
    if (flags & 0x01) {
        s.continueFlag = controls.Int();
    }
    if (flags & 0x02) {
        s.timePlay = controls.Int();
    }
    if (flags & 0x04) {
        s.timePlay.reset();  // the very first start
    }
    if (flags & 0x08) {
        s.best = controls.Int();
    }
    if (flags & 0x10) {
        s.sound = controls.Int();
    }
    s.mistyped = (flags & 0x20) != 0;
    s.seed = controls.Word();
    const int drops = controls.Byte() % (kMaxDrops + 1);
    for (int i = 0; i < drops; ++i) {
        Scenario::Drop d;
        d.slot = controls.Byte() % 3;
        d.row = controls.Byte() % 8;
        d.col = controls.Byte() % 8;
        d.firstFit = (controls.Byte() & 1) != 0;
        s.drops.push_back(d);
    }
    return s;
}

void FillStore(platform::MemoryStore& store, const Scenario& s) {
    if (s.mistyped) {
        store.SetInt("continuedata", static_cast<int>(s.continueData.size()));
        store.SetString("continue", std::to_string(s.continueFlag));
    } else {
        store.SetString("continuedata", s.continueData);
        store.SetInt("continue", s.continueFlag);
    }
    if (s.timePlay) {
        store.SetInt("timeplay", *s.timePlay);
    }
    if (s.best) {
        store.SetInt("best", *s.best);
    }
    if (s.sound) {
        store.SetInt("sound", *s.sound);
    }
}

void Require(bool ok, const char* rule) {
    if (!ok) {
        std::fprintf(stderr, "broken rule: %s (state %s, %s)\n", rule,
                     tessel::ToString(MainState::state), tessel::ToString(MainState::typePlay));
        std::abort();
    }
}

std::string AssetRoot() {
    const char* env = std::getenv("TESSEL_ASSETS");
    return env != nullptr ? env : TESSEL_ASSET_DIR;
}

// An empty scene to leave the main scene for at the end of every input.
constexpr const char* kIdleScene = "FuzzIdle";

// The headless platform without its pixels: filling pixels is most of a frame's cost and
// decides nothing in the game. What would be drawn is still checked against the renderer's
// contract, so a draw list that would read out of range fails here as it would in the renderer.
class UndrawnPlatform final : public engine::Platform, engine::Renderer, engine::TextureFactory {
  public:
    UndrawnPlatform() : headless_(kScreenWidth, kScreenHeight) {}

    platform::HeadlessPlatform& headless() { return headless_; }

    void PollEvents(engine::PlatformEvents& out) override { headless_.PollEvents(out); }
    engine::Vec2 ScreenSize() const override { return headless_.ScreenSize(); }
    double EndFrame(int targetFrameRate) override { return headless_.EndFrame(targetFrameRate); }
    engine::Renderer& renderer() override { return *this; }
    engine::AudioDevice& audio() override { return headless_.audio(); }
    engine::TextureFactory& textures() override { return *this; }
    void OpenURL(const std::string& url) override { headless_.OpenURL(url); }

    void Present(const engine::DrawList& list) override;
    bool Screenshot(const std::string& /*path*/) override { return false; }

    engine::TextureId CreateTexture(const engine::Image& image) override {
        const engine::TextureId id = factory_.CreateTexture(image);
        if (id != engine::kNoTexture) {
            textures_.insert(id);
        }
        return id;
    }
    engine::Vec2 TextureSize(engine::TextureId id) const override {
        return factory_.TextureSize(id);
    }

  private:
    platform::HeadlessPlatform headless_;
    engine::TextureFactory& factory_ = headless_.textures();
    std::set<engine::TextureId> textures_;
};

void UndrawnPlatform::Present(const engine::DrawList& list) {
    for (const engine::DrawCommand& cmd : list.commands) {
        const std::size_t end = std::size_t{cmd.first} + cmd.count;
        if (cmd.kind == engine::DrawCommand::Kind::Text) {
            Require(end <= list.text.size(), "a text command stays inside the draw list's text");
            continue;
        }
        Require(cmd.texture == engine::kNoTexture || textures_.count(cmd.texture) == 1,
                "a draw command's texture was made");
        Require(end <= list.indices.size(), "a draw command stays inside the index list");
        for (std::size_t i = cmd.first; i < end; ++i) {
            Require(list.indices[i] < list.vertices.size(), "every index names a vertex");
        }
    }
}

// The platform, the engine and its loaded assets outlive every input: they keep no game state
// from one start to the next (the scene goes, the store and random are renewed).
struct Device {
    UndrawnPlatform platform;
    platform::SdlImageCodec codec;
    platform::MemoryStore store;
    engine::Engine engine{platform, store, codec, engine::EngineConfig{AssetRoot(), 1, 1.0}};

    Device() {
        tessel::RegisterScenes(engine);
        engine.RegisterScene(kIdleScene, [](engine::Scene&) {});
        engine.LoadScene(kIdleScene);
    }
};

Device& TheDevice() {
    static Device device;
    return device;
}

// One start of the game: a new store, the random source seeded, the clock from zero.
class Run {
  public:
    explicit Run(const Scenario& s) : device_(TheDevice()), engine_(device_.engine) {
        device_.store = platform::MemoryStore{};
        FillStore(device_.store, s);
        engine_.random.Seed(s.seed);
        RestartClock();
        MainState::ResetToStart();
        platform().nullAudio().TakePlayed();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    // The main scene goes within the input, so that its memory is accounted to it.
    ~Run() { engine_.LoadScene(kIdleScene); }

    // The main scene straight away (the loading scene only shows lights), as a new process
    // would start it.
    void Start() {
        MainState::ResetToStart();
        engine_.LoadScene(tessel::kMainScene);
    }

    platform::MemoryStore& store() { return device_.store; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_.RunFrame();
        }
    }

    tessel::MainObjControl& objects() { return *tessel::MainObjControl::Instant(); }
    tessel::Grid& grid() { return *objects().grid; }
    tessel::NextViewerControl& tray() { return *objects().nextViewerCtr; }
    tessel::PlaneView& drag() { return *objects().planeViewCrt; }
    int score() { return tessel::MainCanvas::Main()->inGameScript->scoreInt; }
    int colours() { return static_cast<int>(objects().colorControl->sprites.size()); }

    // A drag from the slot to the cell with the finger, as a player does it.
    void Play(const Scenario::Drop& d) {
        NextViewer& slot = *tray().listView[static_cast<std::size_t>(d.slot)];
        if (MainState::state != MainState::State::Ingame || slot.listBlock.empty()) {
            return;
        }
        const engine::Camera& cam = *engine_.activeScene()->mainCamera;
        const engine::Vec2 at = cam.WorldToScreen(slot.node().WorldPosition().xy());
        platform().Press(at.x, at.y);
        Frames(2);
        for (int i = 0; i < kGrowthFrames && drag().isScaling; ++i) {
            Frames(1);
        }
        if (drag().state == tessel::PlaneView::State::Drag && !drag().listBlockLocalPos.empty()) {
            tessel::Cell cell{d.row, d.col};
            if (d.firstFit) {
                cell = grid().GetPlacePattem(drag().listBlock);
            }
            const engine::Vec2 main{static_cast<float>(cell.C), static_cast<float>(cell.R)};
            const engine::Vec2 finger =
                main - drag().listBlockLocalPos[0] - engine::Vec2{0, drag().distanceTouch};
            const engine::Vec2 to = cam.WorldToScreen(finger);
            platform().Move(to.x, to.y);
            Frames(2);
        }
        platform().Release();
        Frames(kAfterDropFrames);
    }

    void Background() {
        platform().Background();
        Frames(1);
    }
    void Foreground() {
        platform().Foreground();
        Frames(1);
    }

  private:
    platform::HeadlessPlatform& platform() { return device_.platform.headless(); }
    // As a new engine has it: the first frame is one step long.
    void RestartClock() {
        engine_.time = engine::Time{};
        engine_.time.unscaledDeltaTime = static_cast<float>(platform().step());
        engine_.time.deltaTime = engine_.time.unscaledDeltaTime;
    }

    Device& device_;
    engine::Engine& engine_;
};

// What the start-up decides from the store, by the getters' rules (absent or mistyped is 0).
struct Expected {
    bool normal = false;
    bool restore = false;
    std::string text;
    std::optional<SavedGame> game;
};

Expected Expect(Run& run) {
    Expected e;
    platform::MemoryStore& store = run.store();
    e.normal = store.GetInt("timeplay") != 0;
    e.text = store.GetString("continuedata");
    e.restore = e.normal && store.GetInt("continue") != 0;
    return e;
}

bool SameCells(tessel::Grid& grid, const SavedGame& game) {
    for (int r = 0; r < grid.numberRow; ++r) {
        for (int c = 0; c < grid.numberCol; ++c) {
            const int v = game.cells[static_cast<std::size_t>(r * grid.numberCol + c)];
            const CubeUnit* b = grid.At(r, c);
            if ((v <= 8) != (b != nullptr) || (b != nullptr && b->myData.ID != v)) {
                return false;
            }
        }
    }
    return true;
}

bool BoardEmpty(tessel::Grid& grid) {
    return std::all_of(grid.grid.begin(), grid.grid.end(),
                       [](const CubeUnit* b) { return b == nullptr; });
}

// Right after the first frame: the saved game is back exactly and saved again at once (the flag
// set, the text the game on the board), or a fresh game waits for its deal with the flag cleared
// and a read text emptied.
void CheckStart(Run& run, const Expected& e) {
    Require(MainState::state == MainState::State::Ingame, "the start-up ends in game");
    Require((MainState::typePlay == MainState::TypePlay::Normal) == e.normal,
            "the first-run marker decides the tutorial");
    Require(run.store().GetInt("timeplay") != 0, "the first-run marker is stored at once");
    if (!e.normal) {
        return;
    }
    tessel::Grid& grid = run.grid();
    const std::optional<SavedGame> game =
        e.restore ? tessel::ParseSaveText(e.text, grid.numberRow, grid.numberCol, run.colours())
                  : std::nullopt;
    if (!game) {
        Require(run.store().GetInt("continue") == 0, "a fresh start clears the saved-game flag");
        if (e.restore && !e.text.empty()) {
            Require(run.store().GetString("continuedata").empty(), "a read save is emptied");
        }
        Require(BoardEmpty(grid), "a fresh game starts on an empty board");
        Require(run.score() == 0, "a fresh game starts at score 0");
        return;
    }
    Require(SameCells(grid, *game), "the saved board comes back cell by cell");
    Require(run.score() == game->score, "the saved score comes back");
    const bool anyPiece = std::any_of(game->tray.begin(), game->tray.end(),
                                      [](const auto& slot) { return slot.has_value(); });
    for (std::size_t i = 0; i < game->tray.size(); ++i) {
        const NextViewer& slot = *run.tray().listView[i];
        if (!anyPiece) {
            Require(slot.state != NextViewer::State::Null, "an empty saved tray is dealt anew");
            continue;
        }
        const auto& saved = game->tray[i];
        Require((slot.state == NextViewer::State::Null) == !saved.has_value(),
                "each saved slot comes back filled or empty");
        if (saved) {
            Require(slot.myType == saved->type, "a saved piece keeps its type");
            Require(slot.rotateTime == saved->rotateTime, "a saved piece keeps its turns");
        }
    }
    Require(run.store().GetInt("continue") == 1, "a restored game is saved again at once");
    const std::optional<SavedGame> again = tessel::ParseSaveText(
        run.store().GetString("continuedata"), grid.numberRow, grid.numberCol, run.colours());
    Require(again.has_value() && SameCells(grid, *again) && again->score == run.score(),
            "the game saved again is the game on the board");
}

// Every board cell's block knows its cell, has a palette colour and rests on its cell.
void CheckBoard(Run& run) {
    tessel::Grid& grid = run.grid();
    Require(grid.grid.size() == static_cast<std::size_t>(grid.numberRow * grid.numberCol),
            "the board has one entry per cell");
    for (int r = 0; r < grid.numberRow; ++r) {
        for (int c = 0; c < grid.numberCol; ++c) {
            const CubeUnit* b = grid.At(r, c);
            if (b == nullptr) {
                continue;
            }
            Require(b->row == r && b->col == c, "a board block's row and col are its cell's");
            Require(b->myData.ID >= 0 && b->myData.ID < run.colours(),
                    "a board block has a palette colour");
            const engine::Vec2 at = b->node().WorldPosition().xy();
            Require(std::fabs(at.x - static_cast<float>(c)) < 1e-3f &&
                        std::fabs(at.y - static_cast<float>(r)) < 1e-3f,
                    "a settled board block sits on its cell");
        }
    }
}

// A slot is empty with no blocks, or holds blocks of its type; in normal play a piece is lit
// exactly when it fits somewhere.
void CheckTray(Run& run) {
    const bool rulesApply = MainState::state == MainState::State::Ingame &&
                            MainState::typePlay == MainState::TypePlay::Normal;
    for (const NextViewer* slot : run.tray().listView) {
        if (slot->state == NextViewer::State::Null) {
            Require(slot->listBlock.empty(), "an empty slot holds no blocks");
            continue;
        }
        Require(!slot->listBlock.empty(), "a filled slot holds blocks");
        Require(slot->rotateTime >= 0, "a slot's turn count is not negative");
        for (const CubeUnit* b : slot->listBlock) {
            Require(b->thisType == slot->myType, "a slot's blocks are of its piece type");
        }
        if (rulesApply) {
            const bool fits = !run.grid().InvalidPlacePattem(slot->listBlock);
            Require(fits == (slot->state == NextViewer::State::Show),
                    "a piece is lit exactly when it fits somewhere");
        }
    }
}

// A game in play always has a piece to play: an empty tray is dealt and a tray where
// nothing fits ends the game.
void CheckGameGoesOn(Run& run) {
    if (MainState::state != MainState::State::Ingame ||
        MainState::typePlay != MainState::TypePlay::Normal) {
        return;
    }
    const auto& slots = run.tray().listView;
    Require(std::any_of(slots.begin(), slots.end(),
                        [](const NextViewer* s) { return s->state == NextViewer::State::Show; }),
            "a game in play has a piece that fits, or is over");
}

// No block is in two places: the board, a slot, the held piece and the pool own disjoint sets.
void CheckOwnership(Run& run) {
    std::set<const CubeUnit*> seen;
    const auto claim = [&seen](const CubeUnit* b) {
        Require(b != nullptr, "no owner holds a missing block");
        Require(seen.insert(b).second, "no block is in two places");
    };
    for (const CubeUnit* b : run.grid().grid) {
        if (b != nullptr) {
            claim(b);
        }
    }
    for (const NextViewer* slot : run.tray().listView) {
        for (const CubeUnit* b : slot->listBlock) {
            claim(b);
        }
    }
    for (const CubeUnit* b : run.drag().listBlock) {
        claim(b);
    }
    for (const CubeUnit* b : run.objects().pattemCreater->listCube) {
        claim(b);
    }
}

void CheckScore(Run& run) {
    Require(run.score() >= 0, "the score is not negative");
}

// Sent away in play, the game is written whole and reads back as the game on the board; sent
// away in any other state, the stored game stays as it was. True when the game was saved.
bool CheckSaveWriter(Run& run) {
    const bool playing =
        MainState::state == MainState::State::Ingame || MainState::state == MainState::State::Pause;
    const int flagBefore = run.store().GetInt("continue");
    const std::string textBefore = run.store().GetString("continuedata");
    run.Background();
    if (!playing) {
        Require(run.store().GetInt("continue") == flagBefore, "no save outside play (flag)");
        Require(run.store().GetString("continuedata") == textBefore, "no save outside play");
        return false;
    }
    Require(run.store().GetInt("continue") == 1, "a save sets the flag");
    tessel::Grid& grid = run.grid();
    const std::optional<SavedGame> game = tessel::ParseSaveText(
        run.store().GetString("continuedata"), grid.numberRow, grid.numberCol, run.colours());
    Require(game.has_value(), "a written save reads back");
    Require(SameCells(grid, *game), "a written save holds the board");
    Require(game->score == run.score(), "a written save holds the score");
    for (std::size_t i = 0; i < game->tray.size(); ++i) {
        const NextViewer& slot = *run.tray().listView[i];
        const auto& saved = game->tray[i];
        Require((slot.state == NextViewer::State::Null) == !saved.has_value(),
                "a written save holds which slots are filled");
        if (saved) {
            Require(saved->type == slot.myType && saved->rotateTime == slot.rotateTime,
                    "a written save holds each piece's type and turns");
        }
    }
    return true;
}

void CheckPlay(Run& run) {
    CheckBoard(run);
    CheckTray(run);
    CheckGameGoesOn(run);
    CheckOwnership(run);
    CheckScore(run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Scenario scenario =
        ReadScenario(std::string_view(reinterpret_cast<const char*>(data), size));
    Run run(scenario);
    const Expected expected = Expect(run);
    run.Start();
    run.Frames(1);
    CheckStart(run, expected);
    run.Frames(kSettleFrames);
    CheckPlay(run);
    const int startScore = run.score();
    int scored = 0;
    for (const Scenario::Drop& d : scenario.drops) {
        const int before = run.score();
        run.Play(d);
        scored += run.score() > before ? 1 : 0;
        CheckPlay(run);
    }
    if (std::getenv("TESSEL_FUZZ_TRACE") != nullptr) {
        std::fprintf(stderr, "%s, %s: score %d -> %d, %d of %zu drops placed\n",
                     tessel::ToString(MainState::typePlay), tessel::ToString(MainState::state),
                     startScore, run.score(), scored, scenario.drops.size());
    }
    const bool saved = CheckSaveWriter(run);
    run.Foreground();
    if (saved) {
        // The next start, as after the system ended the app in the background: the game comes
        // back as it was sent away.
        const Expected next = Expect(run);
        run.Start();
        run.Frames(1);
        CheckStart(run, next);
        CheckPlay(run);
    }
    return 0;
}
