#pragma once

#include <string>

#include "engine/Component.h"

namespace tessel {

// Diagnostics: the smoothed frame time and rate in a white line at the top left.
class FPSDisplay : public engine::Component {
  public:
    float deltaTime = 0;

    void Update() override;
    void Render(engine::RenderContext& ctx) const override;

    const std::string& text() const { return text_; }
    // Font size in pixels for a screen of that height: 2 % of it, whole pixels.
    static int FontSize(float screenHeight);

  private:
    std::string text_;
};

}  // namespace tessel
