#include "game/flow/FaderControl.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "engine/UiImage.h"

namespace tessel {

void FaderControl::SetActive(bool isActive) {
    if (image)
        image->node().SetActive(isActive);
}

void FaderControl::FadeInPanel(engine::UiGroup& group, Callback0 fn) {
    StartTask(StartFadeInPanel(&group, std::move(fn)));
}

engine::Task FaderControl::StartFadeInPanel(engine::UiGroup* group, Callback0 fn) {
    group->alpha = 0;
    group->node().SetActive(true);
    if (fn)
        fn();
    float elapsed = 0;
    while (elapsed <= durationSwich) {
        elapsed += engine().time.deltaTime;
        group->alpha = engine::Clamp01(durationSwich > 0 ? elapsed / durationSwich : 1.0f);
        co_await engine::NextFrame();
    }
    group->alpha = 1;
}

}  // namespace tessel
