#pragma once

#include <SDL.h>

#include "engine/Math.h"

namespace platform {

// The renderer's output in pixels (on a high-DPI screen more than the window's size in points).
inline engine::Vec2 OutputSize(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// A point of the window (in its own units, as events give them) in output pixels.
inline engine::Vec2 WindowToPixels(SDL_Window* window, SDL_Renderer* renderer, int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const engine::Vec2 out = OutputSize(renderer);
    const float sx = w > 0 ? out.x / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? out.y / static_cast<float>(h) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

}  // namespace platform
