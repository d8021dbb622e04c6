#include "game/scenes/SceneLoader.h"

#include <stdexcept>
#include <string>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/MeshRenderer.h"
#include "engine/Node.h"
#include "engine/ParticleEmitter.h"
#include "engine/PointerArea.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextLabel.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/board/ColorControl.h"
#include "game/board/CubeUnit.h"
#include "game/board/Grid.h"
#include "game/board/PattemCreater.h"
#include "game/flow/AdsController.h"
#include "game/flow/AutoPlay.h"
#include "game/flow/FaderControl.h"
#include "game/flow/GameMode.h"
#include "game/flow/GamePlay.h"
#include "game/flow/InGameScript.h"
#include "game/flow/ListenBackButton.h"
#include "game/flow/Loading.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/MainObjControl.h"
#include "game/flow/ModeLabel.h"
#include "game/flow/PauseScript.h"
#include "game/flow/Tutorial.h"
#include "game/fx/CameraScript.h"
#include "game/fx/ColorController.h"
#include "game/fx/EffectCtr.h"
#include "game/fx/FPSDisplay.h"
#include "game/fx/MainAudio.h"
#include "game/fx/Notice.h"
#include "game/fx/PortraitColumn.h"
#include "game/fx/ScoreCtr.h"
#include "game/fx/ScreenCtr.h"
#include "game/fx/TypeAudio.h"
#include "game/scenes/ReportedPanel.h"
#include "game/scenes/SceneJson.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"
#include "game/tray/GroundView.h"
#include "game/tray/NextViewer.h"
#include "game/tray/NextViewerControl.h"
#include "game/tray/PlaneView.h"
#include "game/tray/ShowHelpCtr.h"

namespace tessel {

namespace {

using engine::Node;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;
using scenes::Float;
using scenes::Int;
using scenes::Json;
using scenes::ReadColor;
using scenes::ReadVec2;
using scenes::ReadVec3;

// A plain world sprite node.
engine::SpriteRenderer& AddSprite(Node& n, const engine::Sprite* sprite, engine::Color color,
                                  int order) {
    auto& r = n.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.color = color;
    r.sortingOrder = order;
    return r;
}

// Builds the main scene from its file: every node, component and authored value.
class MainSceneBuilder {
  public:
    MainSceneBuilder(Scene& scene, const Json& j, const SceneOptions& options)
        : s_(scene), j_(j), options_(options), assets_(scene.engine().assets()) {}

    // Builds the next part of the scene, in the order they always come in; true while parts remain.
    bool Step() {
        using Part = void (MainSceneBuilder::*)();
        static constexpr Part kParts[] = {&MainSceneBuilder::BuildControl,
                                          &MainSceneBuilder::BuildCamera,
                                          &MainSceneBuilder::BuildBoard,
                                          &MainSceneBuilder::BuildPieces,
                                          &MainSceneBuilder::BuildTray,
                                          &MainSceneBuilder::BuildEffects,
                                          &MainSceneBuilder::BuildColorController,
                                          &MainSceneBuilder::BuildTutorial,
                                          &MainSceneBuilder::BuildAudio,
                                          &MainSceneBuilder::BuildInGamePanel,
                                          &MainSceneBuilder::BuildTitle,
                                          &MainSceneBuilder::BuildGameOver,
                                          &MainSceneBuilder::BuildPause,
                                          &MainSceneBuilder::BuildSettings,
                                          &MainSceneBuilder::BuildLevels,
                                          &MainSceneBuilder::BuildStats,
                                          &MainSceneBuilder::BuildFaderAndNotice,
                                          &MainSceneBuilder::BuildAds,
                                          &MainSceneBuilder::BuildModes,
                                          &MainSceneBuilder::BuildDemoIfAsked};
        if (next_ < std::size(kParts))
            (this->*kParts[next_++])();
        return next_ < std::size(kParts);
    }

    // The parts up to the screens: what play itself needs.
    void BuildWorld() {
        while (next_ < kWorldParts)
            Step();
    }

  private:
    // The world comes before the first screen, the in-game panel.
    static constexpr std::size_t kWorldParts = 9;

    void BuildControl() {
        auto& control = s_.CreateNode("MainObjControl");
        obj_ = &control.AddComponent<MainObjControl>();
    }

