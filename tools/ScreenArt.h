#pragma once

// The screens' sprites: panels, button faces, the trophy and the new-best mark, the buttons'
// white icons, the notice pill, the banner strip and the app icon. Painted at about the size
// they reach on the largest screens (the 720 x 1280 layout drawn 1.6 times larger), so linear
// filtering only ever shrinks them.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "Art.h"

namespace assetgen {

// --- shared looks --------------------------------------------------------------------------

inline constexpr double kPi = std::numbers::pi;

// A soft dark shadow of a shape, moved by `by`, fading out over `blur` pixels.
inline void DropShadow(Canvas& c, const Sdf& shape, P by, double blur, double alpha) {
    const Sdf moved = Offset(shape, by);
    c.Fill(Grow(moved, blur), [&](P p) {
        return Rgba{0.02, 0.02, 0.08, alpha * Smooth(blur, -blur * 0.6, moved(p))};
    });
}

// Corners of a star with `points` tips, the first straight up.
inline std::vector<P> StarCorners(P centre, double outer, double inner, int points = 5) {
    std::vector<P> v;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = -kPi / 2 + i * kPi / points;
        const double r = i % 2 == 0 ? outer : inner;
        v.push_back(centre + P{std::cos(a), std::sin(a)} * r);
    }
    return v;
}

// A jewel button face like a block: a darker lip below it, a soft shadow under both.
// The face spans y0 to y0 + h.
inline void JewelButton(Canvas& c, const Sdf& face, Rgba base, double y0, double h) {
    const double lip = h * 0.075;
    DropShadow(c, face, {0, lip + h * 0.05}, h * 0.09, 0.45);
    c.Fill(Offset(face, {0, lip}),
           [&](P p) { return Mix(Darken(base, 0.32), Darken(base, 0.5), (p.y - y0) / (h + lip)); });
    c.Fill(face, [&](P p) { return JewelShade(face, p, base, h * 0.09, y0, h); });
}

// Gold lit like a jewel, for the trophy and the badge star.
inline const Rgba kGold = Hex(0xF7B733);

// --- panels --------------------------------------------------------------------------------

// Every panel keeps its body this far inside the sprite (room for the shadow) and rounds its
// corners by the same radius, so a border of kPanelSlice pixels holds all of a corner.
inline constexpr double kPanelMargin = 40;
inline constexpr double kPanelRadius = 48;
inline constexpr int kPanelSlice = 96;

// The panels' two shades, top and bottom: the big panels a step lighter than the backdrop, the
// small panes another step, so a pane set on a panel still stands out from it.
struct PanelTone {
    std::uint32_t top, bottom;
};
inline constexpr PanelTone kPanelTone{0x2B3180, 0x251F66};
inline constexpr PanelTone kPaneTone{0x363D96, 0x2E2A7C};

// A rounded panel lit at the top-left edge, darker at the bottom-right, over a soft shadow.
inline engine::Image Panel(int w, int h, PanelTone tone = kPanelTone) {
    Canvas c(w, h);
    const double m = kPanelMargin;
    const Sdf body = RoundBox({w / 2.0, h / 2.0}, {w / 2.0 - m, h / 2.0 - m}, kPanelRadius);
    DropShadow(c, body, {0, 14}, 24, 0.55);
    const Rgba top = Hex(tone.top), bottom = Hex(tone.bottom);
    c.Fill(body, [&](P p) {
        const double depth = -body(p);
        Rgba col = Mix(top, bottom, (p.y - m) / (h - 2 * m));
        const double band = 1.0 - Smooth(0.0, 9.0, depth);
        const double facing = Dot(Normal(body, p), P{-0.6, -0.8});
        col = facing > 0 ? Lighten(col, 0.30 * facing * band) : Darken(col, 0.40 * -facing * band);
        col.a = 0.97;
        return col;
    });
    return c.ToImage();
}

// --- button faces --------------------------------------------------------------------------

// Pill face for the word buttons; the face's centre is the sprite's centre.
inline engine::Image PillFace(std::uint32_t rgb, int w = 704, int h = 192) {
    Canvas c(w, h);
    const double fh = h * 2.0 / 3.0;
    const Sdf face = RoundBox({w / 2.0, h / 2.0}, {w / 2.0 - 16, fh / 2}, fh / 2);
    JewelButton(c, face, Hex(rgb), (h - fh) / 2, fh);
    return c.ToImage();
}

