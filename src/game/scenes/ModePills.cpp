#include <string>

#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "game/flow/ModeMenu.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Float;
using scenes::Json;
using scenes::ReadColor;
using scenes::ReadVec2;

// Short pills side by side in one row, so the menu keeps its height; each with its icon before
// the word, as on the game-over screen, and a width of its own to fit its word.
void AddModePills(const ScreenParts& parts, engine::Node& panel, float y) {
    UiBuilder ui(parts.scene);
    const Json& m = parts.section.value("modePills", Json::object());
    const Vec2 defaultSize = ReadVec2(m.value("size", Json()), {222, 96});
    const Json& sizes = m.value("sizes", Json::object());
    const float gap = Float(m, "gap", 16);
    const float font = Float(m, "font", 34);
    const float iconSize = Float(m, "iconSize", defaultSize.y * 0.42f);
    const float iconX = Float(m, "iconX", 30);
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    // A deeper tint of the jewel pills, for the white words on them.
    const engine::Color pillTint = ReadColor(parts.ui.value("pillTint", Json()), {1, 1, 1, 1});
    struct Pill {
        const char* name;
        const char* label;
        const char* face;
        const char* icon;
        void (*onTap)();
    };
    const Pill pills[] = {
        {"normalButton", "Normal", "pill_green", "icon_play", &StartNormal},
        {"challengesButton", "Challenges", "pill_violet", "icon_challenges", &OpenChallenges},
        {"dailyButton", "Daily", "pill_amber", "icon_daily", &StartDaily}};
    const Json& icons = m.value("icons", Json::object());
    const auto sizeOf = [&](const Pill& p) {
        return ReadVec2(sizes.value(p.name, Json()), defaultSize);
    };
    float width = -gap;
    for (const Pill& p : pills)
        width += sizeOf(p).x + gap;
    const Json& labels = m.value("labels", Json::object());
    float left = -width / 2;
    for (const Pill& p : pills) {
        const Vec2 size = sizeOf(p);
        const float x = left + size.x / 2;
        auto& button =
            ui.Image(panel, p.name, {0.5f, 0.5f}, {x, y + Float(m, "dy", 0)}, size,
                     parts.assets.GetSprite(m.value(p.name, std::string(p.face))), pillTint);
        ui.Image(button, "Icon", {0, 0.5f}, {iconX, 0}, Vec2(1, 1) * iconSize,
                 parts.assets.GetSprite(icons.value(p.name, std::string(p.icon))))
            .GetComponent<engine::UiImage>()
            ->preserveAspect = true;
        const float textLeft = iconX + iconSize * 0.5f;
        ui.Text(button, "Label", {0.5f, 0.5f}, {(textLeft - 12) / 2, 0},
                {size.x - textLeft - 12, size.y * 0.7f}, font, text, engine::TextAlign::Center)
            .SetText(labels.value(p.name, std::string(p.label)));
        MakeCanvasButton(button, "pause", p.name, p.onTap);
        left += size.x + gap;
    }
}

}  // namespace tessel
