#include "game/fx/Notice.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "engine/UiText.h"

namespace tessel {

void Notice::Awake() {
    node().SetActive(false);
}

void Notice::Show(std::string_view line) {
    if (line.empty())
        return;
    if (text)
        text->SetText(line);
    if (group)
        group->alpha = 1;
    node().SetActive(true);
    StopTask(running_);
    running_ = StartTask(HoldAndFade());
}

std::string_view Notice::Current() const {
    if (!node().activeInHierarchy() || !text)
        return {};
    return text->text();
}

engine::Task Notice::HoldAndFade() {
    co_await engine::WaitUnscaled(holdSeconds);
    float elapsed = 0;
    while (elapsed < fadeSeconds) {
        elapsed += engine().time.unscaledDeltaTime;
        if (group)
            group->alpha = 1 - std::clamp(elapsed / fadeSeconds, 0.0f, 1.0f);
        co_await engine::NextFrame();
    }
    node().SetActive(false);
}

}  // namespace tessel
