#pragma once

#include <SDL.h>

#include <cmath>

#include "engine/Math.h"

namespace platform {

inline Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f));
}

inline SDL_Color ToSdl(const engine::Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// How SDL blits a draw of this colour: plain (0), tinted (1), faded (2) or both (3).
inline int TintOf(SDL_Color c) {
    return ((c.r & c.g & c.b) != 255 ? 1 : 0) | (c.a != 255 ? 2 : 0);
}

// Rec. 709 luminance, the weights the palette's gray steps use.
inline float Luminance(float r, float g, float b) {
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

// The colour blended toward its own luminance by `gray`.
inline engine::Color Grayed(const engine::Color& c, float gray) {
    const float l = Luminance(c.r, c.g, c.b);
    return {c.r + (l - c.r) * gray, c.g + (l - c.g) * gray, c.b + (l - c.b) * gray, c.a};
}

}  // namespace platform
