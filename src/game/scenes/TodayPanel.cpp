#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/TodayScript.h"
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

// The day's board over the game-over screen: a shade that keeps taps off what lies below, a
// panel with ten rows of rank, name and score, the player's own row under them, a status line
// and a close button. Built hidden.
void BuildTodayPanel(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Json& t = parts.section;
    auto& root = ui.Stretch(parts.root, "Today");
    auto& script = root.AddComponent<TodayScript>();
    parts.canvas.todayScript = &script;
    auto& box = ui.Stretch(root, "Box");
    box.AddComponent<ReportedPanel>().name = "today";
    script.box = &box;
    ui.Shade(box, ReadColor(t.value("shade", Json()), {0.02f, 0.02f, 0.08f, 0.82f}));
    auto& panel = ui.Image(box, "Panel", {0.5f, 0.5f}, ReadVec2(t.value("panelPos", Json()), {}),
                           ReadVec2(t.value("panelSize", Json()), {620, 900}),
                           parts.assets.GetSprite(t.value("panel", std::string("panel_pause"))));
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    const engine::Color valueColor =
        ReadColor(parts.ui.value("bestColor", Json()), {1, 0.86f, 0.42f, 1});
    ui.Text(panel, "Title", {0.5f, 0.5f}, ReadVec2(t.value("titlePos", Json()), {0, 370}),
            {500, 80}, Float(t, "titleFont", 44), text, engine::TextAlign::Center)
        .SetText(t.value("title", std::string("Today")));

    const float firstY = Float(t, "firstRowY", 280);
    const float gap = Float(t, "rowGap", 56);
    const float font = Float(t, "rowFont", 30);
    auto row = [&](const std::string& name, float y, engine::Color color) {
        TodayScript::Row r;
        r.rank = &ui.Text(panel, name + "Rank", {0.5f, 0.5f}, {-236, y}, {110, gap}, font, color,
                          engine::TextAlign::Left);
        r.name = &ui.Text(panel, name + "Name", {0.5f, 0.5f}, {-136, y}, {280, gap}, font, color,
                          engine::TextAlign::Left);
        r.score = &ui.Text(panel, name + "Score", {0.5f, 0.5f}, {236, y}, {120, gap}, font,
                           valueColor, engine::TextAlign::Right);
        return r;
    };
    for (std::size_t i = 0; i < script.rows.size(); ++i)
        script.rows[i] =
            row("Row" + std::to_string(i + 1), firstY - gap * static_cast<float>(i), text);
    const float ownY = firstY - gap * (static_cast<float>(script.rows.size()) + 0.5f);
    script.own = row("Own", ownY, ReadColor(t.value("ownColor", Json()), {0.6f, 0.95f, 1, 1}));
    script.statusText =
        &ui.Text(panel, "Status", {0.5f, 0.5f}, ReadVec2(t.value("statusPos", Json()), {0, 0}),
                 {560, 60}, Float(t, "statusFont", 30), {1, 1, 1, 0.8f}, engine::TextAlign::Center);
    const Json& words = t.value("texts", Json::object());
    script.loadingText = words.value("loading", script.loadingText);
    script.offlineText = words.value("offline", script.offlineText);
    script.emptyText = words.value("empty", script.emptyText);
    script.youText = words.value("you", script.youText);
    AddCloseButton(panel, parts.assets, t, {254, 394}, 60, "today", [&script] { script.Close(); });
}

}  // namespace tessel
