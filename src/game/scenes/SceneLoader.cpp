/*
 * Registers the loading and main scenes with the engine and builds their nodes from the scene
 * files. The loading scene is built in one call, while the main scene is built by
 * MainSceneBuilder, whose Step runs one part per call so that the work can be spread out. Parts
 * pass results on through the builder's fields and through MainObjControl, which collects pointers
 * to many of the components, so a part may rely on those before it. Authored values are copied
 * into components and templates during the build, and a missing or mistyped one throws there.
 * BuildMainWorld runs the same parts but stops before the screens.
 */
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
#include "game/flow/Leaderboard.h"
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
using scenes::Section;

// A plain world sprite node.
engine::SpriteRenderer& AddSprite(Node& n, const engine::Sprite* sprite, engine::Color color,
                                  int order) {
    // The sprite may be null: the glyph and praise templates pass null and leave the picture to be
    // chosen later.
    auto& r = n.AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    r.color = color;
    r.sortingOrder = order;
    return r;
}

// Builds the main scene from its file: every node, component and authored value.
class MainSceneBuilder {
  public:
    // The Section from Root points into file, so the SceneFile has to outlive the builder. The
    // options are copied.
    MainSceneBuilder(Scene& scene, const scenes::SceneFile& file, const SceneOptions& options)
        : s_(scene), j_(file.Root()), options_(options), assets_(scene.engine().assets()) {}

    // Builds the next part of the scene, in the order they always come in; true while parts remain.
    bool Step() {
        using Part = void (MainSceneBuilder::*)();
        // The order carries dependencies. BuildControl creates obj_, which later parts link their
        // components into; BuildCamera sets camera_ for the tray's PlaneView; BuildPieces fills
        // the palette that BuildEffects reads; BuildInGamePanel sets uiRoot_, canvas_ and links_,
        // which Screen dereferences. The first nine entries are the world, so a part added or
        // removed before BuildInGamePanel means changing kWorldParts as well.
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
                                          &MainSceneBuilder::BuildToday,
                                          &MainSceneBuilder::BuildName,
                                          &MainSceneBuilder::BuildFaderAndNotice,
                                          &MainSceneBuilder::BuildAds,
                                          &MainSceneBuilder::BuildModes,
                                          &MainSceneBuilder::BuildLeaderboard,
                                          &MainSceneBuilder::BuildDemoIfAsked};
        // next_ moves on before the part runs, so a part that throws is not tried again. The call
        // that builds the last part already returns false: with 23 parts, call 22 returns true and
        // call 23 false. Calls after that build nothing.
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

    // The demo's pace is read either way, so a broken value shows on every start.
    void BuildDemoIfAsked() {
        const int timeScale = j_.At("demo").Int("timeScale");
        if (options_.demo)
            BuildDemo(timeScale);
    }

    const engine::Sprite* Sprite(const Section& section, const char* key) {
        return assets_.GetSprite(section.String(key));
    }

    // A template of one sprite node with the look authored in `section`.
    engine::Prefab SpritePrefab(std::string name, const Section& section) {
        // The values are read now, not when the template is called, so a bad entry fails the
        // build. The template captures plain copies and a sprite pointer, keeps no reference to
        // the section, and can be called after the builder is gone.
        const engine::Sprite* look = Sprite(section, "sprite");
        const engine::Color tint = section.Color("color");
        const int sortingOrder = section.Int("sortingOrder");
        return [=](Scene& s, Node* parent) -> Node& {
            auto& n = s.CreateNode(name, parent);
            AddSprite(n, look, tint, sortingOrder);
            return n;
        };
    }

