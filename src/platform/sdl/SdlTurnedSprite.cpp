#include "platform/sdl/SdlTurnedSprite.h"

#include "platform/sdl/SdlBlend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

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

// A texel index in fixed point, 40 bits below the point: stepping it a column is one add.
// Started from the exact quotient rounded down and nudged up by kNudge, it stays above the exact
// value and below the next whole texel for kMaxRun steps as long as the triangle's area is
// under kMaxArea, so its whole part is exactly SDL's floor(n / area) along the whole run.
constexpr int kFraction = 40;
constexpr int kMaxRun = 8191;
constexpr i64 kNudge = kMaxRun + 1;
constexpr i64 kMaxArea = i64{1} << (kFraction - 13);

__extension__ typedef __int128 i128;

i64 FixedQuotient(i64 n, i64 area) {
    const i128 scaled = static_cast<i128>(n) * (i128{1} << kFraction);
    i128 q = scaled / area;
    if (scaled % area != 0 && scaled < 0) {
        --q;
    }
    return static_cast<i64>(q);
}

struct Texture {
    const Uint8* pixels;
    int pitch, w, h;
};

using blend::Blend2;
using blend::Tint;

using Run = SdlTurnedSprite::Run;

// How a triangle's texel steps from one column to the next, in fixed point.
struct Steps {
    i64 dx, dy;
};

Steps StepsOf(const Triangle& t) {
    return {FixedQuotient(t.sx.dx, t.area), FixedQuotient(t.sy.dx, t.area)};
}

// Where box row k enters the triangle, with its texel there; empty when it misses it.
Run RunOf(const Triangle& t, i64 k, int width, const Texture& tex) {
    Run run{};
    if (!t.live) {
        return run;
    }
    int lo = 0, hi = 0;
    Span(t, k, width, lo, hi);
    if (lo >= hi) {
        return run;
    }
    const i64 nx = t.sx.Row(k) + lo * t.sx.dx, ny = t.sy.Row(k) + lo * t.sy.dx;
    // The texel is linear along the run, so its ends bound it.
    const i64 last = hi - 1 - lo;
    const i64 x0 = FloorDiv(nx, t.area), y0 = FloorDiv(ny, t.area);
    const i64 x1 = FloorDiv(nx + last * t.sx.dx, t.area);
    const i64 y1 = FloorDiv(ny + last * t.sy.dx, t.area);
    const bool inside = x0 >= 0 && x0 < tex.w && y0 >= 0 && y0 < tex.h && x1 >= 0 && x1 < tex.w &&
                        y1 >= 0 && y1 < tex.h;
    run = {FixedQuotient(nx, t.area) + kNudge, FixedQuotient(ny, t.area) + kNudge, lo, hi, !inside};
    return run;
}

// Blends a row's run up to column `end`, two pixels at a time, leaving it where it stopped.
template <bool Swap, bool TintColor, bool TintAlpha, bool Clamp>
void BlendRun(Uint32* out, Run& run, int end, const Steps& st, const Texture& tex,
              const Tint& tint) {
    const int stop = std::min(end, run.hi);
    if (stop <= run.pos) {
        return;
    }
    i64 fx = run.fx, fy = run.fy;
    const Uint8* pixels = tex.pixels;
    const i64 pitch = tex.pitch, maxX = tex.w - 1, maxY = tex.h - 1;
    auto fetch = [&]() -> std::uint64_t {
        i64 tx = fx >> kFraction, ty = fy >> kFraction;
        if constexpr (Clamp) {
            tx = std::clamp<i64>(tx, 0, maxX);
            ty = std::clamp<i64>(ty, 0, maxY);
        }
        const Uint32 texel = reinterpret_cast<const Uint32*>(pixels + ty * pitch)[tx];
        fx += st.dx;
        fy += st.dy;
        return texel;
    };
    int j = run.pos;
    for (; j + 2 <= stop; j += 2) {
        const std::uint64_t first = fetch();
        const std::uint64_t pair = first | fetch() << 32;
        std::uint64_t under = 0;
        std::memcpy(&under, out + j, sizeof under);
        under = Blend2<Swap, TintColor, TintAlpha>(pair, under, tint);
        std::memcpy(out + j, &under, sizeof under);
    }
    if (j < stop) {  // a clear texel beside the last leaves the spare lane alone
        const std::uint64_t last = fetch();
        const std::uint64_t under = Blend2<Swap, TintColor, TintAlpha>(last, out[j], tint);
        out[j] = static_cast<Uint32>(under);
        ++j;
    }
    run = {fx, fy, stop, run.hi, run.clamp};
}

// A big sprite turned reads its texture across many rows at once: the box is blended in
// columns a few cache lines wide, so the texels one row reads are still at hand for the next.
constexpr int kColumnBlock = 64;

