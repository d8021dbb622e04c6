// The game-over screen's share button.
#include "engine/Engine.h"
#include "engine/ShareSheet.h"
#include "game/flow/LostScript.h"
#include "game/flow/MainCanvas.h"
#include "game/fx/Notice.h"

namespace tessel {

void LostScript::ShareGame() {
    StartTask(ShareAndroidText());
}

engine::Task LostScript::ShareAndroidText() {
    co_await engine::EndOfFrame();
    engine::ShareSheet* sheet = engine().share();
    if (!sheet || storeLink.empty())
        co_return;
    // The system's sheet needs nothing from us; the desktop's copy tells the player.
    const std::string said = sheet->Share(subject, storeLink);
    if (MainCanvas* canvas = MainCanvas::Main(); canvas && canvas->notice && !said.empty())
        canvas->notice->Show(said);
}

}  // namespace tessel