    void BuildDemoIfAsked() {
        if (options_.demo)
            BuildDemo();
    }

    const engine::Sprite* Sprite(const Json& section, const char* key, const char* fallback) {
        return assets_.GetSprite(section.value(key, std::string(fallback)));
    }

    // A template of one sprite node with the look authored in `section`.
    engine::Prefab SpritePrefab(std::string name, const Json& section, const char* sprite,
                                engine::Color color, int order) {
        const engine::Sprite* look = Sprite(section, "sprite", sprite);
        const engine::Color tint = ReadColor(section.value("color", Json()), color);
        const int sortingOrder = Int(section, "sortingOrder", order);
        return [=](Scene& s, Node* parent) -> Node& {
            auto& n = s.CreateNode(name, parent);
            AddSprite(n, look, tint, sortingOrder);
            return n;
        };
    }

    void BuildCamera() {
        const Json& c = j_.at("camera");
        auto& camNode = s_.CreateNode("Main Camera");
        camera_ = &camNode.AddComponent<engine::Camera>();
        camera_->halfHeight = Float(c, "halfHeight", 8);
        camera_->background = ReadColor(c.value("background", Json()), camera_->background);
        auto& script = camNode.AddComponent<CameraScript>();
        script.normalPos = ReadVec3(c.value("normalPos", Json()), {3.5f, 2.7f, -10});
        script.pos1 = ReadVec3(c.value("pos1", Json()), script.normalPos);
        script.pos2 = ReadVec3(c.value("pos2", Json()), script.normalPos);
        script.durationMoveIn = Float(c, "durationMoveIn", 0.5f);
        script.durationMoveOut = Float(c, "durationMoveOut", 0.5f);
        script.acMoveIn = scenes::ReadCurve(c.value("acMoveIn", Json()), script.acMoveIn);
        script.acMoveOut = scenes::ReadCurve(c.value("acMoveOut", Json()), script.acMoveOut);
        camNode.localPosition = script.pos2;
        obj_->camScript = &script;

        // The backdrop rides with the camera so it always covers the view.
        // A gradient from its two colours, navy at the top to indigo at the bottom.
        auto& bg = s_.CreateNode("BG", &camNode);
        bg.localPosition = {0, 0, 10};
        AddBackdrop(bg, assets_, j_.value("materials", Json::object()),
                    j_.value("backdrop", Json::object()));
        const Json& sc = j_.at("screen");
        auto& screen = s_.CreateNode("ScreenCtr").AddComponent<ScreenCtr>();
        screen.cam = camera_;
        screen.BG = &bg;
        screen.orthographicSizeMin = Float(sc, "orthographicSizeMin", 7.5f);
        screen.distanceEdge = Float(sc, "distanceEdge", 1.0f);
        screen.refit = options_.refit;
        obj_->screenCtr = &screen;
    }

    void BuildBoard() {
        const Json& b = j_.at("board");
        auto& boardNode = s_.CreateNode("Board");
        grid_ = &boardNode.AddComponent<Grid>();
        grid_->numberRow = std::max(1, Int(b, "numberRow", 8));
        grid_->numberCol = std::max(1, Int(b, "numberCol", 8));
        grid_->waitDelete = Float(b, "waitDelete", 0.03f);
        grid_->waitPerUnit = Float(b, "waitPerUnit", 0.035f);
        grid_->durationGray = Float(b, "durationGray", 0.6f);
        grid_->nonGray = Float(b, "nonGray", 0);
        grid_->halfGray = Float(b, "halfGray", 0.5f);
        grid_->fullGray = Float(b, "fullGray", 1);
        grid_->waitUnit = Float(b, "waitUnit", 0.015f);
        obj_->grid = grid_;
        obj_->gamePlay = &boardNode.AddComponent<GamePlay>();

        // The frame and the empty cells behind the blocks are scene content.
        const Json& panel = b.value("panel", Json::object());
        auto& frame = s_.CreateNode("Frame", &boardNode);
        const float cx = (grid_->numberCol - 1) * 0.5f, cy = (grid_->numberRow - 1) * 0.5f;
        frame.localPosition = {cx, cy, 1};
        auto& fr =
            AddSprite(frame, Sprite(panel, "sprite", "board_panel"),
                      ReadColor(panel.value("color", Json())), Int(panel, "sortingOrder", -60));
        const float size =
            Float(panel, "size", 8.7f) * std::max(grid_->numberCol, grid_->numberRow) / 8.0f;
        const Vec2 ext = fr.Extent();
        if (ext.x > 0 && ext.y > 0)
            frame.localScale = {size / (2 * ext.x), size / (2 * ext.y), 1};

        const Json& cell = b.value("cell", Json::object());
        const engine::Sprite* cellSprite = Sprite(cell, "sprite", "cell_empty");
        const engine::Color cellColor = ReadColor(cell.value("color", Json()));
        const float cellScale = Float(cell, "scale", 1);
        const int cellOrder = Int(cell, "sortingOrder", -50);
        auto& cells = s_.CreateNode("Cells", &boardNode);
        for (int r = 0; r < grid_->numberRow; ++r) {
            for (int c = 0; c < grid_->numberCol; ++c) {
                auto& n = s_.CreateNode("Cell", &cells);
                n.localPosition = {static_cast<float>(c), static_cast<float>(r), 0.5f};
                n.localScale = {cellScale, cellScale, 1};
                AddSprite(n, cellSprite, cellColor, cellOrder);
            }
        }
    }