// Round face for the icon buttons; the face's centre is the sprite's centre.
inline engine::Image RoundFace(std::uint32_t rgb, int size = 288) {
    Canvas c(size, size);
    const double r = size * 0.40;
    const Sdf face = Circle({size / 2.0, size / 2.0}, r);
    JewelButton(c, face, Hex(rgb), size / 2.0 - r, 2 * r);
    return c.ToImage();
}

// The jewel tones the button faces come in.
inline const std::vector<std::pair<std::string, std::uint32_t>>& ButtonTones() {
    static const std::vector<std::pair<std::string, std::uint32_t>> tones = {
        {"green", kJewels[3]},  {"blue", kJewels[5]}, {"amber", kJewels[1]},
        {"violet", kJewels[6]}, {"red", kJewels[0]},  {"teal", kJewels[4]},
    };
    return tones;
}

// --- white icons ---------------------------------------------------------------------------

// Glyphs are drawn on a 128-unit square; `s` scales a unit to pixels.
using Glyph = Sdf (*)(double s);

inline engine::Image WhiteIcon(Glyph glyph, int size = 128) {
    Canvas c(size, size);
    const Sdf shape = glyph(size / 128.0);
    DropShadow(c, shape, {0, size * 0.025}, size * 0.04, 0.30);
    c.Fill(shape, kWhite);
    return c.ToImage();
}

inline auto Units(double s) {
    return [s](double x, double y) { return P{x * s, y * s}; };
}

inline Sdf GlyphPlay(double s) {
    const auto S = Units(s);
    return Grow(Polygon({S(48, 36), S(94, 64), S(48, 92)}), 9 * s);
}

inline Sdf GlyphPause(double s) {
    const auto S = Units(s);
    return Union(RoundBox(S(48, 64), S(11, 32), 6 * s), RoundBox(S(80, 64), S(11, 32), 6 * s));
}

inline Sdf GlyphSpeaker(double s) {
    const auto S = Units(s);
    return Grow(Polygon({S(28, 52), S(42, 52), S(62, 35), S(62, 93), S(42, 76), S(28, 76)}), 4 * s);
}

inline Sdf GlyphSoundOn(double s) {
    const auto S = Units(s);
    const double a0 = -50 * kPi / 180, sweep = 100 * kPi / 180;
    return Union(GlyphSpeaker(s), Union(Arc(S(64, 64), 17 * s, a0, sweep, 5.5 * s),
                                        Arc(S(64, 64), 32 * s, a0, sweep, 5.5 * s)));
}

inline Sdf GlyphSoundOff(double s) {
    const auto S = Units(s);
    return Union(GlyphSpeaker(s), Union(Capsule(S(77, 51), S(103, 77), 6 * s),
                                        Capsule(S(77, 77), S(103, 51), 6 * s)));
}

inline Sdf GlyphStar(double s) {
    return Grow(Polygon(StarCorners({64 * s, 67 * s}, 37 * s, 16 * s)), 5 * s);
}

// Four small blocks: the maker's other games.
inline Sdf GlyphMore(double s) {
    const auto S = Units(s);
    Sdf four = RoundBox(S(46, 46), S(14, 14), 6 * s);
    for (const P at : {S(82, 46), S(46, 82), S(82, 82)}) {
        four = Union(four, RoundBox(at, S(14, 14), 6 * s));
    }
    return four;
}

// A cog: a wheel with eight teeth and a hole.
inline Sdf GlyphSettings(double s) {
    const auto S = Units(s);
    const P c = S(64, 64);
    Sdf cog = Circle(c, 32 * s);
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        cog = Union(cog, Circle({c.x + std::cos(a) * 40 * s, c.y + std::sin(a) * 40 * s}, 10 * s));
    }
    return Subtract(cog, Circle(c, 13 * s));
}

