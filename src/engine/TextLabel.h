#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

// Text drawn in the world, centred on its node; height in world units times the node's scale.
class TextLabel : public Component {
  public:
    Color color = Color::White();
    float size = 0.6f;
    int sortingOrder = 10;
    bool bold = true;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // world units
    TextAlign align = TextAlign::Center;

    void SetText(std::string_view t) { text_.assign(t); }
    const std::string& text() const { return text_; }
    void Render(RenderContext& ctx) const override;

  private:
    std::string text_;
};

}  // namespace engine
