#pragma once

// The level select's sprites: its panel, the open and locked button faces, the lock and the
// stars, in the screens' jewel style (ScreenArt.h), painted 1.6 times their layout size.

#include <string>
#include <utility>
#include <vector>

#include "ScreenArt.h"

namespace assetgen {

// A square level face with rounded corners over its lip; the face centres in the sprite.
inline engine::Image LevelFace(Rgba base, int size = 224) {
    Canvas c(size, size);
    const double fh = size * 0.80;
    const Sdf face = RoundBox({size / 2.0, size / 2.0 - size * 0.03}, {fh / 2, fh / 2}, fh * 0.2);
    JewelButton(c, face, base, size / 2.0 - size * 0.03 - fh / 2, fh);
    return c.ToImage();
}

// A padlock: the shackle's arch over a rounded body with a keyhole through it.
inline Sdf GlyphLock(double s) {
    const auto S = Units(s);
    const Sdf shackle =
        Union(Arc(S(64, 52), 22 * s, kPi, kPi, 8 * s),
              Union(Capsule(S(42, 52), S(42, 62), 8 * s), Capsule(S(86, 52), S(86, 62), 8 * s)));
    const Sdf body = RoundBox(S(64, 84), S(36, 26), 9 * s);
    const Sdf keyhole = Union(Circle(S(64, 78), 7 * s), Capsule(S(64, 80), S(64, 96), 3.5 * s));
    return Subtract(Union(shackle, body), keyhole);
}

// A lit star in gold with a white glint.
inline engine::Image StarOn(int size = 96) {
    Canvas c(size, size);
    const double s = size / 128.0;
    const auto S = Units(s);
    const Sdf star = Grow(Polygon(StarCorners(S(64, 68), 52 * s, 24 * s)), 6 * s);
    DropShadow(c, star, {0, 3 * s}, 5 * s, 0.40);
    c.Fill(Grow(star, 2.5 * s), WithAlpha(Hex(0x4A2604), 0.8));
    c.Fill(star, [&](P p) { return JewelShade(star, p, kGold, 9 * s, 12 * s, 104 * s); });
    c.Fill(Capsule(S(50, 50), S(56, 42), 4.5 * s), Rgba{1, 1, 1, 0.7}, 2 * s);
    return c.ToImage();
}

// The place of a star not earned: a dark see-through star with a faint rim.
inline engine::Image StarOff(int size = 96) {
    Canvas c(size, size);
    const double s = size / 128.0;
    const auto S = Units(s);
    const Sdf star = Grow(Polygon(StarCorners(S(64, 68), 52 * s, 24 * s)), 6 * s);
    c.Fill(star, Hex(0x0A0C26, 0.55));
    c.Fill(Ring(Grow(star, -1.5 * s), 1.6 * s), Rgba{0.75, 0.78, 1.0, 0.28});
    return c.ToImage();
}

inline std::vector<std::pair<std::string, engine::Image>> LevelSprites() {
    std::vector<std::pair<std::string, engine::Image>> out;
    out.emplace_back("panel_levels", Panel(1088, 1664));
    out.emplace_back("level_open", LevelFace(Hex(kJewels[5])));
    out.emplace_back("level_locked", LevelFace(Hex(0x3C4174)));
    out.emplace_back("icon_lock", WhiteIcon(GlyphLock, 112));
    out.emplace_back("star_on", StarOn());
    out.emplace_back("star_off", StarOff());
    return out;
}

}  // namespace assetgen
