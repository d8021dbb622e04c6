#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

// One finger and the back key, as seen during the current frame.
struct Input {
    Vec2 pointer;              // screen pixels, y down
    bool pointerHeld = false;  // finger on the screen
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool backPressed = false;  // Android back (Escape on desktop)
    // The back key went down but something over the game (an advert's card) took it.
    bool backTaken = false;
    // Text typed this frame (UTF-8); '\b' is a backspace and '\n' is Enter.
    std::string typed;
};

// How far beyond the screen a finger is followed: four screens past every edge (a mouse held
// outside the window). Farther points, and NaN, are held at that reach, so the sums from screen
// to world to board cell stay far inside the int range.
constexpr float kReachInScreens = 4;
inline float HoldInReach(float v, float side) {
    const float lo = -kReachInScreens * side, hi = (1 + kReachInScreens) * side;
    if (!(v >= lo))
        return lo;
    return v <= hi ? v : hi;
}
inline Vec2 HoldInReach(Vec2 pointer, Vec2 screen) {
    return {HoldInReach(pointer.x, screen.x), HoldInReach(pointer.y, screen.y)};
}

}  // namespace engine
