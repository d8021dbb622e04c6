#include <functional>
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/NameScript.h"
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

// The name the leaderboard shows, asked for over whatever screen is up: a shade that takes
// every tap, a panel with the field, a hint, OK and Not now. Built hidden.
void BuildNamePanel(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Json& p = parts.section;
    auto& root = ui.Stretch(parts.root, "Name");
    auto& script = root.AddComponent<NameScript>();
    parts.canvas.nameScript = &script;
    auto& box = ui.Stretch(root, "Box");
    box.AddComponent<ReportedPanel>().name = "name";
    script.box = &box;
    ui.Shade(box, ReadColor(p.value("shade", Json()), {0.02f, 0.02f, 0.08f, 0.8f}));

    auto sprite = [&](const char* key, const char* fallback) {
        return parts.assets.GetSprite(p.value(key, std::string(fallback)));
    };
    auto& panel = ui.Image(box, "Panel", {0.5f, 0.5f}, {0, 0},
                           ReadVec2(p.value("panelSize", Json()), {580, 560}),
                           sprite("panel", "panel_pause"));
    AddPanelSheen(panel, parts.assets, parts.ui.value("materials", Json::object()),
                  p.value("sheen", Json::object()));
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    ui.Text(panel, "Title", {0.5f, 0.5f}, ReadVec2(p.value("titlePos", Json()), {0, 200}),
            {520, 90}, Float(p, "titleFont", 52), text, engine::TextAlign::Center)
        .SetText(p.value("title", std::string("Your name")));

    auto& field =
        ui.Image(panel, "Field", {0.5f, 0.5f}, ReadVec2(p.value("fieldPos", Json()), {0, 70}),
                 ReadVec2(p.value("fieldSize", Json()), {480, 100}), sprite("field", "pill_blue"),
                 ReadColor(p.value("fieldColor", Json()), {0.55f, 0.6f, 0.8f, 1}));
    script.fieldText = &ui.Text(field, "Text", {0.5f, 0.5f}, {0, 0}, {440, 70},
                                Float(p, "fieldFont", 44), text, engine::TextAlign::Center);
    script.caret = p.value("caret", script.caret);
    script.hintText =
        &ui.Text(panel, "Hint", {0.5f, 0.5f}, ReadVec2(p.value("hintPos", Json()), {0, -20}),
                 {520, 50}, Float(p, "hintFont", 26), {1, 1, 1, 0.75f}, engine::TextAlign::Center);
    script.hint = p.value("hint", script.hint);
    script.invalidHint = p.value("invalidHint", script.invalidHint);

    const Vec2 size = ReadVec2(p.value("buttonSize", Json()), {230, 100});
    const float font = Float(p, "labelFont", 36);
    const engine::Color pillTint = ReadColor(parts.ui.value("pillTint", Json()), {1, 1, 1, 1});
    const float y = Float(p, "buttonY", -170);
    auto pill = [&](const char* name, const char* face, float x, const std::string& label,
                    std::function<void()> onTap) {
        auto& button =
            ui.Image(panel, name, {0.5f, 0.5f}, {x, y}, size, sprite(face, face), pillTint);
        ui.Text(button, "Label", {0.5f, 0.5f}, {0, 0}, {size.x - 30, size.y * 0.6f}, font, text,
                engine::TextAlign::Center)
            .SetText(label);
        MakeCanvasButton(button, "name", name, std::move(onTap));
    };
    const float gap = Float(p, "buttonGap", 130);
    pill("cancelButton", "pill_violet", -gap, p.value("cancel", std::string("Not now")),
         [&script] { script.Close(); });
    pill("okButton", "pill_green", gap, p.value("ok", std::string("OK")),
         [&script] { script.Confirm(); });
}

}  // namespace tessel
