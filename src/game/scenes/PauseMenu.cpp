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
#include "game/scenes/ReportedPanel.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Float;
using scenes::Json;
using scenes::ReadColor;
using scenes::ReadCurve;
using scenes::ReadVec2;

namespace {

// One pill of the menu as the scene file describes it.
struct MenuButton {
    const char* name;
    const char* label;
    const char* face;
    const char* icon;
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
                               const MenuButton& b, Vec2 pos, const MenuLook& look) {
    auto& button =
        ui.Image(panel, b.name, {0.5f, 0.5f}, pos, look.size, assets.GetSprite(b.face), look.face);
    auto& icon = ui.Image(button, "Icon", {0, 0.5f}, {look.iconX, 0}, Vec2(1, 1) * look.iconSize,
                          assets.GetSprite(b.icon));
    icon.GetComponent<engine::UiImage>()->preserveAspect = true;
    ui.Text(button, "Label", {0.5f, 0.5f}, {look.iconSize * 0.4f, 0},
            {look.size.x - 2 * look.iconX, look.size.y * 0.6f}, look.font, look.text,
            engine::TextAlign::Center)
        .SetText(b.label);
    MakeCanvasButton(button, "pause", b.name, b.onTap);
    return *icon.GetComponent<engine::UiImage>();
}

}  // namespace

// A shade over the game that takes every tap, and one column of pill buttons on a panel that
// slides across it.
void BuildPauseMenu(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Json& p = parts.section;
    auto& pauseNode = ui.Stretch(parts.root, "PauseMenu");
    pauseNode.AddComponent<ReportedPanel>().name = "pause";
    auto& script = pauseNode.AddComponent<PauseScript>();
    script.group = &pauseNode.AddComponent<engine::UiGroup>();
    script.storeLink = parts.links.value("store", std::string());
    script.developerLink = parts.links.value("developer", std::string());
    script.duration = Float(p, "duration", 0.4f);
    script.posIn = ReadVec2(p.value("posIn", Json()), {-900, 0});
    script.posOut = ReadVec2(p.value("posOut", Json()), {900, 0});
    script.acMoveIn = ReadCurve(p.value("acMoveIn", Json()), engine::Curve::EaseInOut());
    script.acMoveOut = ReadCurve(p.value("acMoveOut", Json()), engine::Curve::EaseInOut());
    auto sprite = [&](const char* key, const char* fallback) {
        return parts.assets.GetSprite(p.value(key, std::string(fallback)));
    };
    script.soundOn1 = sprite("soundOn1", "icon_sound_on1");
    script.soundOff1 = sprite("soundOff1", "icon_sound_off1");
    script.soundOn2 = sprite("soundOn2", "icon_sound_on2");
    script.soundOff2 = sprite("soundOff2", "icon_sound_off2");
    parts.canvas.pauseScript = &script;

    // The game stays in view but takes no taps while the menu is up.
    ui.Shade(pauseNode, ReadColor(p.value("shade", Json()), {0.02f, 0.02f, 0.08f, 0.6f}));

    auto& panel = ui.Image(pauseNode, "Panel", {0.5f, 0.5f}, {0, 0},
                           ReadVec2(p.value("panelSize", Json()), {580, 912}),
                           sprite("panel", "panel_pause"));
    script.pausePanelRec = panel.GetComponent<engine::UiRect>();
    AddPanelSheen(panel, parts.assets, parts.ui.value("materials", Json::object()),
                  p.value("sheen", Json::object()));
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    ui.Text(panel, "Title", {0.5f, 0.5f}, ReadVec2(p.value("titlePos", Json()), {0, 340}),
            {500, 100}, Float(p, "titleFont", 68), text, engine::TextAlign::Center)
        .SetText(p.value("title", std::string("Paused")));

    const MenuLook look{ReadVec2(p.value("buttonSize", Json()), {460, 126}),
                        Float(p, "iconSize", 54),
                        Float(p, "iconX", 78),
                        Float(p, "labelFont", 40),
                        text,
                        ReadColor(parts.ui.value("pillTint", Json()), {1, 1, 1, 1})};
    const MenuButton buttons[] = {
        {"resumeButton", "Resume", "pill_green", "icon_resume", [&script] { script.UnPause(); }},
        {"restartButton", "Restart", "pill_blue", "icon_restart", [&script] { script.Restart(); }},
        {"soundButton", "Sound", "pill_teal", "icon_sound_on2", [&script] { script.SoundClick(); }},
        {"settingsButton", "Settings", "pill_blue", "icon_settings",
         [&canvas = parts.canvas] {
             if (canvas.settingsScript)
                 canvas.settingsScript->Open();
         }},
        {"rateButton", "Rate", "pill_amber", "icon_rate", [&script] { script.RateClick(); }},
        {"moreButton", "More games", "pill_violet", "icon_more", [&script] { script.MoreClick(); }},
        {"quitButton", "Quit", "pill_red", "icon_quit", [&script] { script.Exit(); }},
    };
    const Json& labels = p.value("labels", Json::object());
    const float firstY = Float(p, "firstButtonY", 215);
    const float gap = Float(p, "buttonGap", 112);
    float y = firstY;
    for (MenuButton b : buttons) {
        const std::string label = labels.value(b.name, std::string(b.label));
        b.label = label.c_str();
        engine::UiImage& icon = AddMenuButton(ui, parts.assets, panel, b, {0, y}, look);
        if (std::string(b.name) == "soundButton")
            script.soundIgame2 = &icon;
        y -= gap;
    }
    AddModePills(parts, panel, y);
    script.Reset();
}

}  // namespace tessel