    void BuildPieces() {
        const Json& p = j_.at("palette");
        auto& colors = s_.CreateNode("ColorControl").AddComponent<ColorControl>();
        colors.preload = std::max(1, Int(p, "preload", 6));
        colors.width = Int(p, "width", 128);
        colors.height = Int(p, "height", 128);
        colors.codec = &assets_.codec();
        colors.dataFolder = assets_.PathOf("sprites");
        const int entries = std::clamp(Int(p, "entries", 9), 1, 9);
        for (int i = 0; i < entries; ++i)
            colors.sprites.push_back(SpriteData{nullptr, i});
        obj_->colorControl = &colors;
        for (const auto& hex : p.value("colors", Json::array()))
            if (hex.is_string())
                paletteColors_.push_back(scenes::HexColor(hex.get<std::string>()));

        const Json& b = j_.at("block");
        auto& creater = s_.CreateNode("PattemCreater").AddComponent<PattemCreater>();
        const engine::Sprite* blockSprite = Sprite(b, "sprite", "block_0");
        const int order = Int(b, "sortingOrder", 0);
        const float durationDrop = Float(b, "durationDrop", 0.12f);
        const float targetScale = Float(b, "targetScale", 0.75f);
        const float durationScaleEffect = Float(b, "durationScaleEffect", 0.1f);
        std::array<const engine::Sprite*, 9> glyphs{};
        const std::string glyphPrefix = b.value("glyph", std::string("glyph_"));
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            glyphs[i] = assets_.GetSprite(glyphPrefix + std::to_string(i));
        creater.cubeTemplate = [=](Scene& s, Node* parent) -> Node& {
            auto& n = s.CreateNode("Cube", parent);
            n.localPosition = {0, -100, 0};
            AddSprite(n, blockSprite, engine::Color::White(), order);
            auto& glyphNode = s.CreateNode("Glyph", &n);
            auto& cube = n.AddComponent<CubeUnit>();
            cube.glyph = &AddSprite(glyphNode, nullptr, engine::Color::White(), order + 1);
            cube.glyphSprites = glyphs;
            glyphNode.SetActive(false);
            cube.durationDrop = durationDrop;
            cube.targetScale = targetScale;
            cube.durationScaleEffect = durationScaleEffect;
            return n;
        };
        obj_->pattemCreater = &creater;
        // A warm pool: play takes blocks without building nodes.
        const int poolSize = std::max(0, Int(b, "poolSize", 0));
        for (int i = 0; i < poolSize; ++i) {
            Node& n = creater.cubeTemplate(s_, nullptr);
            creater.listCube.push_back(n.GetComponent<CubeUnit>());
        }
    }

