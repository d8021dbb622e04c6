#pragma once

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/RenderContext.h"

namespace engine {

struct DrawList;

// Something of the platform's over the whole game (a house advert): it sees the finger before
// the scene does and draws after the scene and its UI.
class Overlay {
  public:
    virtual ~Overlay() = default;
    // First in the frame, with the input as delivered and the engine's real time (the
    // platform clock, fixed when headless). Whatever the overlay takes it removes from `input`.
    virtual void Update(double realtime, Vec2 screen, Input& input) = 0;
    virtual void Draw(DrawList& list, Vec2 screen) const = 0;
};

// Overlays draw above every UI layer.
constexpr int kOverlayLayer = kUiLayerBase + (1 << 18);

}  // namespace engine
