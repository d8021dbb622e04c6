#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class UiGroup;
class UiRect;
class UiText;
}  // namespace engine

namespace tessel {

// A short line for the player in a small pill ("Link copied"): shown at once, held, then
// faded out and hidden. Runs on unscaled time, like the rest of the UI's feedback.
class Notice : public engine::Component {
  public:
    engine::UiText* text = nullptr;
    engine::UiGroup* group = nullptr;
    // The pill grows with its line, up to maxWidth, and the words shrink past that, so a long
    // line ("Your progress can't be saved: …") stays inside it. Widths in reference units;
    // advance is a letter's mean width as a share of the font size.
    engine::UiRect* pill = nullptr;
    float minWidth = 360;
    float maxWidth = 680;
    float padding = 28;
    float advance = 0.62f;
    float fontSize = 36;
    float holdSeconds = 1.4f;
    float fadeSeconds = 0.4f;

    void Awake() override;
    // A new line replaces one still on screen and starts its time again.
    void Show(std::string_view line);
    // The line on screen, empty when none is.
    std::string_view Current() const;

  private:
    void FitPill(std::string_view line);
    engine::Task HoldAndFade();
    engine::TaskHandle running_;
};

}  // namespace tessel
