#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class UiGroup;
class UiText;
}  // namespace engine

namespace tessel {

// A short line for the player in a small pill ("Link copied"): shown at once, held, then
// faded out and hidden. Runs on unscaled time, like the rest of the UI's feedback.
class Notice : public engine::Component {
  public:
    engine::UiText* text = nullptr;
    engine::UiGroup* group = nullptr;
    float holdSeconds = 1.4f;
    float fadeSeconds = 0.4f;
    // A longer line widens the pill up to this (reference units), then takes a smaller font.
    float widestPill = 680;

    void Awake() override;
    // A new line replaces one still on screen and starts its time again.
    void Show(std::string_view line);
    // The line on screen, empty when none is.
    std::string_view Current() const;

  private:
    engine::Task HoldAndFade();
    void FitTo(std::string_view line);
    float pillWidth_ = 0;
    float fontSize_ = 0;
    engine::TaskHandle running_;
};

}  // namespace tessel
