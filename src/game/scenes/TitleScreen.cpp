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

// The title: its own backdrop, the logo, a tap prompt and the maker's other games. Hidden in
// the game's own flow; an exit wait to Home brings it up.
void BuildTitleScreen(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Json& t = parts.section;
    auto& title = ui.Stretch(parts.root, "Title");
    title.AddComponent<ReportedPanel>().name = "title";
    auto& script = title.AddComponent<StartGameScript>();
    script.group = &title.AddComponent<engine::UiGroup>();

    auto& backdrop = ui.Stretch(title, "Backdrop");
    AddBackdrop(backdrop, parts.assets, parts.ui.value("materials", Json::object()),
                t.value("backdrop", Json::object()));
    backdrop.AddComponent<BackGroundScript>();

    // A soft band of light across the screen behind the logo.
    const Json& glow = t.value("glow", Json::object());
    auto& band = ui.Rect(title, "Glow", {0.5f, 0.5f}, ReadVec2(glow.value("pos", Json()), {0, 160}),
                         ReadVec2(glow.value("size", Json()), {720, 520}));
    AddGradient(band, parts.assets, parts.ui.value("materials", Json::object()), glow);

    auto& logo =
        ui.Image(title, "Logo", {0.5f, 0.5f}, ReadVec2(t.value("logoPos", Json()), {0, 160}),
                 ReadVec2(t.value("logoSize", Json()), {560, 175}),
                 parts.assets.GetSprite(t.value("logo", std::string("logo"))));
    logo.GetComponent<engine::UiImage>()->preserveAspect = true;
    ui.Text(title, "Prompt", {0.5f, 0.5f}, ReadVec2(t.value("promptPos", Json()), {0, -120}),
            {640, 80}, Float(t, "promptFont", 44), ReadColor(parts.ui.value("textColor", Json())),
            engine::TextAlign::Center)
        .SetText(t.value("prompt", std::string("Tap to play")));

    auto& more =
        ui.Image(title, "More", {0.5f, 0}, ReadVec2(t.value("morePos", Json()), {0, 260}),
                 Vec2(1, 1) * Float(t, "moreSize", 120),
                 parts.assets.GetSprite(t.value("moreFace", std::string("button_round_violet"))));
    ui.Image(more, "Icon", {0.5f, 0.5f}, {0, 0}, Vec2(1, 1) * Float(t, "moreSize", 120) * 0.5f,
             parts.assets.GetSprite("icon_more"));
    MakeCanvasButton(more, "title", "moreButton", [&script] { script.MoreClick(); });
    script.Reset();

    // The exit wait holds the game for a moment with the screen covered.
    auto& exitNode = ui.Stretch(parts.root, "Exit");
    exitNode.AddComponent<engine::UiImage>().color =
        ReadColor(t.value("exitShade", Json()), {0.02f, 0.02f, 0.08f, 0.6f});
    auto& exit = exitNode.AddComponent<Exit>();
    exit.duration = Float(t, "exitDuration", 0.5f);
    exit.Reset(false);
    parts.canvas.startGameScript = &script;
    parts.canvas.exitScript = &exit;
}

}  // namespace tessel
