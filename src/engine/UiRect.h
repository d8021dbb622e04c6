#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Screen-space rect of a UI node, anchored in its parent's rect (reference units, y up;
// anchors and pivot in [0, 1] from the parent's bottom-left). The node's local scale
// scales the rect about its pivot; localEuler.z turns it.
class UiRect : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    struct Box {
        Vec2 center;         // screen pixels, y down
        Vec2 size;           // pixels, after scale
        float rotation = 0;  // degrees, counter-clockwise as seen on screen
        Vec2 scale{1, 1};    // product of the UI nodes' local scales down to this one
    };
    // Where the rect is on screen now.
    Box ScreenBox() const;
    bool Contains(Vec2 screenPixels) const;
};

}  // namespace engine