template <bool Swap, bool TintColor, bool TintAlpha>
void BlendBox(Uint8* data, int pitch, int w, int h, const Triangle (&tri)[2], const Texture& tex,
              const Tint& tint, std::vector<Run>& runs) {
    const Steps steps[2] = {StepsOf(tri[0]), StepsOf(tri[1])};
    for (int k = 0; k < h; ++k) {
        for (int i = 0; i < 2; ++i) {
            runs[static_cast<std::size_t>(k) * 2 + i] = RunOf(tri[i], k, w, tex);
        }
    }
    for (int c = 0; c < w; c += kColumnBlock) {
        const int end = std::min(w, c + kColumnBlock);
        for (int k = 0; k < h; ++k) {
            auto* out = reinterpret_cast<Uint32*>(data + static_cast<std::ptrdiff_t>(k) * pitch);
            for (int i = 0; i < 2; ++i) {
                Run& run = runs[static_cast<std::size_t>(k) * 2 + i];
                if (run.clamp) {
                    BlendRun<Swap, TintColor, TintAlpha, true>(out, run, end, steps[i], tex, tint);
                } else {
                    BlendRun<Swap, TintColor, TintAlpha, false>(out, run, end, steps[i], tex, tint);
                }
            }
        }
    }
}

template <bool Swap>
void BlendBox(Uint8* data, int pitch, int w, int h, const Triangle (&tri)[2], const Texture& tex,
              SDL_Color c, std::vector<Run>& runs) {
    const Tint tint(c);
    const bool color = c.r != 255 || c.g != 255 || c.b != 255, alpha = c.a != 255;
    if (color && alpha) {
        BlendBox<Swap, true, true>(data, pitch, w, h, tri, tex, tint, runs);
    } else if (color) {
        BlendBox<Swap, true, false>(data, pitch, w, h, tri, tex, tint, runs);
    } else if (alpha) {
        BlendBox<Swap, false, true>(data, pitch, w, h, tri, tex, tint, runs);
    } else {
        BlendBox<Swap, false, false>(data, pitch, w, h, tri, tex, tint, runs);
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

int GrowTo(int need, int have) {
    if (need <= have) {
        return have;
    }
    return (need + kScratchStep - 1) / kScratchStep * kScratchStep;
}

}  // namespace

SdlTurnedSprite::SdlTurnedSprite(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlTurnedSprite::Scratch* SdlTurnedSprite::ScratchFor(int w, int h) {
    Scratch& s = scratch_;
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
    SDL_SetTextureBlendMode(s.texture.get(), SDL_BLENDMODE_NONE);
    return &s;
}

bool SdlTurnedSprite::Draw(const SDL_Vertex v[4], SDL_Surface& pixels) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;  // the lanes take a pixel's bytes in little-endian order
    }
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
    if (viewport.x != 0 || viewport.y != 0) {
        return false;  // the target's pixels are read back where the viewport starts
    }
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
    const Triangle tri[2] = {MakeTriangle(da, sa, box.x, box.y),
                             MakeTriangle(db, sb, box.x, box.y)};
    if (tri[0].area >= kMaxArea || tri[1].area >= kMaxArea || box.w > kMaxRun) {
        return false;  // past what the fixed-point texel stays exact for
    }

    Scratch* scratch = ScratchFor(box.w, box.h);
    if (!scratch) {
        return false;
    }
    if (runs_.size() < static_cast<std::size_t>(box.h) * 2) {
        runs_.resize(static_cast<std::size_t>(scratch->h) * 2);
    }
    // The box's pixels as they stand, the sprite blended over them here, and the box put back.
    const SDL_Rect part{0, 0, box.w, box.h};
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch->texture.get(), &part, &data, &pitch) != 0) {
        return false;
    }
    if (SDL_RenderReadPixels(renderer_, &box, SDL_PIXELFORMAT_ARGB8888, data, pitch) != 0) {
        SDL_UnlockTexture(scratch->texture.get());
        return false;
    }
    const Texture tex{static_cast<const Uint8*>(pixels.pixels), pixels.pitch, pixels.w, pixels.h};
    auto* rows = static_cast<Uint8*>(data);
    if (format == SDL_PIXELFORMAT_ARGB8888) {
        BlendBox<false>(rows, pitch, box.w, box.h, tri, tex, v[0].color, runs_);
    } else {
        BlendBox<true>(rows, pitch, box.w, box.h, tri, tex, v[0].color, runs_);
    }
    SDL_UnlockTexture(scratch->texture.get());
    return SDL_RenderCopy(renderer_, scratch->texture.get(), &part, &box) == 0;
}

}  // namespace platform
