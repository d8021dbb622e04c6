#include "game/fx/Notice.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"

namespace tessel {

namespace {

// DejaVu Sans Bold runs about this wide per character, in ems, with room to spare.
constexpr float kCharWidth = 0.66f;
constexpr float kPillMargin = 40;

}  // namespace

void Notice::Awake() {
    node().SetActive(false);
    if (const auto* pill = node().GetComponent<engine::UiRect>())
        pillWidth_ = pill->sizeDelta.x;
    if (text)
        fontSize_ = text->fontSize;
}

// The authored pill holds a short line ("Link copied"); a longer one keeps inside the screen.
void Notice::FitTo(std::string_view line) {
    auto* pill = node().GetComponent<engine::UiRect>();
    auto* box = text ? text->node().GetComponent<engine::UiRect>() : nullptr;
    if (!pill || !box || fontSize_ <= 0)
        return;
    const float chars = static_cast<float>(line.size());
    const float fontSize = std::min(fontSize_, (widestPill - kPillMargin) / (chars * kCharWidth));
    const float width = std::clamp(chars * kCharWidth * fontSize + kPillMargin, pillWidth_,
                                   std::max(pillWidth_, widestPill));
    text->fontSize = fontSize;
    box->sizeDelta.x = width - kPillMargin / 2;
    pill->sizeDelta.x = width;
}

void Notice::Show(std::string_view line) {
    if (line.empty())
        return;
    if (text)
        text->SetText(line);
    FitTo(line);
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
