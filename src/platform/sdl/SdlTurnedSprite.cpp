#include "platform/sdl/SdlTurnedSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

using i64 = std::int64_t;

// SDL works these quads out in int: past this its sums would overflow, so such quads are left
// to it.
constexpr float kLimit = 16384;
constexpr float kSlack = 0.01f;    // how far from a parallelogram the corners may lie, in pixels
constexpr float kUvSlack = 1e-4f;  // and the uvs
constexpr int kScratchStep = 64;   // scratches grow in steps, so a breathing sprite settles

i64 FloorDiv(i64 a, i64 b) {  // b > 0
    i64 q = a / b;
    if (a % b != 0 && a < 0) {
        --q;
    }
    return q;
}

i64 CeilDiv(i64 a, i64 b) {
    return -FloorDiv(-a, b);
}

struct Point {
    i64 x = 0, y = 0;
};

i64 Cross(Point a, Point b, i64 cx, i64 cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// The top-left rule: a pixel centre on an edge belongs to one of the two triangles sharing it.
bool IsTopLeft(Point a, Point b, bool clockwise) {
    if (clockwise) {
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    }
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// A value linear over the box: at column j of row k it is at + j * dx + k * dy.
struct Linear {
    i64 at = 0, dx = 0, dy = 0;
    i64 Row(i64 k) const { return at + k * dy; }
};

// One of the quad's two triangles the way SDL's software renderer fills it: corners cut to
// whole pixels and kept at twice the scale (pixel centres fall on odd numbers), edge sums
// tested against the top-left rule, and the texel the barycentric mean of the corners' whole
// texels, rounded down.
struct Triangle {
    bool live = false;
    i64 area = 0;
    Linear w[3];
    i64 least[3] = {};  // inside where w[i] >= least[i]
    Linear sx, sy;      // texel times area
};

// The corners' texels are cut back by one where they reach the triangle's far side, so that
// side's texels stay inside the texture.
void PullInFarSide(Point s[3], i64 Point::*axis) {
    const i64 lo = std::min({s[0].*axis, s[1].*axis, s[2].*axis});
    const i64 hi = std::max({s[0].*axis, s[1].*axis, s[2].*axis});
    if (hi > lo) {
        for (int i = 0; i < 3; ++i) {
            if (s[i].*axis == hi) {
                --(s[i].*axis);
            }
        }
    }
}

Triangle MakeTriangle(const Point d[3], Point s[3], int boxX, int boxY) {
    Triangle t;
    const i64 signedArea = Cross(d[0], d[1], d[2].x, d[2].y);
    if (signedArea == 0) {
        return t;
    }
    const bool clockwise = signedArea > 0;
    const i64 sign = clockwise ? 1 : -1;
    t.area = signedArea * sign;
    PullInFarSide(s, &Point::x);
    PullInFarSide(s, &Point::y);
    const i64 px = 2 * static_cast<i64>(boxX) + 1, py = 2 * static_cast<i64>(boxY) + 1;
    constexpr int kEdges[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        const Point a = d[kEdges[i][0]], b = d[kEdges[i][1]];
        t.w[i] = {sign * Cross(a, b, px, py), sign * -(b.y - a.y) * 2, sign * (b.x - a.x) * 2};
        t.least[i] = IsTopLeft(a, b, clockwise) ? 0 : 1;
        t.sx.at += t.w[i].at * s[i].x;
        t.sx.dx += t.w[i].dx * s[i].x;
        t.sx.dy += t.w[i].dy * s[i].x;
        t.sy.at += t.w[i].at * s[i].y;
        t.sy.dx += t.w[i].dx * s[i].y;
        t.sy.dy += t.w[i].dy * s[i].y;
    }
    t.live = true;
    return t;
}

// Columns [lo, hi) of box row k that lie inside the triangle.
void Span(const Triangle& t, i64 k, int width, int& lo, int& hi) {
    i64 l = 0, h = width;
    for (int i = 0; i < 3; ++i) {
        const i64 need = t.least[i] - t.w[i].Row(k);  // inside where j * dx >= need
        const i64 step = t.w[i].dx;
        if (step > 0) {
            l = std::max(l, CeilDiv(need, step));
        } else if (step < 0) {
            h = std::min(h, FloorDiv(-need, -step) + 1);
        } else if (need > 0) {
            h = 0;
        }
    }
    lo = static_cast<int>(std::clamp<i64>(l, 0, width));
    hi = static_cast<int>(std::clamp<i64>(h, lo, width));
}

// floor(n / area) along a span, one column at a time, without dividing.
struct Stepper {
    i64 q, r, dq, dr, area;
    Stepper(i64 n, i64 step, i64 a) : area(a) {
        q = FloorDiv(n, a);
        r = n - q * a;
        dq = FloorDiv(step, a);
        dr = step - dq * a;
    }
    void Next() {
        q += dq;
        r += dr;
        if (r >= area) {
            r -= area;
            ++q;
        }
    }
};

// The texture's ABGR8888 (RGBA32 in memory order) texels as the scratch's ARGB8888 ones.
template <bool Swap>
Uint32 Texel(Uint32 p) {
    if constexpr (Swap) {
        return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    } else {
        return p;
    }
}

struct Texture {
    const Uint8* pixels;
    int pitch, w, h;
};

template <bool Swap, bool Clamp>
void FillSpan(Uint32* out, int lo, int hi, Stepper x, Stepper y, const Texture& tex) {
    for (int j = lo; j < hi; ++j) {
        i64 tx = x.q, ty = y.q;
        if constexpr (Clamp) {
            tx = std::clamp<i64>(tx, 0, tex.w - 1);
            ty = std::clamp<i64>(ty, 0, tex.h - 1);
        }
        const auto* row = reinterpret_cast<const Uint32*>(tex.pixels + ty * tex.pitch);
        out[j] = Texel<Swap>(row[tx]);
        x.Next();
        y.Next();
    }
}

template <bool Swap>
void FillTriangleRow(Uint32* out, const Triangle& t, i64 k, int width, const Texture& tex) {
    if (!t.live) {
        return;
    }
    int lo = 0, hi = 0;
    Span(t, k, width, lo, hi);
    if (lo >= hi) {
        return;
    }
    const i64 nx = t.sx.Row(k) + lo * t.sx.dx, ny = t.sy.Row(k) + lo * t.sy.dx;
    const Stepper x(nx, t.sx.dx, t.area), y(ny, t.sy.dx, t.area);
    // The texel is linear along the span, so its ends bound it.
    const i64 last = hi - 1 - lo;
    const i64 x1 = FloorDiv(nx + last * t.sx.dx, t.area),
              y1 = FloorDiv(ny + last * t.sy.dx, t.area);
    const bool inside = x.q >= 0 && x.q < tex.w && y.q >= 0 && y.q < tex.h && x1 >= 0 &&
                        x1 < tex.w && y1 >= 0 && y1 < tex.h;
    if (inside) {
        FillSpan<Swap, false>(out, lo, hi, x, y, tex);
    } else {
        FillSpan<Swap, true>(out, lo, hi, x, y, tex);
    }
}

template <bool Swap>
void FillBox(Uint8* data, int pitch, int w, int h, const Triangle& a, const Triangle& b,
             const Texture& tex) {
    for (int k = 0; k < h; ++k) {
        auto* out = reinterpret_cast<Uint32*>(data + static_cast<std::ptrdiff_t>(k) * pitch);
        std::memset(out, 0, static_cast<std::size_t>(w) * 4);
        FillTriangleRow<Swap>(out, a, k, w, tex);
        FillTriangleRow<Swap>(out, b, k, w, tex);
    }
}

bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool Near(float a, float b, float slack) {
    return std::fabs(a - b) <= slack;
}

// Four corners SDL can take, one colour, and a parallelogram both on screen and in the texture.
bool IsTurnedSprite(const SDL_Vertex v[4]) {
    for (int k = 0; k < 4; ++k) {
        const SDL_FPoint p = v[k].position, uv = v[k].tex_coord;
        if (!(std::fabs(p.x) <= kLimit && std::fabs(p.y) <= kLimit)) {  // NaN fails too
            return false;
        }
        if (!(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1)) {
            return false;
        }
        if (!SameColor(v[k].color, v[0].color)) {
            return false;
        }
    }
    const auto& p0 = v[0].position;
    const auto& p1 = v[1].position;
    const auto& p2 = v[2].position;
    const auto& p3 = v[3].position;
    if (!Near(p0.x + p2.x, p1.x + p3.x, kSlack) || !Near(p0.y + p2.y, p1.y + p3.y, kSlack)) {
        return false;
    }
    const auto& t0 = v[0].tex_coord;
    const auto& t1 = v[1].tex_coord;
    const auto& t2 = v[2].tex_coord;
    const auto& t3 = v[3].tex_coord;
    if (!Near(t0.x + t2.x, t1.x + t3.x, kUvSlack) || !Near(t0.y + t2.y, t1.y + t3.y, kUvSlack)) {
        return false;
    }
    // SDL draws an exactly upright rectangle as a scaled copy, not as triangles: that look is
    // its own, so such quads are left to it.
    const bool upright = (p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x) ||
                         (p0.x == p1.x && p2.x == p3.x && p0.y == p3.y && p1.y == p2.y);
    if (upright) {
        return false;
    }
    const float area = (p1.x - p0.x) * (p3.y - p0.y) - (p1.y - p0.y) * (p3.x - p0.x);
    return std::fabs(area) >= 1.0f;
}

int Tint(SDL_Color c) {
    return (c.r != 255 || c.g != 255 || c.b != 255 ? 1 : 0) | (c.a != 255 ? 2 : 0);
}

int GrowTo(int need, int have) {
    if (need <= have) {
        return have;
    }
    return (need + kScratchStep - 1) / kScratchStep * kScratchStep;
}

}  // namespace

SdlTurnedSprite::SdlTurnedSprite(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlTurnedSprite::Scratch* SdlTurnedSprite::ScratchFor(SDL_Color c, int w, int h) {
    Scratch& s = scratch_[static_cast<std::size_t>(Tint(c))];
    if (s.texture && w <= s.w && h <= s.h) {
        return &s;
    }
    const int nw = GrowTo(w, s.w), nh = GrowTo(h, s.h);
    s.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, nw, nh));
    if (!s.texture) {
        s.w = s.h = 0;
        return nullptr;
    }
    ++scratchesMade_;
    s.w = nw;
    s.h = nh;
    SDL_SetTextureBlendMode(s.texture.get(), SDL_BLENDMODE_BLEND);
    return &s;
}

