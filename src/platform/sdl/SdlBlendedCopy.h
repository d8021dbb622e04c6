#pragma once

#include <SDL.h>

namespace platform {

// Blends a rectangle of a sprite's pixels, unscaled, onto a software target, leaving exactly
// the pixels SDL_RenderCopy leaves for the same colour and alpha mod with alpha blending; only
// quicker: SDL's own blit takes a tinted or faded copy one channel and one division at a time.
// target: ARGB8888, or RGB888 (the same colours; the unused top byte as it falls). source: RGBA32
// on a little-endian machine (ABGR8888) or ARGB8888. from: inside the source, the same size as
// `to`; `to` may reach past the target. clip: where the draw may show, or null for the whole
// target. False (nothing drawn) for a case it does not take: a plain white opaque copy from an
// ARGB8888 source (SDL blends that with a rounding of its own), other formats, a locked
// surface, or a scaled copy; the caller then leaves the draw to SDL.
bool DrawBlendedCopy(SDL_Surface& target, const SDL_Rect* clip, const SDL_Surface& source,
                     const SDL_Rect& from, const SDL_Rect& to, SDL_Color color);

}  // namespace platform
