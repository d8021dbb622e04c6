#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TapArea.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"
#include "engine/UiText.h"
#include "game/flow/MainCanvas.h"
#include "game/flow/PauseScript.h"
#include "game/scenes/ReportedPanel.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

using scenes::Json;
using scenes::ReadColor;

void BuildPauseMenu(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    const Json& u = parts.ui;
    auto& pauseNode = ui.Stretch(parts.root, "PauseMenu");
    pauseNode.AddComponent<ReportedPanel>().name = "pause";
    auto& pauseScript = pauseNode.AddComponent<PauseScript>();
    pauseScript.group = &pauseNode.AddComponent<engine::UiGroup>();
    pauseScript.storeLink = parts.links.value("store", std::string());
    pauseScript.developerLink = parts.links.value("developer", std::string());
    parts.canvas.pauseScript = &pauseScript;
    // Until the full menu: a shade over the board; a tap anywhere resumes.
    const engine::Color text = ReadColor(u.value("textColor", Json()));
    auto& shade = ui.Stretch(pauseNode, "Shade");
    shade.AddComponent<engine::UiImage>().color =
        ReadColor(u.value("pauseShade", Json()), {0.02f, 0.02f, 0.08f, 0.72f});
    shade.AddComponent<engine::TapArea>().onTap = [&pauseScript] { pauseScript.UnPause(); };
    ui.Text(pauseNode, "Paused", {0.5f, 0.5f}, {0, 60}, {600, 140}, 96, text,
            engine::TextAlign::Center)
        .SetText("Paused");
    ui.Text(pauseNode, "Resume", {0.5f, 0.5f}, {0, -50}, {600, 70}, 40, {1, 1, 1, 0.75f},
            engine::TextAlign::Center)
        .SetText("Tap to resume");
}

}  // namespace tessel
