#pragma once

#include "engine/Math.h"

namespace engine {

// One finger and the back key, as seen during the current frame.
struct Input {
    Vec2 pointer;              // screen pixels, y down
    bool pointerHeld = false;  // finger on the screen
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool backPressed = false;  // Android back (Escape on desktop)
};

}  // namespace engine