inline Sdf GlyphShare(double s) {
    const auto S = Units(s);
    const Sdf links =
        Union(Capsule(S(38, 64), S(88, 36), 5.5 * s), Capsule(S(38, 64), S(88, 92), 5.5 * s));
    return Union(links, Union(Circle(S(38, 64), 14 * s),
                              Union(Circle(S(88, 34), 14 * s), Circle(S(88, 94), 14 * s))));
}

// The power symbol: a ring open at the top with a bar through the gap.
inline Sdf GlyphQuit(double s) {
    const auto S = Units(s);
    const double gap = 36 * kPi / 180;
    return Union(Arc(S(64, 68), 33 * s, -kPi / 2 + gap, 2 * kPi - 2 * gap, 6.5 * s),
                 Capsule(S(64, 26), S(64, 62), 6.5 * s));
}

// A ring turning clockwise from two o'clock round to the top, the arrow head pointing on.
inline Sdf GlyphRestart(double s) {
    const auto S = Units(s);
    const Sdf ring = Arc(S(64, 68), 32 * s, -30 * kPi / 180, 300 * kPi / 180, 7 * s);
    const Sdf head = Grow(Polygon({S(58, 18), S(84, 36), S(58, 54)}), 3 * s);
    return Union(ring, head);
}

// A day on the calendar: a page with two rings on top, a band across its head and the days
// below as dots.
inline Sdf GlyphCalendar(double s) {
    const auto S = Units(s);
    const Sdf page = Ring(RoundBox(S(64, 70), S(38, 34), 9 * s), 5 * s);
    const Sdf head = RoundBox(S(64, 48), S(38, 12), 6 * s);
    Sdf days = Circle(S(44, 74), 5.5 * s);
    for (const P at : {S(64, 74), S(84, 74), S(44, 90), S(64, 90)}) {
        days = Union(days, Circle(at, 5.5 * s));
    }
    const Sdf rings =
        Union(Capsule(S(46, 24), S(46, 40), 5 * s), Capsule(S(82, 24), S(82, 40), 5 * s));
    return Union(Union(page, head), Union(days, rings));
}

// A flag on its pole: the challenges.
inline Sdf GlyphFlag(double s) {
    const auto S = Units(s);
    const Sdf pole = Capsule(S(38, 24), S(38, 108), 5.5 * s);
    const Sdf cloth =
        Grow(Polygon({S(42, 26), S(68, 20), S(96, 30), S(96, 70), S(68, 60), S(42, 66)}), 3 * s);
    return Union(pole, cloth);
}

// Three bars rising left to right on a base line: the statistics.
inline Sdf GlyphBars(double s) {
    const auto S = Units(s);
    const Sdf bars =
        Union(RoundBox(S(38, 82), S(10, 14), 3 * s),
              Union(RoundBox(S(64, 70), S(10, 26), 3 * s), RoundBox(S(90, 58), S(10, 38), 3 * s)));
    return Union(bars, Capsule(S(22, 106), S(106, 106), 4.5 * s));
}

// A cross: close this.
inline Sdf GlyphClose(double s) {
    const auto S = Units(s);
    return Union(Capsule(S(38, 38), S(90, 90), 8 * s), Capsule(S(90, 38), S(38, 90), 8 * s));
}

// --- trophy and new best -------------------------------------------------------------------