    void BuildTray() {
        const Json& t = j_.at("tray");
        auto& trayNode = s_.CreateNode("Tray");
        auto& tray = trayNode.AddComponent<NextViewerControl>();
        obj_->nextViewerCtr = &tray;
        const Json& slots = t.at("slots");
        const Vec2 touch = ReadVec2(t.value("touchSize", Json()), {2.8f, 3.0f});
        for (int i = 0; i < 3; ++i) {
            auto& n = s_.CreateNode("Slot" + std::to_string(i), &trayNode);
            n.localPosition = Vec3(ReadVec2(slots.at(i)), 0);
            auto& slot = n.AddComponent<NextViewer>();
            slot.index = i;
            slot.scale = Float(t, "scale", 0.5f);
            slot.durationLight = Float(t, "durationLight", 0.25f);
            slot.duration = Float(t, "duration", 0.14f);
            slot.durationIn = Float(t, "durationIn", 0.1f);
            slot.outScale = Float(t, "outScale", 0.62f);
            auto& area = n.AddComponent<engine::PointerArea>();
            area.size = touch;
            tray.listView[i] = &slot;
        }

        const Json& d = j_.at("drag");
        auto& plane = s_.CreateNode("PlaneView").AddComponent<PlaneView>();
        plane.camera = camera_;
        plane.scale = Float(d, "scale", 1);
        plane.scaleSmall = Float(d, "scaleSmall", 0.5f);
        plane.distanceTouch = Float(d, "distanceTouch", 2.4f);
        if (const Json& steps = d.value("liftSteps", Json()); steps.is_array() && steps.size() == 3)
            for (std::size_t i = 0; i < 3; ++i)
                plane.liftSteps[i] = steps[i].get<float>();
        plane.duration = Float(d, "duration", 0.12f);
        plane.speedMoveDrop = Float(d, "speedMoveDrop", 40);
        obj_->planeViewCrt = &plane;

        auto& ground = s_.CreateNode("GroundView").AddComponent<GroundView>();
        ground.groundTemplate =
            SpritePrefab("Shadow", j_.at("shadow"), "shadow", {1, 1, 1, 0.3f}, 1);
        obj_->groundView = &ground;

        auto& help = s_.CreateNode("ShowHelpCtr").AddComponent<ShowHelpCtr>();
        help.groundTemplate =
            SpritePrefab("Hint", j_.at("hint"), "hint", engine::Color::White(), 2);
        obj_->helpCtr = &help;
    }

