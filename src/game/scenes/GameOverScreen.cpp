#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/UiGroup.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/scenes/ReportedPanel.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/scenes/UiBuilder.h"

namespace tessel {

void BuildGameOverScreen(const ScreenParts& parts) {
    UiBuilder ui(parts.scene);
    auto& lost = ui.Stretch(parts.root, "GameOver");
    lost.AddComponent<ReportedPanel>().name = "gameover";
    auto& lostScript = lost.AddComponent<LostScript>();
    lostScript.group = &lost.AddComponent<engine::UiGroup>();
    lostScript.storeLink = parts.links.value("store", std::string());
    lostScript.subject = parts.ui.value("shareSubject", lostScript.subject);
    parts.canvas.lostScript = &lostScript;
}

}  // namespace tessel