// A gold cup on a violet plinth, in the blocks' light.
inline engine::Image Trophy(int size = 384) {
    Canvas c(size, size);
    const double s = size / 128.0;
    const auto S = Units(s);
    const Sdf rim = RoundBox(S(64, 22), S(34, 6), 4 * s);
    const Sdf bowl = Union(RoundBox(S(64, 36), S(29, 14), 3 * s),
                           Intersect(Circle(S(64, 44), 29 * s), HalfPlane(S(0, 40), {0, -1})));
    const Sdf handles = Union(Arc(S(32, 44), 13 * s, kPi / 2, kPi, 5 * s),
                              Arc(S(96, 44), 13 * s, -kPi / 2, kPi, 5 * s));
    const Sdf stem =
        Grow(Polygon({S(57, 70), S(71, 70), S(66, 80), S(69, 92), S(59, 92), S(62, 80)}), 1.5 * s);
    const Sdf collar = RoundBox(S(64, 95), S(17, 5), 3 * s);
    const Sdf cup = Union(Union(rim, bowl), Union(handles, Union(stem, collar)));
    const Sdf plinth = RoundBox(S(64, 110), S(30, 11), 5 * s);

    DropShadow(c, Union(cup, plinth), {0, 3 * s}, 5 * s, 0.45);
    c.Fill(Grow(cup, 2.2 * s), WithAlpha(Hex(0x4A2604), 0.75));
    c.Fill(cup, [&](P p) { return JewelShade(cup, p, kGold, 5 * s, 16 * s, 84 * s); });
    // The rim stands a little proud of the bowl.
    c.Fill(rim,
           [&](P p) { return JewelShade(rim, p, Lighten(kGold, 0.1), 3 * s, 16 * s, 12 * s); });
    c.Fill(plinth,
           [&](P p) { return JewelShade(plinth, p, Hex(kJewels[6]), 5 * s, 99 * s, 22 * s); });
    c.Fill(RoundBox(S(64, 110), S(14, 4), 2 * s),
           [&](P p) { return Mix(Hex(0xFFE79A), Hex(0xE9A227), (p.y - 106 * s) / (8 * s)); });
    // A shine down the bowl's left side and a white star on its front.
    c.Fill(Capsule(S(44, 32), S(46, 54), 3.5 * s), Rgba{1, 1, 1, 0.42}, 2.0 * s);
    c.Fill(Grow(Polygon(StarCorners(S(64, 47), 11 * s, 4.8 * s)), 1.2 * s), Rgba{1, 1, 1, 0.92});
    return c.ToImage();
}

// The warm light behind the trophy.
inline engine::Image Glow(int size = 512) {
    Canvas c(size, size);
    const double m = size / 2.0;
    c.Fill(Circle({m, m}, m), [&](P p) {
        const double t = Len(p - P{m, m}) / m;
        const double a = std::pow(1.0 - Smooth(0.0, 1.0, t), 1.8);
        return Mix(Hex(0xFFF4C8, 0.9 * a), Hex(0xFFB53A, 0.9 * a), Smooth(0.0, 0.6, t));
    });
    return c.ToImage();
}

// A four-pointed glint: two thin streaks through a soft white core (the title's shine).
inline engine::Image Sparkle(int size = 256) {
    Canvas c(size, size);
    const double m = size / 2.0;
    c.Fill(Circle({m, m}, m), [&](P p) {
        const P d = p - P{m, m};
        const double ax = std::abs(d.x) / m, ay = std::abs(d.y) / m;
        const double streaks =
            std::max(std::exp(-ay * 28.0) * (1.0 - ax), std::exp(-ax * 28.0) * (1.0 - ay));
        const double core = std::exp(-Len(d) / m * 6.0);
        const double a = std::clamp(streaks + core, 0.0, 1.0);
        return Rgba{1.0, 0.97, 0.88, a};
    });
    return c.ToImage();
}

// White rays from the centre, fading out towards the edge; tinted and turned by the scene.
inline engine::Image Sunburst(int size = 1024, int rays = 16) {
    Canvas c(size, size);
    const double m = size / 2.0;
    const double period = 2 * kPi / rays;
    c.Fill(Circle({m, m}, m), [&](P p) {
        const P d = p - P{m, m};
        const double r = Len(d);
        // Distance in pixels from the nearest ray edge (rays fill half of every period).
        const double phase = std::fmod(std::atan2(d.y, d.x) + 2 * kPi, period) / period;
        const double toEdge = (std::abs(phase - 0.5) - 0.25) * period * r;
        const double ray = std::clamp(0.5 - toEdge / 3.0, 0.0, 1.0);  // soft 3 px edges
        const double fade = Smooth(0.0, m * 0.25, r) * (1.0 - Smooth(m * 0.25, m, r));
        return Rgba{1, 1, 1, 0.45 * ray * fade};
    });
    return c.ToImage();
}

