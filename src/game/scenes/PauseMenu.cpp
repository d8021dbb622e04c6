#include <functional>
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/PauseScript.h"
#include "game/flow/SettingsScript.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Section;

namespace {

// One pill of the menu as the scene file describes it.
struct MenuButton {
    const char* name;
    std::function<void()> onTap;
};

struct MenuLook {
    Vec2 size;
    float iconSize;
    float iconX;
    float font;
    engine::Color text;
    engine::Color face;  // a deeper tint of the jewel pills, for the white words on them
};

// Every menu button is made here, so a press feedback can be added in one place.
// Returns the icon, which the sound button keeps in step with the switch.
engine::UiImage& AddMenuButton(UiBuilder& ui, engine::Assets& assets, engine::Node& panel,
                               const MenuButton& b, Vec2 pos, const MenuLook& look,
                               const Section& p) {
    auto& button = ui.Image(panel, b.name, {0.5f, 0.5f}, pos, look.size,
                            assets.GetSprite(p.At("faces").String(b.name)), look.face);
    auto& icon = ui.Image(button, "Icon", {0, 0.5f}, {look.iconX, 0}, Vec2(1, 1) * look.iconSize,
                          assets.GetSprite(p.At("icons").String(b.name)));
    icon.GetComponent<engine::UiImage>()->preserveAspect = true;
    ui.Text(button, "Label", {0.5f, 0.5f}, {look.iconSize * 0.4f, 0},
            {look.size.x - 2 * look.iconX, look.size.y * 0.6f}, look.font, look.text,
            engine::TextAlign::Center)
        .SetText(p.At("labels").String(b.name));
    MakeCanvasButton(button, "pause", b.name, b.onTap);
    return *icon.GetComponent<engine::UiImage>();
}

}  // namespace

// A shade over the game that takes every tap, and one column of pill buttons on a panel that
// slides across it.
void BuildPauseMenu(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Section p = parts.section;
    auto& pauseNode = AddScreen(ui, parts.root, "PauseMenu", "pause");
    auto& script = pauseNode.AddComponent<PauseScript>();
    script.group = &pauseNode.AddComponent<engine::UiGroup>();
    script.storeLink = parts.links.String("store");
    script.developerLink = parts.links.String("developer");
    script.duration = p.Float("duration");
    script.posIn = p.Vec2("posIn");
    script.posOut = p.Vec2("posOut");
    script.acMoveIn = p.Curve("acMoveIn");
    script.acMoveOut = p.Curve("acMoveOut");
    auto sprite = [&](const char* key) { return parts.assets.GetSprite(p.String(key)); };
    script.soundOn1 = sprite("soundOn1");
    script.soundOff1 = sprite("soundOff1");
    script.soundOn2 = sprite("soundOn2");
    script.soundOff2 = sprite("soundOff2");
    parts.canvas.pauseScript = &script;

    // The game stays in view but takes no taps while the menu is up.
    auto& panel = AddShadedPanel(parts, ui, pauseNode);
    script.pausePanelRec = panel.GetComponent<engine::UiRect>();
    AddPanelSheen(panel, parts.assets, parts.ui.At("materials"), p.At("sheen"));
    const engine::Color text = parts.ui.Color("textColor");
    AddTitle(parts, ui, panel).SetText(p.String("title"));

    const MenuLook look{p.Vec2("buttonSize"),
                        p.Float("iconSize"),
                        p.Float("iconX"),
                        p.Float("labelFont"),
                        text,
                        parts.ui.Color("pillTint")};
    const MenuButton buttons[] = {
        {"resumeButton", [&script] { script.UnPause(); }},
        {"restartButton", [&script] { script.Restart(); }},
        {"soundButton", [&script] { script.SoundClick(); }},
        {"settingsButton",
         [&canvas = parts.canvas] {
             if (canvas.settingsScript)
                 canvas.settingsScript->Open();
         }},
        {"rateButton", [&script] { script.RateClick(); }},
        {"moreButton", [&script] { script.MoreClick(); }},
        {"quitButton", [&script] { script.Exit(); }},
    };
    const float firstY = p.Float("firstButtonY");
    const float gap = p.Float("buttonGap");
    float y = firstY;
    for (const MenuButton& b : buttons) {
        engine::UiImage& icon = AddMenuButton(ui, parts.assets, panel, b, {0, y}, look, p);
        if (std::string(b.name) == "soundButton")
            script.soundIgame2 = &icon;
        y -= gap;
    }
    AddModePills(parts, panel, y);
    script.Reset();
}

}  // namespace tessel
