#include "platform/sdl/SdlBlendedCopy.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/sdl/SdlBlend.h"

namespace platform {
namespace {

using blend::Blend2;
using blend::Tint;

constexpr std::uint64_t kAlphas = 0xFF000000FF000000ull;

struct Rows {
    const Uint8* src;
    int srcPitch;
    Uint8* dst;
    int dstPitch;
    int w, h;
};

// Every row of the box, two pixels a step; an odd last pixel on its own. blend2: two texels
// over two pixels.
template <typename Blend>
[[gnu::always_inline]] inline void BlendRows(const Rows& r, Blend blend2) {
    for (int y = 0; y < r.h; ++y) {
        const Uint8* in = r.src + static_cast<std::ptrdiff_t>(y) * r.srcPitch;
        Uint8* out = r.dst + static_cast<std::ptrdiff_t>(y) * r.dstPitch;
        int x = 0;
        for (; x + 2 <= r.w; x += 2) {
            std::uint64_t texels = 0, under = 0;
            std::memcpy(&texels, in + x * 4, sizeof texels);
            // Two clear texels leave the pixels as they are (both layouts keep alpha on top);
            // a glyph or a round sprite is mostly such pairs at its edges and corners.
            if ((texels & kAlphas) == 0) {
                continue;
            }
            std::memcpy(&under, out + x * 4, sizeof under);
            under = blend2(texels, under);
            std::memcpy(out + x * 4, &under, sizeof under);
        }
        if (x < r.w) {
            Uint32 texel = 0, pixel = 0;
            std::memcpy(&texel, in + x * 4, sizeof texel);
            std::memcpy(&pixel, out + x * 4, sizeof pixel);
            const auto blended = static_cast<Uint32>(blend2(texel, pixel));
            std::memcpy(out + x * 4, &blended, sizeof blended);
        }
    }
}

template <bool Swap, bool TintColor, bool TintAlpha>
void BlendTinted(const Rows& r, const Tint& tint) {
    BlendRows(r, [&tint](std::uint64_t texels, std::uint64_t under) {
        return Blend2<Swap, TintColor, TintAlpha>(texels, under, tint);
    });
}

template <bool Swap>
void BlendTinted(const Rows& r, SDL_Color c) {
    const Tint tint(c);
    const bool color = (c.r & c.g & c.b) != 255, alpha = c.a != 255;
    if (color && alpha) {
        BlendTinted<Swap, true, true>(r, tint);
    } else if (color) {
        BlendTinted<Swap, true, false>(r, tint);
    } else {
        BlendTinted<Swap, false, true>(r, tint);
    }
}

// RGBA32 texels in ARGB8888's order: red and blue change places.
[[gnu::always_inline]] inline std::uint64_t SwapRedBlue(std::uint64_t texels) {
    constexpr std::uint64_t kGreenAlpha = 0xFF00FF00FF00FF00ull, kRed = 0x000000FF000000FFull;
    return (texels & kGreenAlpha) | (texels & kRed) << 16 | (texels >> 16 & kRed);
}

void BlendPlain(const Rows& r) {
    BlendRows(r, [](std::uint64_t texels, std::uint64_t under) {
        // Two opaque texels (most of a block) are copied as they are.
        if ((texels & kAlphas) == kAlphas) {
            return SwapRedBlue(texels);
        }
        return blend::PlainBlend2(texels, under);
    });
}

// The plain blend's rounding is that of the SDL it was matched against; another may round
// its own way, and is then left to blend plain copies itself.
bool PlainRoundingKnown() {
    SDL_version v{};
    SDL_GetVersion(&v);
    return v.major == 2 && v.minor == 26;
}

bool Readable(const SDL_Surface& s) {
    return s.pixels && s.format && s.w > 0 && s.h > 0 && !SDL_MUSTLOCK(&s);
}

}  // namespace

bool DrawBlendedCopy(SDL_Surface& target, const SDL_Rect* clip, const SDL_Surface& source,
                     const SDL_Rect& from, const SDL_Rect& to, SDL_Color color) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;  // the lanes take a pixel's bytes in little-endian order
    }
    // An RGB888 target (a window's own surface) blends to the same colours; its top byte
    // is unused.
    const Uint32 layout = target.format ? target.format->format : 0;
    if (!Readable(target) || !Readable(source) ||
        (layout != SDL_PIXELFORMAT_ARGB8888 && layout != SDL_PIXELFORMAT_RGB888)) {
        return false;
    }
    const Uint32 format = source.format->format;
    if (format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    // SDL tints only when some channel is below 255, the same test. Plain copies from an
    // ARGB8888 source SDL blends with yet another rounding: left to it.
    const bool plain = (color.r & color.g & color.b) == 255 && color.a == 255;
    if (plain && (format != SDL_PIXELFORMAT_ABGR8888 || !PlainRoundingKnown())) {
        return false;
    }
    if (from.w != to.w || from.h != to.h || from.w <= 0 || from.h <= 0 || from.x < 0 ||
        from.y < 0 || from.x > source.w - from.w || from.y > source.h - from.h) {
        return false;
    }
    // Clipped as SDL clips a blit: to the clip rect within the target, the source moved along.
    SDL_Rect area{0, 0, target.w, target.h};
    if (clip && !SDL_IntersectRect(&area, clip, &area)) {
        return true;
    }
    SDL_Rect box{};
    if (!SDL_IntersectRect(&to, &area, &box)) {
        return true;
    }
    const int sx = from.x + (box.x - to.x), sy = from.y + (box.y - to.y);
    const Rows rows{static_cast<const Uint8*>(source.pixels) +
                        static_cast<std::ptrdiff_t>(sy) * source.pitch + sx * 4,
                    source.pitch,
                    static_cast<Uint8*>(target.pixels) +
                        static_cast<std::ptrdiff_t>(box.y) * target.pitch + box.x * 4,
                    target.pitch,
                    box.w,
                    box.h};
    if (plain) {
        BlendPlain(rows);
    } else if (format == SDL_PIXELFORMAT_ARGB8888) {
        BlendTinted<false>(rows, color);
    } else {
        BlendTinted<true>(rows, color);
    }
    return true;
}

}  // namespace platform
