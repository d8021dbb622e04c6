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

// Two half pills side by side, so the menu keeps its height.
void AddModePills(const ScreenParts& parts, engine::Node& panel, float y) {
    UiBuilder ui(parts.scene);
    const Json& m = parts.section.value("modePills", Json::object());
    const Vec2 size = ReadVec2(m.value("size", Json()), {222, 96});
    const float gap = Float(m, "gap", 16);
    const float font = Float(m, "font", 34);
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    // A deeper tint of the jewel pills, for the white words on them.
    const engine::Color pillTint = ReadColor(parts.ui.value("pillTint", Json()), {1, 1, 1, 1});
    struct Pill {
        const char* name;
        const char* label;
        const char* face;
        void (*onTap)();
    };
    const Pill pills[] = {{"challengesButton", "Challenges", "pill_violet", &OpenChallenges},
                          {"dailyButton", "Daily", "pill_amber", &StartDaily}};
    const Json& labels = m.value("labels", Json::object());
    float x = -(size.x + gap) / 2;
    for (const Pill& p : pills) {
        auto& button =
            ui.Image(panel, p.name, {0.5f, 0.5f}, {x, y + Float(m, "dy", 0)}, size,
                     parts.assets.GetSprite(m.value(p.name, std::string(p.face))), pillTint);
        ui.Text(button, "Label", {0.5f, 0.5f}, {0, 0}, {size.x - 20, size.y * 0.7f}, font, text,
                engine::TextAlign::Center)
            .SetText(labels.value(p.name, std::string(p.label)));
        MakeCanvasButton(button, "pause", p.name, p.onTap);
        x += size.x + gap;
    }
}

}  // namespace tessel
