/*
 * Builds the day's board and hands its script the texts to fill in. The script sits on an outer
 * node while the visible parts hang under Box, so switching Box off leaves the script's own node
 * alone. A local helper makes the listed rows and the player's own row alike, and the status words
 * are stored for later use.
 */
#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/TodayScript.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using scenes::Section;

// The day's board over the game-over screen: a shade that keeps taps off what lies below, a
// panel with ten rows of rank, name and score, the player's own row under them, a status line
// and a close button. Built hidden.
void BuildTodayPanel(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Section t = parts.section;
    auto& root = ui.Stretch(parts.root, "Today");
    auto& script = root.AddComponent<TodayScript>();
    // The canvas gets the pointer right away; the script's fields are filled in by the rest of
    // this function.
    parts.canvas.todayScript = &script;
    auto& box = AddScreen(ui, root, "Box", "today");
    script.box = &box;
    auto& panel = AddShadedPanel(parts, ui, box);
    const engine::Color text = parts.ui.Color("textColor");
    const engine::Color valueColor = parts.ui.Color("bestColor");
    AddTitle(parts, ui, panel).SetText(t.String("title"));

    const float firstY = t.Float("firstRowY");
    const float gap = t.Float("rowGap");
    const float font = t.Float("rowFont");
    const float rankX = t.Float("rankX"), rankWidth = t.Float("rankWidth");
    const float nameX = t.Float("nameX"), nameWidth = t.Float("nameWidth");
    const float scoreX = t.Float("scoreX"), scoreWidth = t.Float("scoreWidth");
    // Makes one row of three texts on the same y. The given colour tints rank and name, while the
    // score keeps valueColor, so the own row differs from the others in its first two columns.
    auto row = [&](const std::string& name, float y, engine::Color color) {
        TodayScript::Row r;
        r.rank = &ui.Text(panel, name + "Rank", {0.5f, 0.5f}, {rankX, y}, {rankWidth, gap}, font,
                          color, engine::TextAlign::Left);
        r.name = &ui.Text(panel, name + "Name", {0.5f, 0.5f}, {nameX, y}, {nameWidth, gap}, font,
                          color, engine::TextAlign::Left);
        // Right alignment makes scoreX the right edge of the column, whereas rankX and nameX are
        // left edges.
        r.score = &ui.Text(panel, name + "Score", {0.5f, 0.5f}, {scoreX, y}, {scoreWidth, gap},
                           font, valueColor, engine::TextAlign::Right);
        return r;
    };
    for (std::size_t i = 0; i < script.rows.size(); ++i)
        script.rows[i] =
            row("Row" + std::to_string(i + 1), firstY - gap * static_cast<float>(i), text);
    // Half a gap more than the next row would need sets the own row apart. With ten rows, firstY
    // 300 and gap 40, the last row is at -60 and this one at -120.
    const float ownY = firstY - gap * (static_cast<float>(script.rows.size()) + 0.5f);
    script.own = row("Own", ownY, t.Color("ownColor"));
    script.statusText =
        &ui.Text(panel, "Status", {0.5f, 0.5f}, t.Vec2("statusPos"), t.Vec2("statusSize"),
                 t.Float("statusFont"), t.Color("statusColor"), engine::TextAlign::Center);
    // The status text is left without words at build time; the script receives these strings to
    // choose from.
    const Section words = t.At("texts");
    script.loadingText = words.String("loading");
    script.offlineText = words.String("offline");
    script.emptyText = words.String("empty");
    script.youText = words.String("you");
    AddCloseButton(panel, parts.assets, t, "today", [&script] { script.Close(); });
}

}  // namespace tessel
