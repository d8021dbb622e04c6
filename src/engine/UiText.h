#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

// Text inside its UiRect, vertically centred; fontSize in reference units.
class UiText : public Component {
  public:
    float fontSize = 48;
    Color color = Color::White();
    bool bold = true;
    TextAlign align = TextAlign::Center;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // reference units

    void SetText(std::string_view t) { text_.assign(t); }
    const std::string& text() const { return text_; }
    void Render(RenderContext& ctx) const override;

  private:
    std::string text_;
};

}  // namespace engine
