#include "engine/TextLabel.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"

namespace engine {

void TextLabel::Render(RenderContext& ctx) const {
    if (!ctx.camera || text_.empty() || color.a <= 0)
        return;
    const Node& n = node();
    const float toPixels = std::abs(n.LossyScale().y) * ctx.camera->PixelsPerUnit();
    // The outline fades with the text: a fading label must not leave its dark rim behind.
    Color outline = outlineColor;
    outline.a *= color.a;
    ctx.list.AddText(sortingOrder, text_, ctx.camera->WorldToScreen(n.WorldPosition().xy()),
                     size * toPixels, color, align, bold, outline, outlineWidth * toPixels);
}

}  // namespace engine
