/*
 * Blinks the node's graphic from an endless task started in Start, by switching the enabled flag
 * of whichever sprite components were found while the node stays active.
 */
#include "game/fx/UILightRepeat.h"

#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "engine/UiImage.h"

namespace tessel {

void UILightRepeat::Start() {
    image = node().GetComponent<engine::SpriteRenderer>();
    uiImage = node().GetComponent<engine::UiImage>();
    StartTask(Blink());
}

// Either pointer may be null, as a node may carry just one kind.
void UILightRepeat::Show(bool on) {
    if (image)
        image->enabled = on;
    if (uiImage)
        uiImage->enabled = on;
}

engine::Task UILightRepeat::Blink() {
    Show(false);
    co_await engine::Wait(delayStart);
    for (;;) {
        Show(true);
        co_await engine::Wait(liveTime);
        Show(false);
        co_await engine::Wait(delayLoop);
    }
}

}  // namespace tessel