bool SdlTurnedSprite::Draw(const SDL_Vertex v[4], SDL_Surface& pixels) {
    if (!IsTurnedSprite(v) || !pixels.pixels || !pixels.format || pixels.w <= 0 || pixels.h <= 0 ||
        SDL_MUSTLOCK(&pixels)) {
        return false;
    }
    const Uint32 format = pixels.format->format;
    if (format != SDL_PIXELFORMAT_ABGR8888 && format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    if (scaleX != 1 || scaleY != 1) {
        return false;
    }

    // The corners and texels as SDL cuts them to whole numbers.
    Point d[4], s[4];
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int k = 0; k < 4; ++k) {
        const int x = static_cast<int>(v[k].position.x), y = static_cast<int>(v[k].position.y);
        d[k] = {2 * static_cast<i64>(x), 2 * static_cast<i64>(y)};
        s[k] = {static_cast<int>(v[k].tex_coord.x * static_cast<float>(pixels.w)),
                static_cast<int>(v[k].tex_coord.y * static_cast<float>(pixels.h))};
        minX = k ? std::min(minX, x) : x;
        minY = k ? std::min(minY, y) : y;
        maxX = k ? std::max(maxX, x) : x;
        maxY = k ? std::max(maxY, y) : y;
    }
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_Rect bounds{0, 0, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) {
            return true;  // nothing of it can show
        }
    }
    const SDL_Rect whole{minX, minY, maxX - minX, maxY - minY};
    SDL_Rect box{};
    if (!SDL_IntersectRect(&whole, &bounds, &box)) {
        return true;
    }

    Point da[3] = {d[0], d[1], d[2]}, sa[3] = {s[0], s[1], s[2]};
    Point db[3] = {d[0], d[2], d[3]}, sb[3] = {s[0], s[2], s[3]};
    const Triangle a = MakeTriangle(da, sa, box.x, box.y);
    const Triangle b = MakeTriangle(db, sb, box.x, box.y);

    const SDL_Color c = v[0].color;
    Scratch* scratch = ScratchFor(c, box.w, box.h);
    if (!scratch) {
        return false;
    }
    const SDL_Rect part{0, 0, box.w, box.h};
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch->texture.get(), &part, &data, &pitch) != 0) {
        return false;
    }
    const Texture tex{static_cast<const Uint8*>(pixels.pixels), pixels.pitch, pixels.w, pixels.h};
    if (format == SDL_PIXELFORMAT_ARGB8888) {
        FillBox<false>(static_cast<Uint8*>(data), pitch, box.w, box.h, a, b, tex);
    } else {
        FillBox<true>(static_cast<Uint8*>(data), pitch, box.w, box.h, a, b, tex);
    }
    SDL_UnlockTexture(scratch->texture.get());
    // The tint goes on in SDL's copy, which rounds it as its triangles do.
    SDL_SetTextureColorMod(scratch->texture.get(), c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(scratch->texture.get(), c.a);
    return SDL_RenderCopy(renderer_, scratch->texture.get(), &part, &box) == 0;
}

}  // namespace platform
