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
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Section;

// The comfort settings over the pause menu: a shade that takes every tap, a panel with one pill
// per setting showing its value, and a close pill. The script stays on the canvas so the stored
// settings are applied from the first frame; only the panel is shown and hidden.
void BuildSettingsPanel(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Section p = parts.section;
    auto& root = ui.Stretch(parts.root, "Settings");
    auto& script = root.AddComponent<SettingsScript>();
    parts.canvas.settingsScript = &script;
    auto& box = AddScreen(ui, root, "Box", "settings");
    script.box = &box;

    auto& panel = AddShadedPanel(parts, ui, box);
    AddPanelSheen(panel, parts.assets, parts.ui.At("materials"), p.At("sheen"));
    const engine::Color text = parts.ui.Color("textColor");
    AddTitle(parts, ui, panel).SetText(p.String("title"));

    const Section labels = p.At("labels");
    script.glyphsLabel = labels.String("glyphs");
    script.liftLabel = labels.String("lift");
    script.motionLabel = labels.String("reducedMotion");
    script.onText = labels.String("on");
    script.offText = labels.String("off");
    script.nameLabel = labels.String("name");
    script.noNameText = labels.String("noName");
    const std::vector<std::string> steps = labels.Strings("liftSteps", script.liftNames.size());
    std::copy(steps.begin(), steps.end(), script.liftNames.begin());

    const Vec2 size = p.Vec2("buttonSize");
    const float font = p.Float("labelFont");
    // A deeper tint of the jewel pills, for the white words on them.
    const engine::Color pillTint = parts.ui.Color("pillTint");
    const Section faces = p.At("faces");
    auto pill = [&](const char* name, float y, std::function<void()> onTap) {
        auto& button = ui.Image(panel, name, {0.5f, 0.5f}, {0, y}, size,
                                parts.assets.GetSprite(faces.String(name)), pillTint);
        auto& label = ui.Text(button, "Label", {0.5f, 0.5f}, {0, 0}, {size.x - 40, size.y * 0.6f},
                              font, text, engine::TextAlign::Center);
        MakeCanvasButton(button, "settings", name, std::move(onTap));
        return &label;
    };
    const float firstY = p.Float("firstButtonY");
    const float gap = p.Float("buttonGap");
    script.glyphsText = pill("glyphsButton", firstY, [&script] { script.ToggleGlyphs(); });
    script.liftText = pill("liftButton", firstY - gap, [&script] { script.NextLift(); });
    script.motionText =
        pill("motionButton", firstY - 2 * gap, [&script] { script.ToggleReducedMotion(); });
    script.nameText = pill("nameButton", firstY - 3 * gap, [&script] { script.ChangeName(); });
    pill("closeButton", firstY - 4 * gap, [&script] {
        script.Close();
    })->SetText(labels.String("close"));
}

}  // namespace tessel
