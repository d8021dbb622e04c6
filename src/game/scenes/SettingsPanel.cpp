#include <functional>
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/MainCanvas.h"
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
using scenes::ReadVec2;

// The comfort settings over the pause menu: a shade that takes every tap, a panel with one pill
// per setting showing its value, and a close pill. The script stays on the canvas so the stored
// settings are applied from the first frame; only the panel is shown and hidden.
void BuildSettingsPanel(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Json& p = parts.section;
    auto& root = ui.Stretch(parts.root, "Settings");
    auto& script = root.AddComponent<SettingsScript>();
    parts.canvas.settingsScript = &script;
    auto& box = ui.Stretch(root, "Box");
    box.AddComponent<ReportedPanel>().name = "settings";
    script.box = &box;

    ui.Shade(box, ReadColor(p.value("shade", Json()), {0.02f, 0.02f, 0.08f, 0.7f}));

    auto sprite = [&](const char* key, const char* fallback) {
        return parts.assets.GetSprite(p.value(key, std::string(fallback)));
    };
    auto& panel = ui.Image(box, "Panel", {0.5f, 0.5f}, {0, 0},
                           ReadVec2(p.value("panelSize", Json()), {600, 760}),
                           sprite("panel", "panel_pause"));
    AddPanelSheen(panel, parts.assets, parts.ui.value("materials", Json::object()),
                  p.value("sheen", Json::object()));
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    ui.Text(panel, "Title", {0.5f, 0.5f}, ReadVec2(p.value("titlePos", Json()), {0, 290}),
            {520, 100}, Float(p, "titleFont", 64), text, engine::TextAlign::Center)
        .SetText(p.value("title", std::string("Settings")));

    const Json& labels = p.value("labels", Json::object());
    script.glyphsLabel = labels.value("glyphs", script.glyphsLabel);
    script.liftLabel = labels.value("lift", script.liftLabel);
    script.motionLabel = labels.value("reducedMotion", script.motionLabel);
    script.onText = labels.value("on", script.onText);
    script.offText = labels.value("off", script.offText);
    script.nameLabel = labels.value("name", script.nameLabel);
    script.noNameText = labels.value("noName", script.noNameText);
    if (const Json& steps = labels.value("liftSteps", Json());
        steps.is_array() && steps.size() == 3)
        for (std::size_t i = 0; i < 3; ++i)
            script.liftNames[i] = steps[i].get<std::string>();

    const Vec2 size = ReadVec2(p.value("buttonSize", Json()), {500, 116});
    const float font = Float(p, "labelFont", 38);
    // A deeper tint of the jewel pills, for the white words on them.
    const engine::Color pillTint = ReadColor(parts.ui.value("pillTint", Json()), {1, 1, 1, 1});
    auto pill = [&](const char* name, const char* face, float y, std::function<void()> onTap) {
        auto& button =
            ui.Image(panel, name, {0.5f, 0.5f}, {0, y}, size, sprite(face, face), pillTint);
        auto& label = ui.Text(button, "Label", {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y * 0.6f},
                              font, text, engine::TextAlign::Center);
        MakeCanvasButton(button, "settings", name, std::move(onTap));
        return &label;
    };
    const float firstY = Float(p, "firstButtonY", 160);
    const float gap = Float(p, "buttonGap", 136);
    script.glyphsText =
        pill("glyphsButton", "pill_teal", firstY, [&script] { script.ToggleGlyphs(); });
    script.liftText =
        pill("liftButton", "pill_amber", firstY - gap, [&script] { script.NextLift(); });
    script.motionText = pill("motionButton", "pill_violet", firstY - 2 * gap,
                             [&script] { script.ToggleReducedMotion(); });
    script.nameText =
        pill("nameButton", "pill_blue", firstY - 3 * gap, [&script] { script.ChangeName(); });
    pill("closeButton", "pill_green", firstY - 4 * gap, [&script] {
        script.Close();
    })->SetText(labels.value("close", std::string("Close")));
}

}  // namespace tessel
