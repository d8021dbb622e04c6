#include "game/fx/FPSDisplay.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/Overlay.h"
#include "engine/RenderContext.h"

namespace tessel {

int FPSDisplay::FontSize(float screenHeight) {
    return static_cast<int>(screenHeight) * 2 / 100;
}

void FPSDisplay::Update() {
    deltaTime += (engine().time.deltaTime - deltaTime) * 0.1f;
    char line[64];
    std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
    text_ = line;
}

void FPSDisplay::Render(engine::RenderContext& ctx) const {
    const int size = FontSize(ctx.screen.y);
    if (text_.empty() || size <= 0)
        return;
    // A box of the full width and one line high at the top: the text hangs from its left edge.
    const engine::Vec2 anchor{0, size * 0.5f};
    ctx.list.AddText(engine::kOverlayLayer + 1, text_, anchor, static_cast<float>(size),
                     engine::Color::White(), engine::TextAlign::Left, false);
}

}  // namespace tessel
