#pragma once

// Shape painting for the generated art: shapes are signed distance functions in pixels
// (negative inside), and coverage comes from the distance, so every edge is smooth at any size.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Image.h"
#include "engine/Math.h"

namespace assetgen {

struct P {
    double x = 0, y = 0;
};
inline P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
inline P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
inline P operator*(P a, double k) {
    return {a.x * k, a.y * k};
}
inline double Dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
inline double Len(P a) {
    return std::sqrt(Dot(a, a));
}

using Sdf = std::function<double(P)>;

// Straight-alpha colour in doubles; converted to the engine's floats at the end.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};
inline Rgba Hex(std::uint32_t rgb, double a = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
inline Rgba Mix(Rgba x, Rgba y, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}
inline Rgba WithAlpha(Rgba c, double a) {
    return {c.r, c.g, c.b, a};
}

inline double Smooth(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// --- shapes --------------------------------------------------------------------------------

inline Sdf Circle(P c, double r) {
    return [=](P p) { return Len(p - c) - r; };
}
// Axis-aligned box with rounded corners: centre, half size, corner radius.
inline Sdf RoundBox(P c, P half, double radius) {
    return [=](P p) {
        const P q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
        const P outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
        return Len(outside) + std::min(std::max(q.x, q.y), 0.0) - radius;
    };
}
// A stroke from a to b with round ends.
inline Sdf Capsule(P a, P b, double r) {
    return [=](P p) {
        const P pa = p - a, ba = b - a;
        const double h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0, 1.0);
        return Len(pa - ba * h) - r;
    };
}
// An arc of radius r around c stroked t either side, with round ends: from angle a0 (radians,
// 0 pointing right) turning `sweep` radians clockwise on screen (y down).
inline Sdf Arc(P c, double r, double a0, double sweep, double t) {
    const P e0 = c + P{std::cos(a0), std::sin(a0)} * r;
    const P e1 = c + P{std::cos(a0 + sweep), std::sin(a0 + sweep)} * r;
    return [=](P p) {
        const P d = p - c;
        constexpr double kTurn = 6.283185307179586;
        double along = std::fmod(std::atan2(d.y, d.x) - a0, kTurn);
        if (along < 0) {
            along += kTurn;
        }
        if (along <= sweep) {
            return std::abs(Len(d) - r) - t;
        }
        return std::min(Len(p - e0), Len(p - e1)) - t;
    };
}
// Any simple polygon, points in order.
inline Sdf Polygon(std::vector<P> v) {
    return [v = std::move(v)](P p) {
        double d = Dot(p - v[0], p - v[0]);
        double s = 1.0;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const P e = v[j] - v[i], w = p - v[i];
            const P b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0, 1.0);
            d = std::min(d, Dot(b, b));
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                s = -s;
            }
        }
        return s * std::sqrt(d);
    };
}
inline Sdf Union(Sdf a, Sdf b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
inline Sdf Intersect(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), b(p)); };
}
inline Sdf Subtract(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}
// The band of width 2t around a shape's edge.
inline Sdf Ring(Sdf a, double t) {
    return [=](P p) { return std::abs(a(p)) - t; };
}
inline Sdf Grow(Sdf a, double by) {
    return [=](P p) { return a(p) - by; };
}
inline Sdf Offset(Sdf a, P by) {
    return [=](P p) { return a(p - by); };
}
// Half-plane on the side the normal n points away from: inside where dot(p - o, n) < 0.
inline Sdf HalfPlane(P o, P n) {
    const double l = Len(n);
    return [=](P p) { return Dot(p - o, n) / l; };
}

// Outward direction of a shape's edge at p (from the distance field's slope).
inline P Normal(const Sdf& f, P p) {
    const double e = 0.5;
    P n{f({p.x + e, p.y}) - f({p.x - e, p.y}), f({p.x, p.y + e}) - f({p.x, p.y - e})};
    const double l = Len(n);
    return l > 1e-9 ? n * (1.0 / l) : P{0, 0};
}

// --- canvas --------------------------------------------------------------------------------

// Premultiplied doubles, composited with "over"; y down, pixel centres at +0.5.
class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Paints where the shape is, with a soft edge `soft` pixels wide (1 = crisp, anti-aliased).
    void Fill(const Sdf& shape, const std::function<Rgba(P)>& paint, double soft = 1.0) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const P p{x + 0.5, y + 0.5};
                const double d = shape(p);
                const double cover = std::clamp(0.5 - d / soft, 0.0, 1.0);
                if (cover > 0) {
                    Blend(x, y, paint(p), cover);
                }
            }
        }
    }
    void Fill(const Sdf& shape, Rgba colour, double soft = 1.0) {
        Fill(
            shape, [colour](P) { return colour; }, soft);
    }
    // Paints through a coverage mask (text), placed with its top-left at (ox, oy).
    void FillMask(const std::vector<double>& mask, int mw, int mh, int ox, int oy,
                  const std::function<Rgba(P)>& paint) {
        for (int y = 0; y < mh; ++y) {
            for (int x = 0; x < mw; ++x) {
                const double cover = mask[static_cast<std::size_t>(y) * mw + x];
                const int cx = x + ox, cy = y + oy;
                if (cover > 0 && cx >= 0 && cy >= 0 && cx < w_ && cy < h_) {
                    Blend(cx, cy, paint({cx + 0.5, cy + 0.5}), cover);
                }
            }
        }
    }
    void Blend(int x, int y, Rgba c, double cover) {
        const double a = std::clamp(c.a * cover, 0.0, 1.0);
        Rgba& d = px_[static_cast<std::size_t>(y) * w_ + x];
        d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a),
             a + d.a * (1 - a)};
    }
    Rgba At(int x, int y) const {
        const Rgba& p = px_[static_cast<std::size_t>(y) * w_ + x];
        return p.a > 0 ? Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : Rgba{};
    }
    engine::Image ToImage() const {
        engine::Image image(w_, h_);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const Rgba c = At(x, y);
                image.SetPixel(x, y,
                               {static_cast<float>(c.r), static_cast<float>(c.g),
                                static_cast<float>(c.b), static_cast<float>(c.a)});
            }
        }
        return image;
    }

  private:
    int w_, h_;
    std::vector<Rgba> px_;
};

}  // namespace assetgen