    void BuildEffects() {
        const Json& p = j_.at("scorePopup");
        auto& score = s_.CreateNode("ScoreCtr").AddComponent<ScoreCtr>();
        score.delay = Float(p, "delay", 0.12f);
        score.duration = Float(p, "duration", 1.0f);
        score.startColor = ReadColor(p.value("startColor", Json()));
        score.endColor = ReadColor(p.value("endColor", Json()), {1, 1, 1, 0});
        score.ac = scenes::ReadCurve(p.value("ac", Json()), engine::Curve::Linear());
        score.good = Sprite(p, "good", "praise_good");
        score.exellent = Sprite(p, "exellent", "praise_excellent");
        score.perfect = Sprite(p, "perfect", "praise_perfect");
        const float textSize = Float(p, "textSize", 0.9f);
        const engine::Color outline = ReadColor(p.value("outline", Json()), {0, 0, 0, 0.8f});
        const float outlineWidth = Float(p, "outlineWidth", 0.05f);
        const int order = Int(p, "sortingOrder", 20);
        const engine::Color startColor = score.startColor;
        score.scoreTemplate = [=](Scene& s, Node* parent) -> Node& {
            auto& root = s.CreateNode("ScorePopup", parent);
            auto& label = s.CreateNode("Text", &root).AddComponent<engine::TextLabel>();
            label.size = textSize;
            label.color = startColor;
            label.outlineColor = outline;
            label.outlineWidth = outlineWidth;
            label.sortingOrder = order;
            return root;
        };
        const float praiseScale = Float(p, "praiseScale", 0.85f);
        score.imageTemplate = [=](Scene& s, Node* parent) -> Node& {
            auto& n = s.CreateNode("Praise", parent);
            n.localScale = {praiseScale, praiseScale, 1};
            AddSprite(n, nullptr, startColor, order + 1);
            n.SetActive(false);
            return n;
        };
        obj_->scoreCtr = &score;

        const Json& b = j_.at("bursts");
        auto& effects = s_.CreateNode("EffectCtr").AddComponent<EffectCtr>();
        effects.preload = Int(b, "preload", 48);
        effects.durationDeactive = Float(b, "durationDeactive", 0.8f);
        // One burst colour per palette entry, whatever the file lists.
        for (std::size_t i = 0; i < obj_->colorControl->sprites.size(); ++i)
            effects.listGradientColor.push_back(BurstGradient(
                i < paletteColors_.size() ? paletteColors_[i] : engine::Color::White()));
        struct BurstSettings {
            const engine::Sprite* sprite;
            int burstCount, maxParticles;
            float lifetime, speedMin, speedMax, sizeStart, sizeEnd, gravity, spawnRadius;
            int sortingOrder;
            bool symmetric;
        } settings{};
        settings.sprite = Sprite(b, "sprite", "particle");
        settings.burstCount = Int(b, "burstCount", 9);
        settings.maxParticles = std::max(settings.burstCount, Int(b, "maxParticles", 12));
        settings.lifetime = Float(b, "lifetime", 0.55f);
        settings.speedMin = Float(b, "speedMin", 1.6f);
        settings.speedMax = Float(b, "speedMax", 4.2f);
        settings.sizeStart = Float(b, "sizeStart", 0.34f);
        settings.sizeEnd = Float(b, "sizeEnd", 0.04f);
        settings.gravity = Float(b, "gravity", -7);
        settings.spawnRadius = Float(b, "spawnRadius", 0.28f);
        settings.sortingOrder = Int(b, "sortingOrder", 8);
        settings.symmetric = b.value("symmetric", false);
        effects.particleTemplate = [=](Scene& s, Node* parent) -> Node& {
            auto& n = s.CreateNode("Burst", parent);
            auto& e = n.AddComponent<engine::ParticleEmitter>();
            e.sprite = settings.sprite;
            e.burstCount = settings.burstCount;
            e.maxParticles = settings.maxParticles;
            e.lifetime = settings.lifetime;
            e.speedMin = settings.speedMin;
            e.speedMax = settings.speedMax;
            e.sizeStart = settings.sizeStart;
            e.sizeEnd = settings.sizeEnd;
            e.gravity = settings.gravity;
            e.spawnRadius = settings.spawnRadius;
            e.sortingOrder = settings.sortingOrder;
            e.symmetric = settings.symmetric;
            return n;
        };
        obj_->effectCtr = &effects;
    }

    // The global gray fade; only scene events call it.
    void BuildColorController() {
        const Json& g = j_.value("colorController", Json::object());
        auto& gray = s_.CreateNode("ColorController").AddComponent<ColorController>();
        gray.durationGray = Float(g, "durationGray", 0.5f);
        gray.maxGray = Float(g, "maxGray", 1);
    }

    // Bursts start a little lighter than the block and fade out.
    static engine::Gradient BurstGradient(engine::Color c) {
        engine::Gradient g;
        const engine::Color light = engine::Lerp(c, engine::Color::White(), 0.45f);
        g.AddColorKey(0, light.r, light.g, light.b);
        g.AddColorKey(0.35f, c.r, c.g, c.b);
        g.AddColorKey(1, c.r * 0.8f, c.g * 0.8f, c.b * 0.8f);
        g.AddAlphaKey(0, 1);
        g.AddAlphaKey(0.6f, 0.9f);
        g.AddAlphaKey(1, 0);
        return g;
    }

    void BuildTutorial() {
        const Json& t = j_.at("tutorial");
        auto& tutNode = s_.CreateNode("Tutorial");
        auto& tutorial = tutNode.AddComponent<Tutorial>();
        auto& finger = s_.CreateNode("Finger", &tutNode);
        // The hand hangs below its node so the fingertip is where the finger points.
        auto& hand = s_.CreateNode("Hand", &finger);
        hand.localPosition = Vec3(ReadVec2(t.value("fingertip", Json()), {0.1f, -0.42f}), 0);
        AddSprite(hand, Sprite(t, "finger", "finger"), engine::Color::White(),
                  Int(t, "fingerSortingOrder", 30));
        finger.localScale = tutorial.normalScale;
        finger.SetActive(false);  // only the tutorial shows it
        tutorial.finger = &finger;
        tutorial.durationMoveUp = Float(t, "durationMoveUp", 0.8f);
        tutorial.durationMoveDown = Float(t, "durationMoveDown", 0.55f);
        tutorial.durationScale = Float(t, "durationScale", 0.18f);
        tutorial.durationMoveShort = Float(t, "durationMoveShort", 0.3f);
        obj_->tutorial = &tutorial;
    }

