#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/SdlDeleter.h"

namespace platform {

// Draws a turned sprite quad fast in software: the target's pixels under the quad's bounding box
// are read into a kept scratch texture, the sprite is blended over them there, and the box is
// copied back. The pixels covered, the texels they pick, their tint and the blend's rounding are
// those of SDL's own triangles for the same two triangles (top-left, top-right, bottom-right and
// top-left, bottom-right, bottom-left), so the picture stays the same; only the work per pixel
// is cheaper: no division and no branch in it, two pixels a step.
class SdlTurnedSprite {
  public:
    explicit SdlTurnedSprite(SDL_Renderer* renderer);  // borrows it

    // v: the quad's 4 vertices in order top-left, top-right, bottom-right, bottom-left of the
    // sprite (screen pixels, y down), forming a parallelogram (within 0.01 px), same colour on
    // all four, uvs in [0,1] and also a parallelogram. pixels: the texture's pixels (RGBA32 on a
    // little-endian machine, or ARGB8888). Draws with alpha blending over what the target holds,
    // inside the renderer's clip rect and output. False (nothing drawn) when the quad is not such a
    // parallelogram or cannot be handled, so the caller falls back to SDL_RenderGeometry.
    bool Draw(const SDL_Vertex v[4], SDL_Surface& pixels);

    // Scratch textures made so far: a draw no larger than an earlier one makes none.
    std::uint64_t scratchesMade() const { return scratchesMade_; }

    // Where one row of the box stands in one of the quad's triangles: the texel at the next
    // column to blend (in fixed point), that column, and where the row leaves the triangle.
    struct Run {
        std::int64_t fx = 0, fy = 0;
        int pos = 0, hi = 0;
        bool clamp = false;
    };

  private:
    struct Scratch {
        SdlPtr<SDL_Texture, SDL_DestroyTexture> texture;
        int w = 0, h = 0;
    };

    Scratch* ScratchFor(int w, int h);

    SDL_Renderer* renderer_;
    Scratch scratch_;
    std::vector<Run> runs_;  // two a row of the box, kept
    std::uint64_t scratchesMade_ = 0;
};

}  // namespace platform
