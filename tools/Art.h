#pragma once

// The game's sprites that need no font: blocks, board, markers, icons. Pure functions of their
// size, so every build paints the same pixels.

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "Paint.h"

namespace assetgen {

// The nine block colours, in palette order.
inline constexpr std::array<std::uint32_t, 9> kJewels = {
    0xE5334B,  // ruby
    0xF5862A,  // amber
    0xF6C531,  // gold
    0x2EBE68,  // emerald
    0x17AFA3,  // teal
    0x2F6CE5,  // sapphire
    0x7A4CE0,  // violet
    0xDE4A9E,  // magenta
    0x35C8F2,  // cyan
};

inline constexpr Rgba kWhite{1, 1, 1, 1};
inline const Rgba kInk = Hex(0x141634);  // outlines on light glyphs

inline Rgba Lighten(Rgba c, double k) {
    return Mix(c, Rgba{1, 1, 1, c.a}, k);
}
inline Rgba Darken(Rgba c, double k) {
    return Mix(c, Rgba{0, 0, 0, c.a}, k);
}

// The block's outline: the same rounded square for blocks, the landing shadow and the cells.
inline Sdf BlockShape(double size) {
    const double s = size;
    const double inset = s * 0.035;
    return RoundBox({s / 2, s / 2}, {s / 2 - inset, s / 2 - inset}, s * 0.17);
}

// The block's lighting on any shape whose face spans y0 to y0 + h: a gently lit face, a light
// bevel top-left, a darker edge bottom-right, a soft gloss across the upper face and a fine rim.
inline Rgba JewelShade(const Sdf& shape, P p, Rgba base, double bevel, double y0, double h) {
    const double depth = -shape(p);
    const double v = (p.y - y0) / h;
    Rgba col = Mix(Lighten(base, 0.12), Darken(base, 0.10), v);
    // Bevel band: lit or shaded by which way the edge faces.
    const double band = 1.0 - Smooth(0.0, bevel, depth);
    const P light{-0.6, -0.8};  // from the top left, y down
    const double facing = Dot(Normal(shape, p), light);
    if (facing > 0) {
        col = Lighten(col, 0.55 * facing * band);
    } else {
        col = Darken(col, 0.45 * -facing * band);
    }
    const double gloss = Smooth(0.55, 0.15, v) * Smooth(0, bevel, depth) * 0.10;
    col = Lighten(col, gloss);
    // A fine dark rim so shapes stay apart on a busy background.
    return Darken(col, 0.25 * (1.0 - Smooth(0.0, 1.6, depth)));
}

// A jewel block of `size` pixels with its top-left corner at `at`.
inline void PaintBlock(Canvas& c, P at, double size, std::uint32_t rgb) {
    const Sdf shape = Offset(BlockShape(size), at);
    const Rgba base = Hex(rgb);
    c.Fill(shape, [&](P p) { return JewelShade(shape, p, base, size * 0.09, at.y, size); });
}

// A jewel block: a gently lit face, a light bevel top-left and a darker edge bottom-right.
inline engine::Image Block(std::uint32_t rgb, int size = 128) {
    Canvas c(size, size);
    PaintBlock(c, {0, 0}, size, rgb);
    return c.ToImage();
}

// A free board cell: a faint rounded square.
inline engine::Image CellEmpty(int size = 128) {
    Canvas c(size, size);
    const Sdf shape = BlockShape(size);
    c.Fill(shape, [&](P p) {
        const double depth = -shape(p);
        const double edge = 1.0 - Smooth(0.0, size * 0.05, depth);
        return Rgba{0.80, 0.80, 1.0, 0.07 + 0.05 * edge};
    });
    return c.ToImage();
}

// The board: a rounded panel a shade lighter than the backdrop, with a soft inner edge.
inline engine::Image BoardPanel(int size = 1152) {
    Canvas c(size, size);
    const double s = size;
    const Sdf panel = RoundBox({s / 2, s / 2}, {s / 2 - 4, s / 2 - 4}, s * 0.045);
    const Rgba top = Hex(0x222766), bottom = Hex(0x27205E);
    c.Fill(panel, [&](P p) {
        const double depth = -panel(p);
        Rgba col = Mix(top, bottom, p.y / s);
        // Inner shadow: darker just inside the edge, fading inwards.
        col = Darken(col, 0.35 * (1.0 - Smooth(0.0, s * 0.025, depth)));
        col.a = 0.92;
        return col;
    });
    // A thin light rim on the outside of that shadow.
    c.Fill(Ring(panel, 1.2), Rgba{0.72, 0.74, 1.0, 0.22});
    return c.ToImage();
}

// Deep navy at the top to indigo at the bottom, dithered so it shows no bands when stretched.
inline engine::Image Backdrop(int w = 64, int h = 256) {
    engine::Image image(w, h);
    const Rgba top = Hex(0x0A0F2E), bottom = Hex(0x2B1C63);
    for (int y = 0; y < h; ++y) {
        const double t = (y + 0.5) / h;
        const Rgba col = Mix(top, bottom, t * t * (3 - 2 * t) * 0.35 + t * 0.65);
        for (int x = 0; x < w; ++x) {
            // Ordered 4x4 dither, under one step of 8 bits.
            static constexpr int kBayer[4][4] = {
                {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            const double d = (kBayer[y % 4][x % 4] / 16.0 - 0.5) / 255.0;
            image.SetPixel(x, y,
                           {static_cast<float>(col.r + d), static_cast<float>(col.g + d),
                            static_cast<float>(col.b + d), 1.0f});
        }
    }
    return image;
}

// The small shape drawn on a block of palette colour `index`, so colours are told apart by form
// as well: light ink with a dark rim, in the block's middle, transparent around it.
inline Sdf BlockGlyphShape(std::size_t index, double s) {
    const P c{s / 2, s / 2};
    const double r = s * 0.2;
    auto star = [&](int points, double inner) {
        std::vector<P> v;
        for (int i = 0; i < points * 2; ++i) {
            const double a = -1.5707963 + i * 3.14159265 / points;
            const double k = i % 2 == 0 ? r * 1.15 : r * inner;
            v.push_back({c.x + std::cos(a) * k, c.y + std::sin(a) * k});
        }
        return Polygon(v);
    };
    switch (index % 9) {
        case 0:
            return Circle(c, r);
        case 1:
            return RoundBox(c, {r * 0.85, r * 0.85}, s * 0.02);
        case 2:
            return Polygon({{c.x, c.y - r * 1.1},
                            {c.x + r * 1.1, c.y + r * 0.8},
                            {c.x - r * 1.1, c.y + r * 0.8}});
        case 3:
            return Union(RoundBox(c, {r * 1.05, r * 0.34}, s * 0.02),
                         RoundBox(c, {r * 0.34, r * 1.05}, s * 0.02));
        case 4:
            return Ring(Circle(c, r * 0.8), r * 0.26);
        case 5:
            return star(5, 0.48);
        case 6:
            return Union(
                Capsule({c.x - r * 0.8, c.y - r * 0.8}, {c.x + r * 0.8, c.y + r * 0.8}, r * 0.28),
                Capsule({c.x - r * 0.8, c.y + r * 0.8}, {c.x + r * 0.8, c.y - r * 0.8}, r * 0.28));
        case 7:
            return Polygon(
                {{c.x, c.y - r * 1.15}, {c.x + r, c.y}, {c.x, c.y + r * 1.15}, {c.x - r, c.y}});
        default:
            return Union(RoundBox({c.x, c.y - r * 0.55}, {r * 1.05, r * 0.24}, s * 0.02),
                         RoundBox({c.x, c.y + r * 0.55}, {r * 1.05, r * 0.24}, s * 0.02));
    }
}

inline engine::Image BlockGlyph(std::size_t index, int size = 128) {
    Canvas c(size, size);
    const Sdf shape = BlockGlyphShape(index, size);
    c.Fill(Grow(shape, size * 0.035), Rgba{kInk.r, kInk.g, kInk.b, 0.75});
    c.Fill(shape, Rgba{1, 1, 1, 0.92});
    return c.ToImage();
}

// The landing preview: the block's silhouette in white, tinted by the scene.
inline engine::Image Shadow(int size = 128) {
    Canvas c(size, size);
    c.Fill(BlockShape(size), kWhite);
    return c.ToImage();
}

// The hint marker: a rounded outline with a soft glow, white.
inline engine::Image Hint(int size = 128) {
    Canvas c(size, size);
    const double s = size;
    const Sdf shape = RoundBox({s / 2, s / 2}, {s / 2 - s * 0.12, s / 2 - s * 0.12}, s * 0.14);
    c.Fill(Ring(shape, s * 0.05), Rgba{1, 1, 1, 0.45}, s * 0.12);
    c.Fill(Ring(shape, s * 0.03), kWhite);
    c.Fill(shape, Rgba{1, 1, 1, 0.16});
    return c.ToImage();
}

// A soft round spark, white so the emitter's colours show.
inline engine::Image Particle(int size = 32) {
    Canvas c(size, size);
    const double s = size;
    c.Fill(Circle({s / 2, s / 2}, s * 0.44), [&](P p) {
        const double r = Len(p - P{s / 2, s / 2}) / (s * 0.44);
        return Rgba{1, 1, 1, 1.0 - Smooth(0.35, 1.0, r) * 0.85};
    });
    return c.ToImage();
}

inline engine::Image RoundButton(int size = 128) {
    Canvas c(size, size);
    c.Fill(Circle({size / 2.0, size / 2.0}, size / 2.0 - 2), kWhite);
    return c.ToImage();
}

inline engine::Image PauseButton(int size = 128) {
    Canvas c(size, size);
    const double s = size, m = s / 2;
    c.Fill(Circle({m, m}, m - 3), Rgba{1, 1, 1, 0.16});
    c.Fill(Ring(Circle({m, m}, m - 5), 2.5), Rgba{1, 1, 1, 0.55});
    const P half{s * 0.055, s * 0.17};
    c.Fill(RoundBox({m - s * 0.11, m}, half, s * 0.045), kWhite);
    c.Fill(RoundBox({m + s * 0.11, m}, half, s * 0.045), kWhite);
    return c.ToImage();
}

// Loading lights: lit is a glowing warm dot, unlit a dim one.
inline engine::Image Light(bool on, int size = 64) {
    Canvas c(size, size);
    const double m = size / 2.0;
    if (on) {
        c.Fill(Circle({m, m}, size * 0.30), Rgba{1.0, 0.85, 0.45, 0.55}, size * 0.36);
        c.Fill(Circle({m, m}, size * 0.20), [&](P p) {
            return Mix(Hex(0xFFFBE8), Hex(0xFFC845), Len(p - P{m, m}) / (size * 0.2));
        });
    } else {
        c.Fill(Circle({m, m}, size * 0.20), Rgba{0.62, 0.64, 0.90, 0.35});
        c.Fill(Ring(Circle({m, m}, size * 0.20), 1.0), Rgba{0.75, 0.78, 1.0, 0.35});
    }
    return c.ToImage();
}

inline Rgba GoldAt(double t) {
    return Mix(Hex(0xFFE27A), Hex(0xF09A1A), t);
}

inline engine::Image Crown(int size = 64) {
    Canvas c(size, size);
    const double s = size / 64.0;
    auto S = [s](double x, double y) { return P{x * s, y * s}; };
    const Sdf body =
        Polygon({S(8, 50), S(6, 20), S(20, 34), S(32, 14), S(44, 34), S(58, 20), S(56, 50)});
    const Sdf band = RoundBox(S(32, 52), S(24, 5), 3 * s);
    const Sdf tips = Union(Circle(S(6, 18), 4.5 * s),
                           Union(Circle(S(32, 12), 4.5 * s), Circle(S(58, 18), 4.5 * s)));
    const Sdf crown = Union(Union(body, band), tips);
    c.Fill(Grow(crown, 2.2 * s), WithAlpha(Hex(0x5A3208), 0.9));
    c.Fill(crown, [&](P p) { return GoldAt(p.y / size); });
    c.Fill(band, [&](P p) { return Darken(GoldAt(p.y / size), 0.12); });
    c.Fill(Circle(S(32, 52), 3 * s), Hex(0xE5334B));
    return c.ToImage();
}

// A pointing hand, index finger up: white with a soft dark outline.
inline engine::Image Finger(int size = 128) {
    Canvas c(size, size);
    const double s = size / 128.0;
    auto S = [s](double x, double y) { return P{x * s, y * s}; };
    const Sdf index = Capsule(S(56, 18), S(56, 72), 11 * s);
    const Sdf palm = RoundBox(S(66, 90), S(26, 24), 14 * s);
    const Sdf knuckles =
        Union(Union(Capsule(S(76, 62), S(76, 76), 10 * s), Capsule(S(92, 68), S(92, 80), 9 * s)),
              Capsule(S(44, 88), S(30, 72), 9 * s));  // thumb
    const Sdf hand = Union(Union(index, palm), knuckles);
    c.Fill(Offset(Grow(hand, 5 * s), S(3, 4)), Rgba{0, 0, 0, 0.35}, 6 * s);
    c.Fill(Grow(hand, 4 * s), WithAlpha(kInk, 0.85), 2.0);
    c.Fill(hand, [&](P p) { return Mix(Hex(0xFFFFFF), Hex(0xE3E4F2), p.y / size); });
    // Creases between the curled fingers.
    c.Fill(Capsule(S(66, 64), S(66, 80), 1.2 * s), Rgba{0.55, 0.57, 0.72, 0.6});
    c.Fill(Capsule(S(84, 72), S(84, 84), 1.2 * s), Rgba{0.55, 0.57, 0.72, 0.6});
    c.Fill(RoundBox(S(56, 26), S(5, 5), 4 * s), Rgba{0.85, 0.86, 0.95, 0.8});  // nail
    return c.ToImage();
}

// A 96 px white house.
inline engine::Image IconHome(int size = 96) {
    Canvas c(size, size);
    const double s = size / 96.0;
    auto S = [s](double x, double y) { return P{x * s, y * s}; };
    const Sdf roof =
        Union(Capsule(S(14, 46), S(48, 16), 5 * s), Capsule(S(48, 16), S(82, 46), 5 * s));
    const Sdf body = Subtract(Polygon({S(24, 42), S(48, 22), S(72, 42), S(72, 80), S(24, 80)}),
                              RoundBox(S(48, 68), S(8, 13), 3 * s));
    c.Fill(Union(roof, body), kWhite);
    return c.ToImage();
}

}  // namespace assetgen
