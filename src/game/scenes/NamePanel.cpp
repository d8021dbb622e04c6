/*
 * Builds the prompt for a player's name as two nested nodes: an outer one that carries NameScript
 * and an inner box that holds everything visible. The script is handed the box, the field's text
 * and the hint's text, along with the wordings to put in them. The two pills only call back into
 * the script, to close or to confirm.
 */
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
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Section;

// The name the leaderboard shows, asked for over whatever screen is up: a shade that takes
// every tap, a panel with the field, a hint, OK and Not now. Built hidden.
void BuildNamePanel(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Section p = parts.section;
    auto& root = ui.Stretch(parts.root, "Name");
    auto& script = root.AddComponent<NameScript>();
    parts.canvas.nameScript = &script;
    // The box is a child of the script's node, so hiding the box leaves the node that carries the
    // script active.
    auto& box = AddScreen(ui, root, "Box", "name");
    script.box = &box;

    auto& panel = AddShadedPanel(parts, ui, box);
    AddPanelSheen(panel, parts.assets, parts.ui.At("materials"), p.At("sheen"));
    const engine::Color text = parts.ui.Color("textColor");
    AddTitle(parts, ui, panel).SetText(p.String("title"));

    auto& field = ui.Image(panel, "Field", {0.5f, 0.5f}, p.Vec2("fieldPos"), p.Vec2("fieldSize"),
                           parts.assets.GetSprite(p.String("field")), p.Color("fieldColor"));
    script.fieldText = &ui.Text(field, "Text", {0.5f, 0.5f}, {0, 0}, p.Vec2("fieldTextSize"),
                                p.Float("fieldFont"), text, engine::TextAlign::Center);
    script.caret = p.String("caret");
    script.hintText =
        &ui.Text(panel, "Hint", {0.5f, 0.5f}, p.Vec2("hintPos"), p.Vec2("hintSize"),
                 p.Float("hintFont"), p.Color("hintColor"), engine::TextAlign::Center);
    // Neither the field nor the hint gets its text here; the script receives both hint wordings
    // and the caret to fill them in itself.
    script.hint = p.String("hint");
    script.invalidHint = p.String("invalidHint");

    const Vec2 size = p.Vec2("buttonSize");
    const float font = p.Float("labelFont");
    const engine::Color pillTint = parts.ui.Color("pillTint");
    const Section faces = p.At("faces");
    const float y = p.Float("buttonY");
    // The name is at once the node's name, the key of its face sprite and the name given to the
    // canvas button, so renaming a pill also means renaming its entry under "faces". The label is
    // inset 15 units on each side: a 200 by 50 pill gets a 170 by 30 text box.
    auto pill = [&](const char* name, float x, const std::string& label,
                    std::function<void()> onTap) {
        auto& button = ui.Image(panel, name, {0.5f, 0.5f}, {x, y}, size,
                                parts.assets.GetSprite(faces.String(name)), pillTint);
        ui.Text(button, "Label", {0.5f, 0.5f}, {0, 0}, {size.x - 30, size.y * 0.6f}, font, text,
                engine::TextAlign::Center)
            .SetText(label);
        MakeCanvasButton(button, "name", name, std::move(onTap));
    };
    // Measured from the panel's middle to each pill's centre, not between their edges. With 120
    // and pills 200 wide, the centres lie 240 apart and 40 stays free between them; under half a
    // pill's width they would overlap.
    const float gap = p.Float("buttonGap");
    pill("cancelButton", -gap, p.String("cancel"), [&script] { script.Close(); });
    pill("okButton", gap, p.String("ok"), [&script] { script.Confirm(); });
}

}  // namespace tessel
