#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace platform::blend {

// SDL's software blend of a tinted, faded texel over a pixel, with its exact rounding: tint,
// then alpha, then the blend, each a product divided by 255 and rounded down. Two pixels at a
// time, their channels in 16-bit lanes, so one multiply scales them all: a product of two
// channels still fits a lane. (Sixteen bytes: a register on every machine the game runs on.)
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));

[[gnu::always_inline]] inline Lanes8 Splat(std::uint16_t v) {
    return Lanes8{v, v, v, v, v, v, v, v};
}

// floor(x / 255) in each lane, exact for x up to 255 * 255.
[[gnu::always_inline]] inline Lanes8 Div255(Lanes8 x) {
    return (x + Splat(1) + (x >> Splat(8))) >> Splat(8);
}

[[gnu::always_inline]] inline Lanes8 Widen(std::uint64_t pair) {
    Bytes8 b;
    std::memcpy(&b, &pair, sizeof b);
    return __builtin_convertvector(b, Lanes8);
}

// The draw's colour, laid on each texel, in ARGB8888's byte order.
struct Tint {
    Lanes8 color, alpha;
    explicit Tint(SDL_Color c) : color{c.b, c.g, c.r, 255, c.b, c.g, c.r, 255}, alpha(Splat(c.a)) {}
};

// Two texels over two ARGB8888 target pixels, with no branch: a clear texel gives back the
// pixel under it, an opaque one itself. ABGR8888 (RGBA32 in memory order) texels when Swap,
// ARGB8888 ones otherwise; TintColor / TintAlpha: the colour / alpha is not plain 255.
template <bool Swap, bool TintColor, bool TintAlpha>
[[gnu::always_inline]] inline std::uint64_t Blend2(std::uint64_t texels, std::uint64_t under,
                                                   const Tint& tint) {
    Lanes8 t = Widen(texels);
    if constexpr (Swap) {
        t = __builtin_shufflevector(t, t, 2, 1, 0, 3, 6, 5, 4, 7);
    }
    Lanes8 a = __builtin_shufflevector(t, t, 3, 3, 3, 3, 7, 7, 7, 7);
    if constexpr (TintAlpha) {
        a = Div255(a * tint.alpha);
    }
    if constexpr (TintColor) {
        t = Div255(t * tint.color);
    }
    // The texel's alpha lane reads 255, so its share of the alpha comes out as a itself.
    t |= Lanes8{0, 0, 0, 255, 0, 0, 0, 255};
    const Lanes8 out = Div255(t * a) + Div255(Widen(under) * (Splat(255) - a));
    const Bytes8 bytes = __builtin_convertvector(out, Bytes8);
    std::uint64_t pair = 0;
    std::memcpy(&pair, &bytes, sizeof pair);
    return pair;
}

// Two untinted RGBA32 texels over two ARGB8888 pixels, rounded as SDL's own blit for that case
// rounds (SDL 2.26): each channel d + (s - d) * a / 256 rounded down, the alpha a + d * (255 - a)
// / 256 rounded down, an opaque texel copied and a clear one leaving the pixel as it is.
[[gnu::always_inline]] inline std::uint64_t PlainBlend2(std::uint64_t texels, std::uint64_t under) {
    Lanes8 t = Widen(texels);
    t = __builtin_shufflevector(t, t, 2, 1, 0, 3, 6, 5, 4, 7);
    const Lanes8 u = Widen(under);
    const Lanes8 a = __builtin_shufflevector(t, t, 3, 3, 3, 3, 7, 7, 7, 7);
    const Lanes8 colour = (u * (Splat(256) - a) + t * a) >> Splat(8);
    const Lanes8 alpha = a + ((u * (Splat(255) - a)) >> Splat(8));
    const Lanes8 isAlpha{0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    Lanes8 out = (colour & ~isAlpha) | (alpha & isAlpha);
    const auto opaque = reinterpret_cast<Lanes8>(a == Splat(255));
    const auto clear = reinterpret_cast<Lanes8>(a == Splat(0));
    out = (out & ~opaque) | (t & opaque);
    out = (out & ~clear) | (u & clear);
    const Bytes8 bytes = __builtin_convertvector(out, Bytes8);
    std::uint64_t pair = 0;
    std::memcpy(&pair, &bytes, sizeof pair);
    return pair;
}

}  // namespace platform::blend
