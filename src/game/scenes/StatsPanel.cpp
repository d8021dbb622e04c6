/*
 * Builds the statistics screen and wires it to its script in one pass. A script is attached to the
 * screen node, the panel is laid out from the section's settings, and pointers to the title and
 * the value texts are stored in the script. The script itself is handed to the canvas, through
 * which other code can reach it.
 */
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/StatsScript.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Section;

// The statistics of the last game's mode over the whole screen: a shade that keeps taps off
// what lies below, a panel with one row per figure, and a close button. Built hidden.
void BuildStatsPanel(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Section t = parts.section;
    auto& stats = AddScreen(ui, parts.root, "Stats", "stats");
    auto& script = stats.AddComponent<StatsScript>();
    auto& panel = AddShadedPanel(parts, ui, stats);
    const engine::Color text = parts.ui.Color("textColor");
    const engine::Color valueColor = parts.ui.Color("bestColor");
    // The title gets no words here: the script holds the pointer, unlike the row labels, whose
    // text is set once below.
    script.titleText = &AddTitle(parts, ui, panel);

    // The list is indexed by row below, so it needs a label for each entry of script.values.
    const std::vector<std::string> labels = t.Strings("labels", script.values.size());
    const float firstY = t.Float("firstRowY");
    const float gap = t.Float("rowGap");
    const float font = t.Float("rowFont");
    const float labelX = t.Float("labelX"), valueX = t.Float("valueX");
    const Vec2 labelSize = t.Vec2("labelSize"), valueSize = t.Vec2("valueSize");
    for (std::size_t i = 0; i < script.values.size(); ++i) {
        // With y up, rows run downwards: firstRowY 200 and rowGap 50 put the third row at 100.
        const float y = firstY - gap * static_cast<float>(i);
        ui.Text(panel, "Label" + std::to_string(i + 1), {0.5f, 0.5f}, {labelX, y}, labelSize, font,
                text, engine::TextAlign::Left)
            .SetText(labels[i]);
        script.values[i] =
            &ui.Text(panel, "Value" + std::to_string(i + 1), {0.5f, 0.5f}, {valueX, y}, valueSize,
                     font, valueColor, engine::TextAlign::Right);
    }
    AddCloseButton(panel, parts.assets, t, "stats", [&script] { script.Close(); });
    parts.canvas.statsScript = &script;
    stats.SetActive(false);
}

}  // namespace tessel
