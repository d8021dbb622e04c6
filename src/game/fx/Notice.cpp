/*
 * Shows one line at a time. Show sets the text, fits the pill to it, makes the node visible and
 * restarts the task that waits, fades the group's alpha and deactivates the node.
 */
#include "game/fx/Notice.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiGroup.h"
#include "engine/UiRect.h"
#include "engine/UiText.h"

namespace tessel {

namespace {

// Letters, not bytes: "·" is two bytes and one letter.
std::size_t Letters(std::string_view line) {
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char ch) {
        // In UTF-8 the bytes after a character's first have 10 as their top bits, so only first
        // bytes are counted.
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

}  // namespace

void Notice::Awake() {
    node().SetActive(false);
}

void Notice::Show(std::string_view line) {
    if (line.empty())
        return;
    if (text)
        text->SetText(line);
    FitPill(line);
    // A fade that was cut short leaves the alpha below 1.
    if (group)
        group->alpha = 1;
    node().SetActive(true);
    // The old task would otherwise go on fading and hide the new line early.
    StopTask(running_);
    running_ = StartTask(HoldAndFade());
}

void Notice::FitPill(std::string_view line) {
    if (!pill || !text)
        return;
    // With the defaults a letter takes 36 * 0.62 = 22.32 and the room is 680 - 56 = 624. Ten
    // letters need 223.2, and with padding 279.2, which is raised to minWidth 360. Forty need
    // 892.8, so the font drops to about 25.2 and the pill is 680 wide.
    const float words = static_cast<float>(Letters(line)) * fontSize * advance;
    const float room = maxWidth - 2 * padding;
    text->fontSize = words > room ? fontSize * room / words : fontSize;
    const float width = std::clamp(std::min(words, room) + 2 * padding, minWidth, maxWidth);
    pill->sizeDelta.x = width;
    if (auto* textRect = text->node().GetComponent<engine::UiRect>())
        textRect->sizeDelta.x = width - 2 * padding;
}

std::string_view Notice::Current() const {
    // The text keeps its last line after the fade, so the node's activity decides.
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