    void BuildAudio() {
        const Json& a = j_.at("sounds");
        auto& audio = s_.CreateNode("MainAudio").AddComponent<MainAudio>();
        audio.isSoundOn = a.value("isSoundOn", true);
        audio.isSoundBgOn = a.value("isSoundBgOn", true);
        const Json& volumes = a.value("volumes", Json::object());
        for (int i = 0; i < kTypeAudioCount; ++i) {
            const auto type = static_cast<TypeAudio>(i);
            const char* name = ToString(type);
            audio.listInputAudio.push_back(
                InputAudio{type, assets_.GetClip(name), Float(volumes, name, 0.7f)});
        }
    }

    const Json& Section(const char* key) const { return j_.contains(key) ? j_.at(key) : none_; }
    ScreenParts Screen(const char* key) {
        return {s_, j_.at("ui"), Section(key), links_, assets_, *uiRoot_, *canvas_};
    }

    // In-game panel: best with its crown, the score, the pause button.
    void BuildInGamePanel() {
        const Json& u = j_.at("ui");
        UiBuilder ui(s_);
        auto& root = s_.CreateNode("Canvas");
        root.AddComponent<engine::Canvas>();
        auto& canvas = root.AddComponent<MainCanvas>();
        uiRoot_ = &root;
        canvas_ = &canvas;
        links_ = j_.value("links", Json::object());

        auto& panel = ui.Stretch(root, "InGame");
        panel.AddComponent<PortraitColumn>();
        panel.AddComponent<ReportedPanel>().name = "ingame";
        auto& inGame = panel.AddComponent<InGameScript>();
        inGame.group = &panel.AddComponent<engine::UiGroup>();
        const engine::Color text = ReadColor(u.value("textColor", Json()));
        const engine::Color bestColor =
            ReadColor(u.value("bestColor", Json()), {1, 0.86f, 0.42f, 1});
        auto& crown =
            ui.Image(panel, "Crown", {0, 1}, ReadVec2(u.value("crownPos", Json()), {62, -72}),
                     Vec2(1, 1) * Float(u, "crownSize", 60), assets_.GetSprite("crown"));
        crown.GetComponent<engine::UiImage>()->preserveAspect = true;
        inGame.bestTxt =
            &ui.Text(panel, "Best", {0, 1}, ReadVec2(u.value("bestPos", Json()), {118, -72}),
                     {260, 70}, Float(u, "bestFont", 44), bestColor, engine::TextAlign::Left);
        inGame.scoreTxt =
            &ui.Text(panel, "Score", {0.5f, 1}, {0, Float(u, "scoreY", -150)}, {600, 130},
                     Float(u, "scoreFont", 104), text, engine::TextAlign::Center);
        auto& modeLine =
            ui.Text(panel, "Mode", {0.5f, 1}, {0, Float(u, "modeY", -232)}, {600, 50},
                    Float(u, "modeFont", 32), ReadColor(u.value("modeColor", Json()), text),
                    engine::TextAlign::Center);
        modeLine.node().AddComponent<ModeLabel>().text = &modeLine;
        auto& pause =
            ui.Image(panel, "Pause", {1, 1}, ReadVec2(u.value("pausePos", Json()), {-70, -72}),
                     Vec2(1, 1) * Float(u, "pauseSize", 92), assets_.GetSprite("pause_button"));
        MakeCanvasButton(pause, "ingame", "pauseButton", [&inGame] { inGame.Pause(); });
        canvas.inGameScript = &inGame;
    }

    void BuildTitle() { BuildTitleScreen(Screen("title")); }
    void BuildGameOver() { BuildGameOverScreen(Screen("gameOver")); }
    void BuildPause() { BuildPauseMenu(Screen("pause")); }
    void BuildSettings() { BuildSettingsPanel(Screen("settings")); }
    void BuildLevels() { BuildLevelSelect(Screen("levels")); }
    void BuildStats() { BuildStatsPanel(Screen("stats")); }

