#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/sdl/SdlDeleter.h"

namespace platform {

// Draws a turned sprite quad fast in software: the quad's bounding box is filled once in a kept
// scratch texture with the texels its pixels pick, then copied over the target with SDL's own
// blend. The pixels picked, their tint and the blend are the ones SDL's triangle drawing of the
// same two triangles (top-left, top-right, bottom-right and top-left, bottom-right, bottom-left)
// gives, so the picture stays the same; only the per-pixel work is cheaper.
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

    // Scratch textures made so far: a draw no larger than an earlier one of its tint makes none.
    std::uint64_t scratchesMade() const { return scratchesMade_; }

  private:
    // One scratch per way of tinting: SDL forgets (and allocates anew) how to blit a texture
    // each time its copies switch between tinted and plain.
    struct Scratch {
        SdlPtr<SDL_Texture, SDL_DestroyTexture> texture;
        int w = 0, h = 0;
    };

    Scratch* ScratchFor(SDL_Color c, int w, int h);

    SDL_Renderer* renderer_;
    std::array<Scratch, 4> scratch_;
    std::uint64_t scratchesMade_ = 0;
};

}  // namespace platform
