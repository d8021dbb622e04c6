#include "engine/Assets.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "game/flow/BackGroundScript.h"
#include "game/flow/Exit.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/StartGameScript.h"
#include "game/scenes/SceneWidgets.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using engine::Vec2;
using scenes::Section;

// The title: its own backdrop, the logo, a tap prompt and the maker's other games. Hidden in
// the game's own flow; an exit wait to Home brings it up.
void BuildTitleScreen(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Section t = parts.section;
    auto& title = AddScreen(ui, parts.root, "Title", "title");
    auto& script = title.AddComponent<StartGameScript>();
    script.group = &title.AddComponent<engine::UiGroup>();

    auto& backdrop = ui.Stretch(title, "Backdrop");
    AddBackdrop(backdrop, parts.assets, parts.ui.At("materials"), t.At("backdrop"));
    backdrop.AddComponent<BackGroundScript>();

    // A soft band of light across the screen behind the logo.
    const Section glow = t.At("glow");
    auto& band = ui.Rect(title, "Glow", {0.5f, 0.5f}, glow.Vec2("pos"), glow.Vec2("size"));
    AddGradient(band, parts.assets, parts.ui.At("materials"), glow);

    auto& logo = ui.Image(title, "Logo", {0.5f, 0.5f}, t.Vec2("logoPos"), t.Vec2("logoSize"),
                          parts.assets.GetSprite(t.String("logo")));
    logo.GetComponent<engine::UiImage>()->preserveAspect = true;
    ui.Text(title, "Prompt", {0.5f, 0.5f}, t.Vec2("promptPos"), t.Vec2("promptSize"),
            t.Float("promptFont"), parts.ui.Color("textColor"), engine::TextAlign::Center)
        .SetText(t.String("prompt"));

    auto& more =
        ui.Image(title, "More", {0.5f, 0}, t.Vec2("morePos"), Vec2(1, 1) * t.Float("moreSize"),
                 parts.assets.GetSprite(t.String("moreFace")));
    ui.Image(more, "Icon", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * t.Float("moreSize") * 0.5f,
             parts.assets.GetSprite(t.String("moreIcon")));
    MakeCanvasButton(more, "title", "moreButton", [&script] { script.MoreClick(); });
    script.Reset();

    // The exit wait holds the game for a moment with the screen covered.
    auto& exitNode = ui.Stretch(parts.root, "Exit");
    exitNode.AddComponent<engine::UiImage>().color = t.Color("exitShade");
    auto& exit = exitNode.AddComponent<Exit>();
    exit.duration = t.Float("exitDuration");
    exit.Reset(false);
    parts.canvas.startGameScript = &script;
    parts.canvas.exitScript = &exit;
}

}  // namespace tessel