    void BuildFaderAndNotice() {
        const Json& u = j_.at("ui");
        UiBuilder ui(s_);
        auto& root = *uiRoot_;
        auto& canvas = *canvas_;
        const engine::Color text = ReadColor(u.value("textColor", Json()));
        root.AddComponent<ListenBackButton>();

        // The fader's own node is never hidden; its cover image is.
        auto& faderNode = ui.Stretch(root, "Fader");
        auto& fader = faderNode.AddComponent<FaderControl>();
        auto& cover = ui.Stretch(faderNode, "Cover");
        cover.AddComponent<ReportedPanel>().name = "cover";
        auto& coverImage = cover.AddComponent<engine::UiImage>();
        coverImage.color = {0, 0, 0, 1};
        fader.image = &coverImage;
        fader.durationFade = Float(u, "fadeDuration", 0.3f);
        fader.durationSwich = Float(u, "panelFadeDuration", 0.3f);
        canvas.faderScript = &fader;

        // Notices sit above every panel and the fader's cover.
        const Json& n = u.value("notice", Json::object());
        auto& noticeNode =
            ui.Image(root, "Notice", {0.5f, 0}, ReadVec2(n.value("pos", Json()), {0, 230}),
                     ReadVec2(n.value("size", Json()), {360, 90}),
                     assets_.GetSprite(n.value("sprite", std::string("notice_pill"))),
                     ReadColor(n.value("color", Json()), {0.13f, 0.15f, 0.33f, 0.94f}));
        auto& notice = noticeNode.AddComponent<Notice>();
        notice.group = &noticeNode.AddComponent<engine::UiGroup>();
        notice.pill = noticeNode.GetComponent<engine::UiRect>();
        notice.fontSize = Float(n, "font", 36);
        notice.minWidth = Float(n, "minWidth", 360);
        notice.maxWidth = Float(n, "maxWidth", 680);
        notice.padding = Float(n, "padding", 28);
        notice.advance = Float(n, "advance", 0.62f);
        notice.text = &ui.Text(noticeNode, "Text", {0.5f, 0.5f}, {0, 0}, {340, 80}, notice.fontSize,
                               text, engine::TextAlign::Center);
        notice.holdSeconds = Float(n, "hold", 1.4f);
        notice.fadeSeconds = Float(n, "fade", 0.4f);
        canvas.notice = &notice;
    }

    void BuildAds() {
        const Json& a = j_.value("ads", Json::object());
        auto& ads = s_.CreateNode("Ads").AddComponent<AdsController>();
        ads.bannerId = a.value("bannerUnit", std::string());
        ads.fullPanelId = a.value("interstitialUnit", std::string());
    }

    // Daily deal and challenges: the challenges' target scores and the stars' shares of them.
    void BuildModes() {
        const Json& m = j_.value("modes", Json::object());
        auto& mode = s_.CreateNode("GameMode").AddComponent<GameMode>();
        for (const Json& t : m.value("challengeTargets", Json::array()))
            if (t.is_number_integer())
                mode.targets.push_back(std::max(1, t.get<int>()));
        const Json& stars = m.value("starShares", Json::array());
        if (stars.is_array() && stars.size() == mode.starShares.size()) {
            for (std::size_t i = 0; i < mode.starShares.size(); ++i)
                mode.starShares[i] = stars[i].is_number() ? stars[i].get<float>() : 1.0f;
            std::sort(mode.starShares.begin(), mode.starShares.end());
        }
        obj_->gameMode = &mode;
    }

    // The demo player; it takes everything else from the registries when it first runs.
    void BuildDemo() {
        const Json& d = j_.value("demo", Json::object());
        auto& demo = s_.CreateNode("AutoPlay").AddComponent<AutoPlay>();
        demo.timeScale = std::max(1, options_.demoSpeed.value_or(Int(d, "timeScale", 1)));
    }