// A ruby ribbon with notched tails; the words "New best" are set on its band by the screen.
inline engine::Image NewBest(int w = 640, int h = 224) {
    Canvas c(w, h);
    const Rgba ruby = Hex(kJewels[0]);
    const double cx = w / 2.0;
    // The band is centred in the sprite, so the words centre on it; the tails hang lower.
    const double cy = h / 2.0;
    const Sdf band = RoundBox({cx, cy}, {214, 52}, 16);
    Sdf tails, folds;
    for (const double side : {-1.0, 1.0}) {
        auto X = [&](double fromCentre) { return cx + side * fromCentre; };
        const double top = cy - 22, bottom = cy + 84;
        const Sdf tail = Grow(Polygon({{X(292), top},
                                       {X(176), top},
                                       {X(176), bottom},
                                       {X(292), bottom},
                                       {X(258), (top + bottom) / 2}}),
                              3);
        const Sdf fold = Polygon({{X(214), cy + 52}, {X(176), cy + 52}, {X(176), bottom}});
        tails = tails ? Union(tails, tail) : tail;
        folds = folds ? Union(folds, fold) : fold;
    }
    DropShadow(c, Union(band, tails), {0, 8}, 12, 0.45);
    c.Fill(tails, [&](P p) { return JewelShade(tails, p, Darken(ruby, 0.34), 8, cy - 22, 106); });
    c.Fill(folds, Darken(ruby, 0.65));
    c.Fill(band, [&](P p) { return JewelShade(band, p, ruby, 10, cy - 52, 104); });
    // Fine stitching just inside the band's edge.
    c.Fill(Ring(RoundBox({cx, cy}, {200, 38}, 9), 1.3), Rgba{1, 0.85, 0.85, 0.35});
    return c.ToImage();
}

// The new-best mark on its own: a gold star with a white glint.
inline engine::Image NewBestStar(int size = 256) {
    Canvas c(size, size);
    const double s = size / 128.0;
    const auto S = Units(s);
    const Sdf star = Grow(Polygon(StarCorners(S(64, 68), 50 * s, 23 * s)), 7 * s);
    DropShadow(c, star, {0, 3 * s}, 5 * s, 0.45);
    c.Fill(Grow(star, 2.2 * s), WithAlpha(Hex(0x4A2604), 0.75));
    c.Fill(star, [&](P p) { return JewelShade(star, p, kGold, 8 * s, 14 * s, 100 * s); });
    c.Fill(Capsule(S(50, 52), S(56, 44), 4 * s), Rgba{1, 1, 1, 0.7}, 2 * s);
    return c.ToImage();
}

// --- notice and banner ---------------------------------------------------------------------

// A small dark see-through pill for short notices.
inline engine::Image NoticePill(int w = 512, int h = 112) {
    Canvas c(w, h);
    const Sdf pill = RoundBox({w / 2.0, h / 2.0}, {w / 2.0 - 4, h / 2.0 - 4}, h / 2.0 - 4);
    c.Fill(pill, Hex(0x080B22, 0.80));
    c.Fill(Ring(Grow(pill, -1.5), 1.0), Rgba{0.75, 0.78, 1.0, 0.12});
    return c.ToImage();
}

// The house banner's quiet dark strip, with a faint line along its top; stretches sideways.
inline engine::Image BannerStrip(int w = 256, int h = 160) {
    Canvas c(w, h);
    c.Fill(HalfPlane({0, -1}, {0, -1}),
           [&](P p) { return Mix(Hex(0x12163C, 0.94), Hex(0x090B22, 0.96), p.y / h); });
    c.Fill(HalfPlane({0, 2}, {0, 1}), Rgba{0.62, 0.66, 1.0, 0.22});
    return c.ToImage();
}

// --- app icon ------------------------------------------------------------------------------

