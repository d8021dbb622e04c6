#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/StatsScript.h"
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

// The statistics of the last game's mode over the whole screen: a shade that keeps taps off
// what lies below, a panel with one row per figure, and a close button. Built hidden.
void BuildStatsPanel(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Json& t = parts.section;
    auto& stats = ui.Stretch(parts.root, "Stats");
    stats.AddComponent<ReportedPanel>().name = "stats";
    auto& script = stats.AddComponent<StatsScript>();
    ui.Shade(stats, ReadColor(t.value("shade", Json()), {0.02f, 0.02f, 0.08f, 0.82f}));
    auto& panel = ui.Image(stats, "Panel", {0.5f, 0.5f}, ReadVec2(t.value("panelPos", Json()), {}),
                           ReadVec2(t.value("panelSize", Json()), {620, 720}),
                           parts.assets.GetSprite(t.value("panel", std::string("panel_pause"))));
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    const engine::Color valueColor =
        ReadColor(parts.ui.value("bestColor", Json()), {1, 0.86f, 0.42f, 1});
    script.titleText =
        &ui.Text(panel, "Title", {0.5f, 0.5f}, ReadVec2(t.value("titlePos", Json()), {0, 270}),
                 {560, 90}, Float(t, "titleFont", 52), text, engine::TextAlign::Center);

    const char* defaults[] = {"Games played", "Average score", "Best score", "Most lines in a move",
                              "Longest clear streak"};
    const Json& labels = t.value("labels", Json::array());
    const float firstY = Float(t, "firstRowY", 150);
    const float gap = Float(t, "rowGap", 96);
    const float font = Float(t, "rowFont", 36);
    for (std::size_t i = 0; i < script.values.size(); ++i) {
        const float y = firstY - gap * static_cast<float>(i);
        const std::string label =
            i < labels.size() ? labels[i].get<std::string>() : std::string(defaults[i]);
        ui.Text(panel, "Label" + std::to_string(i + 1), {0.5f, 0.5f}, {-250, y}, {420, 70}, font,
                text, engine::TextAlign::Left)
            .SetText(label);
        script.values[i] = &ui.Text(panel, "Value" + std::to_string(i + 1), {0.5f, 0.5f}, {200, y},
                                    {160, 70}, font, valueColor, engine::TextAlign::Right);
    }
    AddCloseButton(panel, parts.assets, t, {250, 300}, 80, "stats", [&script] { script.Close(); });
    parts.canvas.statsScript = &script;
    stats.SetActive(false);
}

}  // namespace tessel
