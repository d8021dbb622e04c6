/*
 * Builds the challenge list once and leaves it hidden. ReadLook turns the scene section into
 * sprites and measures, ButtonTemplate wraps them in a prefab, and AddSelectItem holds that prefab
 * with the grid's rows, columns and cell size. Preload comes after all of these are set, and the
 * units it leaves in the script's list then get their taps. The canvas keeps a pointer to the
 * script.
 */
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/AddSelectItem.h"
#include "game/flow/ItemUnit.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/ModeMenu.h"
#include "game/flow/SelectLevelScript.h"
#include "game/flow/StarLevelControl.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Node;
using engine::Scene;
using engine::Vec2;
using scenes::Section;

namespace {

// The look of one level button, read once from the section.
struct ButtonLook {
    // Borrowed pointers: copying the look copies only these, so the sprites must outlive every
    // prefab made from it.
    const engine::Sprite* open;
    const engine::Sprite* locked;
    const engine::Sprite* lock;
    const engine::Sprite* star;
    const engine::Sprite* starBase;
    Vec2 size, numberPos, numberSize;
    float lockSize, numberFont, starSize, starSpacing, starY;
    engine::Color numberColor;
};

// Each key is looked up here and nowhere else in the template, so a new field of the look needs
// its own line here; the empty braces leave a forgotten one null or zero.
ButtonLook ReadLook(const Section& t, engine::Assets& assets) {
    auto sprite = [&](const char* key) { return assets.GetSprite(t.String(key)); };
    ButtonLook look{};
    look.open = sprite("open");
    look.locked = sprite("locked");
    look.lock = sprite("lock");
    look.star = sprite("star");
    look.starBase = sprite("starBase");
    look.size = t.Vec2("buttonSize");
    look.numberPos = t.Vec2("numberPos");
    look.numberSize = t.Vec2("numberSize");
    look.lockSize = t.Float("lockSize");
    look.numberFont = t.Float("numberFont");
    look.starSize = t.Float("starSize");
    look.starSpacing = t.Float("starSpacing");
    look.starY = t.Float("starY");
    look.numberColor = t.Color("numberColor");
    return look;
}

// The button template: a locked face with its lock, an open face with the number, and three
// star places, each with its lit star (unlit at first).
engine::Prefab ButtonTemplate(const ButtonLook& look) {
    // The look is captured by value because the caller passes a temporary, which is gone by the
    // time the prefab is run; a reference would dangle.
    return [look](Scene& s, Node* parent) -> Node& {
        UiBuilder ui(s);
        Node& button = ui.Rect(*parent, "Level", {0.5f, 0.5f}, {0, 0}, look.size);
        auto& unit = button.AddComponent<ItemUnit>();
        Node& locked = ui.Image(button, "Locked", {0.5f, 0.5f}, {0, 0}, look.size, look.locked);
        ui.Image(locked, "Lock", {0.5f, 0.5f}, {0, 4}, Vec2(1, 1) * look.lockSize, look.lock);
        Node& open = ui.Image(button, "Open", {0.5f, 0.5f}, {0, 0}, look.size, look.open);
        unit.numberText = &ui.Text(open, "Number", {0.5f, 0.5f}, look.numberPos, look.numberSize,
                                   look.numberFont, look.numberColor, engine::TextAlign::Center);
        StarLevelControl* stars[3] = {};
        for (int i = 0; i < 3; ++i) {
            // The middle star stands at the button's centre line and the others one spacing to
            // each side: a spacing of 30 gives x of -30, 0 and 30.
            const Vec2 at{(i - 1) * look.starSpacing, look.starY};
            // The star places hang on the button itself, not on either face, so switching between
            // locked and open leaves them in view.
            Node& base = ui.Image(button, "Star" + std::to_string(i + 1), {0.5f, 0.5f}, at,
                                  Vec2(1, 1) * look.starSize, look.starBase);
            auto& star = base.AddComponent<StarLevelControl>();
            star.starObj =
                &ui.Image(base, "Lit", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * look.starSize, look.star);
            star.starObj->SetActive(false);
            stars[i] = &star;
        }
        unit.star1 = stars[0];
        unit.star2 = stars[1];
        unit.star3 = stars[2];
        unit.lockObj = &locked;
        unit.openObj = &open;
        // A new button starts out locked. The number is a child of the open face, so it is hidden
        // along with it.
        open.SetActive(false);
        return button;
    };
}

}  // namespace

// The level panel over the whole screen: a shade that keeps taps off the game, the panel with
// its title and the grid of buttons. Built hidden, with its buttons made once.
void BuildLevelSelect(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Section t = parts.section;
    auto& levels = AddScreen(ui, parts.root, "LevelSelect", "levels");
    auto& script = levels.AddComponent<SelectLevelScript>();

    AddShadedPanel(parts, ui, levels);
    AddTitle(parts, ui, levels).SetText(t.String("title"));

    auto& gridNode = ui.Rect(levels, "Grid", {0.5f, 0.5f}, t.Vec2("gridPos"), t.Vec2("gridSize"));
    auto& add = gridNode.AddComponent<AddSelectItem>();
    add.row = t.Int("row");
    add.col = t.Int("col");
    add.cellSize = t.Vec2("cellSize");
    add.item = ButtonTemplate(ReadLook(t, parts.assets));
    script.addScript = &add;
    // This must stay between the setup above and the loop below, which walks the units and skips
    // null entries. Each tap keeps its level number by value, since the loop's pointer does not
    // outlive the loop.
    script.Preload();
    // Every level is a button; a locked one refuses the tap.
    for (ItemUnit* unit : script.listUnit)
        if (unit)
            MakeCanvasButton(unit->node(), "levels", "level" + std::to_string(unit->index),
                             [level = unit->index] { StartChallenge(level); });
    AddCloseButton(levels, parts.assets, t, "levels", [&script] { script.ReSet(); });
    parts.canvas.levelScript = &script;
    // ShowPanel later refreshes the grid and turns this same node on again, so nothing is rebuilt
    // on opening.
    script.SetActive(false);
}

}  // namespace tessel