    Scene& s_;
    const Json& j_;
    SceneOptions options_;
    engine::Assets& assets_;
    MainObjControl* obj_ = nullptr;
    engine::Camera* camera_ = nullptr;
    Grid* grid_ = nullptr;
    std::vector<engine::Color> paletteColors_;
    std::size_t next_ = 0;  // the next part Step builds
    Json links_;
    const Json none_ = Json::object();
    engine::Node* uiRoot_ = nullptr;
    MainCanvas* canvas_ = nullptr;
};

void BuildLoadingScene(Scene& s, const Json& j) {
    auto& camNode = s.CreateNode("Camera");
    camNode.AddComponent<engine::Camera>().background = {0.035f, 0.043f, 0.11f, 1};
    engine::Assets& assets = s.engine().assets();
    UiBuilder ui(s);
    auto& root = s.CreateNode("Canvas");
    root.AddComponent<engine::Canvas>();
    auto& bg = ui.Stretch(root, "Backdrop");
    AddBackdrop(bg, assets, j.value("materials", Json::object()),
                j.value("backdrop", Json::object()));
    const Json& logo = j.value("logo", Json::object());
    auto& logoNode = ui.Image(root, "Logo", {0.5f, 0.5f}, {0, Float(logo, "y", 120)},
                              ReadVec2(logo.value("size", Json()), {520, 162}),
                              assets.GetSprite(logo.value("sprite", std::string("logo"))));
    logoNode.GetComponent<engine::UiImage>()->preserveAspect = true;
    // A glint that comes and goes on the title.
    const Json& shine = logo.value("shine", Json::object());
    auto& glint =
        ui.Image(logoNode, "Shine", {0.5f, 0.5f}, ReadVec2(shine.value("pos", Json()), {210, 48}),
                 ReadVec2(shine.value("size", Json()), {110, 110}),
                 assets.GetSprite(shine.value("sprite", std::string("sparkle"))));
    AddMotion(glint, {{"blink", shine}});

    auto& loading = root.AddComponent<Loading>();
    loading.delayStart = Float(j, "delayStart", 0.2f);
    loading.delay = Float(j, "delay", 0.18f);
    loading.delayLoop = Float(j, "delayLoop", 0.38f);
    const Json& lights = j.value("lights", Json::object());
    const float size = Float(lights, "size", 44), spacing = Float(lights, "spacing", 70),
                y = Float(lights, "y", -110);
    const engine::Sprite* on = assets.GetSprite(lights.value("on", std::string("light_on")));
    const engine::Sprite* off = assets.GetSprite(lights.value("off", std::string("light_off")));
    for (int i = 0; i < Loading::kLights; ++i) {
        const Vec2 pos{(i - 2) * spacing, y};
        auto& base = ui.Image(root, "LightBase", {0.5f, 0.5f}, pos, {size, size}, off);
        auto& light = ui.Image(base, "Light", {0.5f, 0.5f}, {0, 0}, {size, size}, on);
        loading.image.push_back(&light);
    }
}

// The diagnostics line, on its own node above everything.
void AddFpsDisplay(Scene& s) {
    s.CreateNode("FPSDisplay").AddComponent<FPSDisplay>();
}

}  // namespace

void BuildMainWorld(engine::Scene& scene, const scenes::Json& main) {
    MainSceneBuilder(scene, main, {}).BuildWorld();
}

void RegisterScenes(engine::Engine& engine, SceneOptions options) {
    const std::string root = engine.assets().root();
    // Read the files now so a broken install fails at start-up with the file's name.
    auto loading = std::make_shared<Json>(scenes::LoadSceneFile(root, "loading"));
    auto main = std::make_shared<Json>(scenes::LoadSceneFile(root, "main"));
    engine.RegisterScene(kLoadingScene, [loading, options](Scene& s) {
        BuildLoadingScene(s, *loading);
        if (options.fps)
            AddFpsDisplay(s);
    });
    // Built a part a frame while the loading scene's lights run.
    engine.RegisterStagedScene(kMainScene, [main, options](Scene& s) -> engine::Engine::SceneStep {
        auto builder = std::make_shared<MainSceneBuilder>(s, *main, options);
        return [builder, main, options, &s] {
            try {
                if (builder->Step())
                    return true;
                if (options.fps)
                    AddFpsDisplay(s);
                return false;
            } catch (const nlohmann::json::exception& e) {
                throw std::runtime_error(std::string("scene file main.json is missing a value: ") +
                                         e.what());
            }
        };
    });
}

}  // namespace tessel