    void BuildCamera() {
        const Section c = j_.At("camera");
        auto& camNode = s_.CreateNode("Main Camera");
        camera_ = &camNode.AddComponent<engine::Camera>();
        camera_->halfHeight = c.Float("halfHeight");
        camera_->background = c.Color("background");
        auto& script = camNode.AddComponent<CameraScript>();
        script.normalPos = c.Vec3("normalPos");
        script.pos1 = c.Vec3("pos1");
        script.pos2 = c.Vec3("pos2");
        script.durationMoveIn = c.Float("durationMoveIn");
        script.durationMoveOut = c.Float("durationMoveOut");
        script.acMoveIn = c.Curve("acMoveIn");
        script.acMoveOut = c.Curve("acMoveOut");
        // The camera starts at pos2, not at normalPos. This has to follow the read of pos2 above.
        camNode.localPosition = script.pos2;
        obj_->camScript = &script;

        // The backdrop rides with the camera so it always covers the view.
        // A gradient from its two colours, navy at the top to indigo at the bottom.
        auto& bg = s_.CreateNode("BG", &camNode);
        bg.localPosition = {0, 0, 10};
        AddBackdrop(bg, assets_, j_.At("ui").At("materials"), j_.At("backdrop"));
        const Section sc = j_.At("screen");
        auto& screen = s_.CreateNode("ScreenCtr").AddComponent<ScreenCtr>();
        screen.cam = camera_;
        screen.BG = &bg;
        screen.orthographicSizeMin = sc.Float("orthographicSizeMin");
        screen.distanceEdge = sc.Float("distanceEdge");
        screen.refit = options_.refit;
        obj_->screenCtr = &screen;
    }

