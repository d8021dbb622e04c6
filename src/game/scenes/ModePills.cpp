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
using scenes::Section;

// Short pills side by side in one row, so the menu keeps its height; each with its icon before
// the word, as on the game-over screen, and a width of its own to fit its word.
void AddModePills(const ScreenParts& parts, engine::Node& panel, float y) {
    UiBuilder ui(parts.scene);
    const Section m = parts.section.At("modePills");
    const Section sizes = m.At("sizes");
    const float gap = m.Float("gap");
    const float font = m.Float("font");
    const float iconSize = m.Float("iconSize");
    const float iconX = m.Float("iconX");
    const engine::Color text = parts.ui.Color("textColor");
    // A deeper tint of the jewel pills, for the white words on them.
    const engine::Color pillTint = parts.ui.Color("pillTint");
    struct Pill {
        const char* name;
        void (*onTap)();
    };
    const Pill pills[] = {{"normalButton", &StartNormal},
                          {"challengesButton", &OpenChallenges},
                          {"dailyButton", &StartDaily}};
    const Section faces = m.At("faces");
    const Section icons = m.At("icons");
    const auto sizeOf = [&](const Pill& p) { return sizes.Vec2(p.name); };
    float width = -gap;
    for (const Pill& p : pills)
        width += sizeOf(p).x + gap;
    const Section labels = m.At("labels");
    float left = -width / 2;
    for (const Pill& p : pills) {
        const Vec2 size = sizeOf(p);
        const float x = left + size.x / 2;
        auto& button = ui.Image(panel, p.name, {0.5f, 0.5f}, {x, y + m.Float("dy")}, size,
                                parts.assets.GetSprite(faces.String(p.name)), pillTint);
        ui.Image(button, "Icon", {0, 0.5f}, {iconX, 0}, Vec2(1, 1) * iconSize,
                 parts.assets.GetSprite(icons.String(p.name)))
            .GetComponent<engine::UiImage>()
            ->preserveAspect = true;
        const float textLeft = iconX + iconSize * 0.5f;
        ui.Text(button, "Label", {0.5f, 0.5f}, {(textLeft - 12) / 2, 0},
                {size.x - textLeft - 12, size.y * 0.7f}, font, text, engine::TextAlign::Center)
            .SetText(labels.String(p.name));
        MakeCanvasButton(button, "pause", p.name, p.onTap);
        left += size.x + gap;
    }
}

}  // namespace tessel
