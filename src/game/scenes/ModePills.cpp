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

// Short pills side by side in one row, so the menu keeps its height; each may have a width of
// its own to fit its word.
void AddModePills(const ScreenParts& parts, engine::Node& panel, float y) {
    UiBuilder ui(parts.scene);
    const Json& m = parts.section.value("modePills", Json::object());
    const Vec2 defaultSize = ReadVec2(m.value("size", Json()), {222, 96});
    const Json& sizes = m.value("sizes", Json::object());
    const float gap = Float(m, "gap", 16);
    const float font = Float(m, "font", 34);
    const engine::Color text = ReadColor(parts.ui.value("textColor", Json()));
    struct Pill {
        const char* name;
        const char* label;
        const char* face;
        void (*onTap)();
    };
    const Pill pills[] = {{"normalButton", "Normal", "pill_green", &StartNormal},
                          {"challengesButton", "Challenges", "pill_violet", &OpenChallenges},
                          {"dailyButton", "Daily", "pill_amber", &StartDaily}};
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
        auto& button = ui.Image(panel, p.name, {0.5f, 0.5f}, {x, y + Float(m, "dy", 0)}, size,
                                parts.assets.GetSprite(m.value(p.name, std::string(p.face))));
        ui.Text(button, "Label", {0.5f, 0.5f}, {0, 0}, {size.x - 20, size.y * 0.7f}, font, text,
                engine::TextAlign::Center)
            .SetText(labels.value(p.name, std::string(p.label)));
        MakeCanvasButton(button, "pause", p.name, p.onTap);
        left += size.x + gap;
    }
}

}  // namespace tessel