    void BuildBoard() {
        const Section b = j_.At("board");
        auto& boardNode = s_.CreateNode("Board");
        grid_ = &boardNode.AddComponent<Grid>();
        // A board has at least one row and one column: an authored 0 or less becomes 1, so the
        // size and centre worked out below stay meaningful.
        grid_->numberRow = std::max(1, b.Int("numberRow"));
        grid_->numberCol = std::max(1, b.Int("numberCol"));
        grid_->waitDelete = b.Float("waitDelete");
        grid_->waitPerUnit = b.Float("waitPerUnit");
        grid_->durationGray = b.Float("durationGray");
        grid_->nonGray = b.Float("nonGray");
        grid_->halfGray = b.Float("halfGray");
        grid_->fullGray = b.Float("fullGray");
        grid_->waitUnit = b.Float("waitUnit");
        obj_->grid = grid_;
        obj_->gamePlay = &boardNode.AddComponent<GamePlay>();

        // The frame and the empty cells behind the blocks are scene content.
        const Section panel = b.At("panel");
        auto& frame = s_.CreateNode("Frame", &boardNode);
        // Cell centres lie on whole coordinates from 0, so the middle is half of the last index: 8
        // columns give (8 - 1) * 0.5 = 3.5. The frame's z of 1 and the cells' 0.5 keep the two on
        // separate depths.
        const float cx = (grid_->numberCol - 1) * 0.5f, cy = (grid_->numberRow - 1) * 0.5f;
        frame.localPosition = {cx, cy, 1};
        auto& fr = AddSprite(frame, Sprite(panel, "sprite"), panel.Color("color"),
                             panel.Int("sortingOrder"));
        // The authored size is for a board of 8 cells and grows with the longer side: 10 columns
        // by 8 rows multiply it by 10 / 8 = 1.25. The frame stays square in either case.
        const float size =
            panel.Float("size") * std::max(grid_->numberCol, grid_->numberRow) / 8.0f;
        const Vec2 ext = fr.Extent();
        // Extent is used as a half size, so twice it is the sprite's full width or height; a size
        // of 9 with an extent of 1.5 gives a scale of 9 / 3 = 3. When an extent is zero the
        // division is skipped and the node keeps the scale it had.
        if (ext.x > 0 && ext.y > 0)
            frame.localScale = {size / (2 * ext.x), size / (2 * ext.y), 1};

        const Section cell = b.At("cell");
        const engine::Sprite* cellSprite = Sprite(cell, "sprite");
        const engine::Color cellColor = cell.Color("color");
        const float cellScale = cell.Float("scale");
        const int cellOrder = cell.Int("sortingOrder");
        auto& cells = s_.CreateNode("Cells", &boardNode);
        // Column is x and row is y, in board units, the same layout the frame was centred on. An 8
        // by 8 board makes 64 cell nodes under one parent.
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
        const Section p = j_.At("palette");
        auto& colors = s_.CreateNode("ColorControl").AddComponent<ColorControl>();
        colors.preload = std::max(1, p.Int("preload"));
        colors.width = p.Int("width");
        colors.height = p.Int("height");
        colors.codec = &assets_.codec();
        colors.dataFolder = assets_.PathOf("sprites");
        // The count is held to 1 to 9, and 9 is also the size of the glyph array below, so an
        // authored 12 gives 9 entries. An entry starts without a sprite and carries its index.
        // BuildEffects later makes one burst gradient per entry.
        const int entries = std::clamp(p.Int("entries"), 1, 9);
        for (int i = 0; i < entries; ++i)
            colors.sprites.push_back(SpriteData{nullptr, i});
        obj_->colorControl = &colors;
        paletteColors_ = p.HexColors("colors");

        const Section b = j_.At("block");
        auto& creater = s_.CreateNode("PattemCreater").AddComponent<PattemCreater>();
        // These are read into locals so that the cube template captures values, not the builder or
        // a section; PattemCreater keeps the template, which has to work after both are gone.
        const engine::Sprite* blockSprite = Sprite(b, "sprite");
        const int order = b.Int("sortingOrder");
        const float durationDrop = b.Float("durationDrop");
        const float targetScale = b.Float("targetScale");
        const float durationScaleEffect = b.Float("durationScaleEffect");
        std::array<const engine::Sprite*, 9> glyphs{};
        const std::string glyphPrefix = b.String("glyph");
        // The names are the prefix followed by 0 to 8, so a prefix of "n" asks for n0 up to n8.
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            glyphs[i] = assets_.GetSprite(glyphPrefix + std::to_string(i));
        creater.cubeTemplate = [=](Scene& s, Node* parent) -> Node& {
            auto& n = s.CreateNode("Cube", parent);
            // A fresh cube waits at y -100, well below the board, whose rows start at 0.
            n.localPosition = {0, -100, 0};
            AddSprite(n, blockSprite, engine::Color::White(), order);
            auto& glyphNode = s.CreateNode("Glyph", &n);
            auto& cube = n.AddComponent<CubeUnit>();
            // The glyph draws one step above its block, so it is not hidden behind it. It has no
            // sprite yet, and its node is switched off below until something turns it on.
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
        const int poolSize = std::max(0, b.Int("poolSize"));
        // Pooled blocks are made by calling the finished template, so it must be assigned before
        // this point. listCube keeps their CubeUnit, not the node. A poolSize of 0 or less adds
        // none.
        for (int i = 0; i < poolSize; ++i) {
            Node& n = creater.cubeTemplate(s_, nullptr);
            creater.listCube.push_back(n.GetComponent<CubeUnit>());
        }
    }

    void BuildTray() {
        const Section t = j_.At("tray");
        auto& trayNode = s_.CreateNode("Tray");
        auto& tray = trayNode.AddComponent<NextViewerControl>();
        obj_->nextViewerCtr = &tray;
        // The file must hold exactly as many positions as listView has entries, or the load fails
        // here. The loop below then indexes the two side by side.
        const std::vector<Vec2> slots = t.Vec2s("slots", tray.listView.size());
        const Vec2 touch = t.Vec2("touchSize");
        for (int i = 0; i < 3; ++i) {
            auto& n = s_.CreateNode("Slot" + std::to_string(i), &trayNode);
            n.localPosition = Vec3(slots[static_cast<std::size_t>(i)], 0);
            auto& slot = n.AddComponent<NextViewer>();
            // The index ties the slot to its place in listView. The values read below are the same
            // for the three slots; reading them again on each turn is harmless, since a path is
            // recorded once.
            slot.index = i;
            slot.scale = t.Float("scale");
            slot.durationLight = t.Float("durationLight");
            slot.duration = t.Float("duration");
            slot.durationIn = t.Float("durationIn");
            slot.outScale = t.Float("outScale");
            auto& area = n.AddComponent<engine::PointerArea>();
            area.size = touch;
            tray.listView[i] = &slot;
        }

        const Section d = j_.At("drag");
        auto& plane = s_.CreateNode("PlaneView").AddComponent<PlaneView>();
        plane.camera = camera_;
        plane.scale = d.Float("scale");
        plane.scaleSmall = d.Float("scaleSmall");
        plane.distanceTouch = d.Float("distanceTouch");
        // The length is checked against liftSteps, which is what keeps the copy below from running
        // past its end.
        const std::vector<float> steps = d.Floats("liftSteps", plane.liftSteps.size());
        std::copy(steps.begin(), steps.end(), plane.liftSteps.begin());
        plane.duration = d.Float("duration");
        plane.speedMoveDrop = d.Float("speedMoveDrop");
        obj_->planeViewCrt = &plane;

        auto& ground = s_.CreateNode("GroundView").AddComponent<GroundView>();
        ground.groundTemplate = SpritePrefab("Shadow", j_.At("shadow"));
        obj_->groundView = &ground;

        auto& help = s_.CreateNode("ShowHelpCtr").AddComponent<ShowHelpCtr>();
        help.groundTemplate = SpritePrefab("Hint", j_.At("hint"));
        obj_->helpCtr = &help;
    }

    void BuildEffects() {
        const Section p = j_.At("scorePopup");
        auto& score = s_.CreateNode("ScoreCtr").AddComponent<ScoreCtr>();
        score.delay = p.Float("delay");
        score.duration = p.Float("duration");
        score.startColor = p.Color("startColor");
        score.endColor = p.Color("endColor");
        score.ac = p.Curve("ac");
        score.good = Sprite(p, "good");
        score.exellent = Sprite(p, "exellent");
        score.perfect = Sprite(p, "perfect");
        const float textSize = p.Float("textSize");
        const engine::Color outline = p.Color("outline");
        const float outlineWidth = p.Float("outlineWidth");
        const int order = p.Int("sortingOrder");
        // Copied out because naming score inside a [=] lambda would capture a copy of the whole
        // component.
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
        const float praiseScale = p.Float("praiseScale");
        score.imageTemplate = [=](Scene& s, Node* parent) -> Node& {
            auto& n = s.CreateNode("Praise", parent);
            n.localScale = {praiseScale, praiseScale, 1};
            // Drawn one step above the score text. It starts hidden and with no sprite; good,
            // exellent and perfect are handed to ScoreCtr separately above.
            AddSprite(n, nullptr, startColor, order + 1);
            n.SetActive(false);
            return n;
        };
        obj_->scoreCtr = &score;

        const Section b = j_.At("bursts");
        auto& effects = s_.CreateNode("EffectCtr").AddComponent<EffectCtr>();
        effects.preload = b.Int("preload");
        effects.durationDeactive = b.Float("durationDeactive");
        // One burst colour per palette entry, whatever the file lists.
        const Section shades = b.At("gradient");
        // With 9 entries and 7 colours, entries 7 and 8 get white gradients; with more colours
        // than entries the surplus is left out. This needs obj_->colorControl, which BuildPieces
        // sets.
        for (std::size_t i = 0; i < obj_->colorControl->sprites.size(); ++i)
            effects.listGradientColor.push_back(BurstGradient(
                i < paletteColors_.size() ? paletteColors_[i] : engine::Color::White(), shades));
        struct BurstSettings {
            const engine::Sprite* sprite;
            int burstCount, maxParticles;
            float lifetime, speedMin, speedMax, sizeStart, sizeEnd, gravity, spawnRadius;
            int sortingOrder;
            bool symmetric;
        } settings{};
        // The settings are gathered in one plain struct so the template can capture them as a
        // single value.
        settings.sprite = Sprite(b, "sprite");
        settings.burstCount = b.Int("burstCount");
        // The cap is never below one burst: a burstCount of 24 with an authored maxParticles of 16
        // gives 24. burstCount must be read first.
        settings.maxParticles = std::max(settings.burstCount, b.Int("maxParticles"));
        settings.lifetime = b.Float("lifetime");
        settings.speedMin = b.Float("speedMin");
        settings.speedMax = b.Float("speedMax");
        settings.sizeStart = b.Float("sizeStart");
        settings.sizeEnd = b.Float("sizeEnd");
        settings.gravity = b.Float("gravity");
        settings.spawnRadius = b.Float("spawnRadius");
        settings.sortingOrder = b.Int("sortingOrder");
        settings.symmetric = b.Bool("symmetric");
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
        const Section g = j_.At("colorController");
        auto& gray = s_.CreateNode("ColorController").AddComponent<ColorController>();
        gray.durationGray = g.Float("durationGray");
        gray.maxGray = g.Float("maxGray");
    }

    // Bursts start a little lighter than the block, pass through its colour, end a little darker
    // and fade out: `shades` says how much lighter and darker, where, and the fade's keys.
    static engine::Gradient BurstGradient(engine::Color c, const Section& shades) {
        // Three colour keys span the gradient. For a red of 0.5, lighten 0.2 starts at 0.5 + 0.5 *
        // 0.2 = 0.6, and darken 0.8 ends at 0.5 * 0.8 = 0.4. darken is the share that remains, so
        // a smaller value gives a darker end and 1 keeps the colour.
        engine::Gradient g;
        const engine::Color light =
            engine::Lerp(c, engine::Color::White(), shades.Float("lighten"));
        const float dark = shades.Float("darken");
        g.AddColorKey(0, light.r, light.g, light.b);
        g.AddColorKey(shades.Float("colorAt"), c.r, c.g, c.b);
        g.AddColorKey(1, c.r * dark, c.g * dark, c.b * dark);
        for (const engine::Vec2 key : shades.Vec2s("alphaKeys"))
            g.AddAlphaKey(key.x, key.y);
        return g;
    }

    void BuildTutorial() {
        const Section t = j_.At("tutorial");
        auto& tutNode = s_.CreateNode("Tutorial");
        auto& tutorial = tutNode.AddComponent<Tutorial>();
        auto& finger = s_.CreateNode("Finger", &tutNode);
        // The hand hangs below its node so the fingertip is where the finger points.
        auto& hand = s_.CreateNode("Hand", &finger);
        hand.localPosition = Vec3(t.Vec2("fingertip"), 0);
        AddSprite(hand, Sprite(t, "finger"), engine::Color::White(), t.Int("fingerSortingOrder"));
        // The scale comes from the component's own default, not from the file, so Tutorial has to
        // be added before this line.
        finger.localScale = tutorial.normalScale;
        finger.SetActive(false);  // only the tutorial shows it
        tutorial.finger = &finger;
        tutorial.durationMoveUp = t.Float("durationMoveUp");
        tutorial.durationMoveDown = t.Float("durationMoveDown");
        tutorial.durationScale = t.Float("durationScale");
        tutorial.durationMoveShort = t.Float("durationMoveShort");
        obj_->tutorial = &tutorial;
    }

    void BuildAudio() {
        const Section a = j_.At("sounds");
        auto& audio = s_.CreateNode("MainAudio").AddComponent<MainAudio>();
        audio.isSoundOn = a.Bool("isSoundOn");
        audio.isSoundBgOn = a.Bool("isSoundBgOn");
        const Section volumes = a.At("volumes");
        // Walks the enum by number, so its values must run from 0 without gaps. The name from
        // ToString is both the clip's name and the key under volumes, so a new sound needs a
        // volume in the file or the load fails.
        for (int i = 0; i < kTypeAudioCount; ++i) {
            const auto type = static_cast<TypeAudio>(i);
            const char* name = ToString(type);
            audio.listInputAudio.push_back(
                InputAudio{type, assets_.GetClip(name), volumes.Float(name)});
        }
    }

    // key picks the screen's own section, while ui and links are common to the screens. links_ is
    // an optional and the two pointers start null, so this may be called only after
    // BuildInGamePanel.
    ScreenParts Screen(const char* key) {
        return {s_, j_.At("ui"), j_.At(key), *links_, assets_, *uiRoot_, *canvas_};
    }

    // In-game panel: best with its crown, the score, the pause button.
    void BuildInGamePanel() {
        const Section u = j_.At("ui");
        UiBuilder ui(s_);
        auto& root = s_.CreateNode("Canvas");
        root.AddComponent<engine::Canvas>();
        auto& canvas = root.AddComponent<MainCanvas>();
        uiRoot_ = &root;
        canvas_ = &canvas;
        // Section has no default constructor, so the field is an optional that is filled here,
        // ahead of the screens.
        links_ = j_.At("links");

        auto& panel = ui.Stretch(root, "InGame");
        panel.AddComponent<PortraitColumn>();
        panel.AddComponent<ReportedPanel>().name = "ingame";
        auto& inGame = panel.AddComponent<InGameScript>();
        inGame.group = &panel.AddComponent<engine::UiGroup>();
        const engine::Color text = u.Color("textColor");
        const engine::Color bestColor = u.Color("bestColor");
        // Multiplying (1, 1) by one size makes a square box, whatever the picture's shape;
        // preserveAspect then keeps the crown from being stretched to fill it.
        auto& crown =
            ui.Image(panel, "Crown", {0, 1}, u.Vec2("crownPos"), Vec2(1, 1) * u.Float("crownSize"),
                     assets_.GetSprite(u.String("crown")));
        crown.GetComponent<engine::UiImage>()->preserveAspect = true;
        inGame.bestTxt = &ui.Text(panel, "Best", {0, 1}, u.Vec2("bestPos"), u.Vec2("bestSize"),
                                  u.Float("bestFont"), bestColor, engine::TextAlign::Left);
        inGame.scoreTxt =
            &ui.Text(panel, "Score", {0.5f, 1}, {0, u.Float("scoreY")}, u.Vec2("scoreSize"),
                     u.Float("scoreFont"), text, engine::TextAlign::Center);
        auto& modeLine =
            ui.Text(panel, "Mode", {0.5f, 1}, {0, u.Float("modeY")}, u.Vec2("modeSize"),
                    u.Float("modeFont"), u.Color("modeColor"), engine::TextAlign::Center);
        modeLine.node().AddComponent<ModeLabel>().text = &modeLine;
        auto& pause =
            ui.Image(panel, "Pause", {1, 1}, u.Vec2("pausePos"), Vec2(1, 1) * u.Float("pauseSize"),
                     assets_.GetSprite(u.String("pauseSprite")));
        // The handler holds inGame by reference, which is good while the panel lives in the scene.
        // "ingame" is the same name the panel reports under.
        MakeCanvasButton(pause, "ingame", "pauseButton", [&inGame] { inGame.Pause(); });
        canvas.inGameScript = &inGame;
    }

    void BuildTitle() { BuildTitleScreen(Screen("title")); }
    void BuildGameOver() { BuildGameOverScreen(Screen("gameOver")); }
    void BuildPause() { BuildPauseMenu(Screen("pause")); }
    void BuildSettings() { BuildSettingsPanel(Screen("settings")); }
    void BuildLevels() { BuildLevelSelect(Screen("levels")); }
    void BuildStats() { BuildStatsPanel(Screen("stats")); }
    void BuildToday() { BuildTodayPanel(Screen("today")); }
    void BuildName() { BuildNamePanel(Screen("name")); }

    void BuildFaderAndNotice() {
        const Section u = j_.At("ui");
        UiBuilder ui(s_);
        auto& root = *uiRoot_;
        auto& canvas = *canvas_;
        const engine::Color text = u.Color("textColor");
        root.AddComponent<ListenBackButton>();

        // The fader's own node is never hidden; its cover image is.
        auto& faderNode = ui.Stretch(root, "Fader");
        auto& fader = faderNode.AddComponent<FaderControl>();
        auto& cover = ui.Stretch(faderNode, "Cover");
        cover.AddComponent<ReportedPanel>().name = "cover";
        auto& coverImage = cover.AddComponent<engine::UiImage>();
        // Opaque black. The cover is what gets reported, not the fader node, so the report follows
        // whether the cover is shown.
        coverImage.color = {0, 0, 0, 1};
        fader.image = &coverImage;
        fader.durationFade = u.Float("fadeDuration");
        fader.durationSwich = u.Float("panelFadeDuration");
        canvas.faderScript = &fader;

        // Notices sit above every panel and the fader's cover.
        const Section n = u.At("notice");
        auto& noticeNode = ui.Image(root, "Notice", {0.5f, 0}, n.Vec2("pos"), n.Vec2("size"),
                                    assets_.GetSprite(n.String("sprite")), n.Color("color"));
        auto& notice = noticeNode.AddComponent<Notice>();
        notice.group = &noticeNode.AddComponent<engine::UiGroup>();
        notice.pill = noticeNode.GetComponent<engine::UiRect>();
        notice.fontSize = n.Float("font");
        notice.minWidth = n.Float("minWidth");
        notice.maxWidth = n.Float("maxWidth");
        notice.padding = n.Float("padding");
        notice.advance = n.Float("advance");
        // Uses notice.fontSize, so the font has to be read before the text is made. The text is a
        // child of the pill's node, centred in it.
        notice.text = &ui.Text(noticeNode, "Text", {0.5f, 0.5f}, {0, 0}, n.Vec2("textSize"),
                               notice.fontSize, text, engine::TextAlign::Center);
        notice.holdSeconds = n.Float("hold");
        notice.fadeSeconds = n.Float("fade");
        canvas.notice = &notice;
    }

    void BuildAds() {
        const Section a = j_.At("ads");
        auto& ads = s_.CreateNode("Ads").AddComponent<AdsController>();
        ads.bannerId = a.String("bannerUnit");
        ads.fullPanelId = a.String("interstitialUnit");
    }

    // Daily deal and challenges: the challenges' target scores and the stars' shares of them.
    void BuildModes() {
        const Section m = j_.At("modes");
        auto& mode = s_.CreateNode("GameMode").AddComponent<GameMode>();
        // A target is at least 1: an authored 0 or a negative number becomes 1. The list may have
        // any length, including none.
        for (int target : m.Ints("challengeTargets"))
            mode.targets.push_back(std::max(1, target));
        const std::vector<float> stars = m.Floats("starShares", mode.starShares.size());
        std::copy(stars.begin(), stars.end(), mode.starShares.begin());
        // Sorted so the shares rise whatever order the file has: 1, 0.5, 0.75 becomes 0.5, 0.75,
        // 1. The count was checked on reading, so the copy above fits.
        std::sort(mode.starShares.begin(), mode.starShares.end());
        obj_->gameMode = &mode;
    }

    // The runs of daily and challenge games go to the server from here; the line under a
    // daily's final score is its answer.
    void BuildLeaderboard() {
        const Section l = j_.At("leaderboard");
        auto& board = s_.CreateNode("Leaderboard").AddComponent<Leaderboard>();
        board.rankFormat = l.String("rankLine");
        board.notSentText = l.String("notSent");
        board.rejectedText = l.String("rejected");
    }

    // The demo player; it takes everything else from the registries when it first runs.
    void BuildDemo(int timeScale) {
        auto& demo = s_.CreateNode("AutoPlay").AddComponent<AutoPlay>();
        // A speed in the options wins over the file's; without one, the file's timeScale counts.
        // Both are raised to at least 1, so an option of 0 runs at 1 even if the file says 4.
        demo.timeScale = std::max(1, options_.demoSpeed.value_or(timeScale));
    }

    Scene& s_;
    const Section j_;
    SceneOptions options_;
    engine::Assets& assets_;
    // Set by BuildControl, the first part, and null before it. The objects behind these pointers
    // live in the scene; the builder only refers to them.
    MainObjControl* obj_ = nullptr;
    engine::Camera* camera_ = nullptr;
    Grid* grid_ = nullptr;
    std::vector<engine::Color> paletteColors_;
    std::size_t next_ = 0;  // the next part Step builds
    std::optional<Section> links_;
    // These stay null in a builder that stops after the world, since BuildInGamePanel sets them.
    engine::Node* uiRoot_ = nullptr;
    MainCanvas* canvas_ = nullptr;
};

void BuildLoadingScene(Scene& s, const Section& j) {
    auto& camNode = s.CreateNode("Camera");
    camNode.AddComponent<engine::Camera>().background = j.At("camera").Color("background");
    engine::Assets& assets = s.engine().assets();
    UiBuilder ui(s);
    auto& root = s.CreateNode("Canvas");
    root.AddComponent<engine::Canvas>();
    auto& bg = ui.Stretch(root, "Backdrop");
    // Here materials lies at the top of the file, while in the main scene's file it is under ui.
    AddBackdrop(bg, assets, j.At("materials"), j.At("backdrop"));
    const Section logo = j.At("logo");
    auto& logoNode = ui.Image(root, "Logo", {0.5f, 0.5f}, {0, logo.Float("y")}, logo.Vec2("size"),
                              assets.GetSprite(logo.String("sprite")));
    logoNode.GetComponent<engine::UiImage>()->preserveAspect = true;
    // A glint that comes and goes on the title.
    const Section shine = logo.At("shine");
    auto& glint = ui.Image(logoNode, "Shine", {0.5f, 0.5f}, shine.Vec2("pos"), shine.Vec2("size"),
                           assets.GetSprite(shine.String("sprite")));
    AddBlink(glint, shine);

    auto& loading = root.AddComponent<Loading>();
    loading.delayStart = j.Float("delayStart");
    loading.delay = j.Float("delay");
    loading.delayLoop = j.Float("delayLoop");
    const Section lights = j.At("lights");
    const float size = lights.Float("size"), spacing = lights.Float("spacing"),
                y = lights.Float("y");
    const engine::Sprite* on = assets.GetSprite(lights.String("on"));
    const engine::Sprite* off = assets.GetSprite(lights.String("off"));
    for (int i = 0; i < Loading::kLights; ++i) {
        // Light 2 is at x 0 and the others step away from it: with a spacing of 40, light 0 is at
        // -80 and light 3 at 40.
        const Vec2 pos{(i - 2) * spacing, y};
        auto& base = ui.Image(root, "LightBase", {0.5f, 0.5f}, pos, {size, size}, off);
        // The lit picture is laid over the unlit one as its child, with the same size and centre.
        // Just the lit nodes go into loading.image, in index order, so hiding one leaves its base
        // showing.
        auto& light = ui.Image(base, "Light", {0.5f, 0.5f}, {0, 0}, {size, size}, on);
        loading.image.push_back(&light);
    }
}

// The diagnostics line, on its own node above everything.
void AddFpsDisplay(Scene& s) {
    s.CreateNode("FPSDisplay").AddComponent<FPSDisplay>();
}

}  // namespace