// Four two-block pieces turning round an empty cell, on the navy backdrop.
inline engine::Image AppIcon(int size = 256) {
    Canvas c(size, size);
    const double s = size, m = s / 2;
    const Sdf tile = RoundBox({m, m}, {m - s * 0.02, m - s * 0.02}, s * 0.2);
    c.Fill(tile, [&](P p) { return Mix(Hex(0x151B52), Hex(0x2D1E6A), p.y / s); });
    c.Fill(Ring(Grow(tile, -1.5), 1.0), Rgba{0.75, 0.78, 1.0, 0.18});
    const double pitch = s * 0.25, block = pitch * 0.96;
    const double origin = m - 1.5 * pitch;
    struct Cell {
        int row, col;
        std::uint32_t rgb;
    };
    const Cell cells[] = {{0, 0, kJewels[0]}, {0, 1, kJewels[0]}, {0, 2, kJewels[2]},
                          {1, 2, kJewels[2]}, {2, 2, kJewels[5]}, {2, 1, kJewels[5]},
                          {2, 0, kJewels[3]}, {1, 0, kJewels[3]}};
    const P centre{origin + pitch * 1.5, origin + pitch * 1.5};
    c.Fill(Offset(BlockShape(block), centre - P{block / 2, block / 2}),
           Rgba{0.80, 0.80, 1.0, 0.10});
    for (const Cell& cell : cells) {
        const P at{origin + cell.col * pitch + (pitch - block) / 2,
                   origin + cell.row * pitch + (pitch - block) / 2};
        DropShadow(c, Offset(BlockShape(block), at), {0, s * 0.012}, s * 0.02, 0.4);
        PaintBlock(c, at, block, cell.rgb);
    }
    return c.ToImage();
}

// --- the whole set -------------------------------------------------------------------------

// Every screen sprite by name.
inline std::vector<std::pair<std::string, engine::Image>> ScreenSprites() {
    std::vector<std::pair<std::string, engine::Image>> out;
    out.emplace_back("panel", Panel(1024, 1280));
    out.emplace_back("panel_pause", Panel(896, 1408));
    out.emplace_back("pane_score", Panel(768, 384, kPaneTone));
    out.emplace_back("pane_best", Panel(640, 224, kPaneTone));
    for (const auto& [tone, rgb] : ButtonTones()) {
        out.emplace_back("pill_" + tone, PillFace(rgb));
        out.emplace_back("button_round_" + tone, RoundFace(rgb));
    }
    out.emplace_back("icon_play", WhiteIcon(GlyphPlay, 192));
    out.emplace_back("icon_resume", WhiteIcon(GlyphPlay));
    out.emplace_back("icon_pause", WhiteIcon(GlyphPause));
    // Two sets of sound icons, one for the game-over button and one for the pause menu.
    for (const char* set : {"", "1", "2"}) {
        out.emplace_back(std::string("icon_sound_on") + set, WhiteIcon(GlyphSoundOn));
        out.emplace_back(std::string("icon_sound_off") + set, WhiteIcon(GlyphSoundOff));
    }
    out.emplace_back("icon_rate", WhiteIcon(GlyphStar));
    out.emplace_back("icon_more", WhiteIcon(GlyphMore));
    out.emplace_back("icon_settings", WhiteIcon(GlyphSettings));
    out.emplace_back("icon_share", WhiteIcon(GlyphShare));
    out.emplace_back("icon_quit", WhiteIcon(GlyphQuit));
    out.emplace_back("icon_restart", WhiteIcon(GlyphRestart));
    out.emplace_back("icon_replay", WhiteIcon(GlyphRestart));
    out.emplace_back("icon_daily", WhiteIcon(GlyphCalendar));
    out.emplace_back("icon_challenges", WhiteIcon(GlyphFlag));
    out.emplace_back("icon_stats", WhiteIcon(GlyphBars));
    out.emplace_back("icon_close", WhiteIcon(GlyphClose));
    out.emplace_back("trophy", Trophy());
    out.emplace_back("trophy_glow", Glow());
    out.emplace_back("new_best", NewBest());
    out.emplace_back("new_best_star", NewBestStar());
    out.emplace_back("sunburst", Sunburst());
    out.emplace_back("sparkle", Sparkle());
    out.emplace_back("notice_pill", NoticePill());
    out.emplace_back("banner_strip", BannerStrip());
    out.emplace_back("app_icon", AppIcon(256));
    out.emplace_back("app_icon_512", AppIcon(512));
    out.emplace_back("app_icon_192", AppIcon(192));  // the web app's home-screen icon
    // The other sizes a desktop's menus, docks and task switchers ask for.
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        out.emplace_back("app_icon_" + std::to_string(size), AppIcon(size));
    }
    return out;
}

}  // namespace assetgen