SceneFiles LoadSceneFiles(const std::string& assetRoot) {
    // Both files are loaded before anything is built, and either one throws if it is missing or
    // malformed. They sit behind shared_ptr so that the scene callbacks can keep them alive and
    // the sections' pointers into them stay valid.
    return {std::make_shared<scenes::SceneFile>(scenes::LoadSceneFile(assetRoot, "loading")),
            std::make_shared<scenes::SceneFile>(scenes::LoadSceneFile(assetRoot, "main"))};
}

SceneFiles RegisterScenes(engine::Engine& engine, SceneOptions options) {
    // Read the files now so a broken install fails at start-up with the file's name.
    SceneFiles files = LoadSceneFiles(engine.assets().root());
    // The caller gets the same objects the scenes read from, so after a build their Unread shows
    // what the builders left out.
    RegisterScenes(engine, files, options);
    return files;
}

void BuildMainWorld(engine::Scene& scene, const scenes::SceneFile& main) {
    // The builder is a temporary, gone when this returns; the nodes stay in the scene, and their
    // templates hold copies, not references to it. The canvas, the ads, the game mode and the
    // leaderboard are not built, so code run on this world must not count on them.
    MainSceneBuilder(scene, main, {}).BuildWorld();
}

void RegisterScenes(engine::Engine& engine, const SceneFiles& files, SceneOptions options) {
    // The callback holds its own share of the file, so the caller may drop its SceneFiles after
    // registering.
    engine.RegisterScene(kLoadingScene, [loading = files.loading, options](Scene& s) {
        BuildLoadingScene(s, loading->Root());
        if (options.fps)
            AddFpsDisplay(s);
    });
    // Built a part a frame while the loading scene's lights run.
    engine.RegisterStagedScene(
        kMainScene, [main = files.main, options](Scene& s) -> engine::Engine::SceneStep {
            // The step function is called again and again, so the builder's progress must outlive
            // a single call; a shared_ptr also lets copies of the function advance the same
            // builder.
            auto builder = std::make_shared<MainSceneBuilder>(s, *main, options);
            // main is captured beside the builder because the builder merely points into that
            // file. The scene is held by reference and must last until the steps are done.
            return [builder, main, options, &s] {
                if (builder->Step())
                    return true;
                // Reached in the same call that builds the last part, since Step returns false
                // there. The diagnostics node is therefore created last, and returning false ends
                // the build.
                if (options.fps)
                    AddFpsDisplay(s);
                return false;
            };
        });
}

}  // namespace tessel
