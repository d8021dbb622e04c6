#pragma once
// Measures every text of the frame on the headless screen as a player sees it. The frame is
// drawn again without its texts (what lies behind them) and without each text in turn (the
// pixels that change are that text's ink). Texts under a shade over the whole screen belong to
// a screen out of play and are left out.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "engine/RenderContext.h"
#include "engine/Renderer.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlRenderer.h"

namespace testing_support {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Relative luminance of an sRGB colour (0 to 1 per channel).
inline float Luminance(Rgb c) {
    auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

inline float Contrast(Rgb a, Rgb b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct InkBox {
    std::string text;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive pixel bounds
    float contrast = 0;
};

class TextAudit {
  public:
    static constexpr int kMargin = 8;  // pixels every text keeps from any edge near it

    explicit TextAudit(app::Session& session) : session_(session) {}

    // Everything wrong with the texts of the frame last drawn, one line each (empty: none).
    std::vector<std::string> Faults() {
        Measure();
        std::vector<std::string> faults;
        for (std::size_t i = 0; i < inks_.size(); ++i)
            CheckOne(i, faults);
        return faults;
    }
    const std::vector<InkBox>& inks() const { return inks_; }

  private:
    using Pixels = std::vector<std::uint32_t>;

    // Draws the list (only what changed since the last one) and keeps the screen's pixels
    // inside [x0, x1] x [y0, y1] (all of them by default).
    void Draw(const engine::DrawList& list, Pixels& out, int x0 = 0, int y0 = 0, int x1 = 1 << 30,
              int y1 = 1 << 30) {
        session_.headless()->sdlRenderer().Present(list);
        const SDL_Surface& s = session_.headless()->surface();
        w_ = s.w;
        h_ = s.h;
        out.resize(static_cast<std::size_t>(w_) * h_);
        x1 = std::min(x1, w_ - 1);
        for (int y = std::max(0, y0); y <= std::min(y1, h_ - 1); ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(s.pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * s.pitch);
            std::copy(row + x0, row + x1 + 1,
                      out.begin() + static_cast<std::ptrdiff_t>(y) * w_ + x0);
        }
    }

    static Rgb ToRgb(std::uint32_t argb) {
        return {((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f};
    }
    static int Diff(std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {0, 8, 16})
            d = std::max(d, std::abs(static_cast<int>((a >> shift) & 255) -
                                     static_cast<int>((b >> shift) & 255)));
        return d;
    }
    std::uint32_t At(const Pixels& p, int x, int y) const {
        return p[static_cast<std::size_t>(y) * w_ + x];
    }

    // A see-through shade over the whole screen puts what is under it out of play.
    static std::size_t FirstInPlay(const engine::DrawList& list, engine::Vec2 screen) {
        std::size_t first = 0;
        for (std::size_t i = 0; i < list.commands.size(); ++i) {
            const engine::DrawCommand& c = list.commands[i];
            if (c.kind != engine::DrawCommand::Kind::Triangles || c.layer < engine::kUiLayerBase)
                continue;
            const engine::VertexSpan span = engine::SpanOf(list, c);
            if (span.count > 0 && span.min.x <= 0 && span.min.y <= 0 && span.max.x >= screen.x &&
                span.max.y >= screen.y && list.vertices[span.first].color.a >= 0.3f)
                first = i;
        }
        return first;
    }

    void Measure() {
        const engine::DrawList full = session_.engine().lastDrawList();
        auto isText = [](const engine::DrawCommand& c) {
            return c.kind == engine::DrawCommand::Kind::Text;
        };
        engine::DrawList bare = full;
        std::erase_if(bare.commands, isText);
        Draw(bare, behind_);
        Draw(full, seen_);
        const std::size_t first =
            FirstInPlay(full, {static_cast<float>(w_), static_cast<float>(h_)});
        auto& renderer = session_.headless()->sdlRenderer();
        inks_.clear();
        engine::DrawList without = full;
        Pixels alone;
        for (std::size_t i = first; i < full.commands.size(); ++i) {
            const engine::DrawCommand& cmd = full.commands[i];
            engine::Vec2 lo, hi;
            if (!isText(cmd) || cmd.color.a < 0.05f || !renderer.DrawnBounds(full, cmd, lo, hi))
                continue;
            // The frame without this one text tells its ink from its neighbours'.
            without.commands = full.commands;
            without.commands.erase(without.commands.begin() + static_cast<std::ptrdiff_t>(i));
            Draw(without, alone, static_cast<int>(std::max(0.0f, lo.x)),
                 static_cast<int>(std::max(0.0f, lo.y)), static_cast<int>(hi.x) + 1,
                 static_cast<int>(hi.y) + 1);
            InkBox ink;
            ink.text = full.text.substr(cmd.first, cmd.count);
            if (FindInk(lo, hi, alone, ink))
                inks_.push_back(ink);
        }
        Draw(full, seen_);
    }

    // The ink of one text inside the quads its glyphs are drawn in; its contrast with what
    // is behind it, from its most solid pixels.
    bool FindInk(engine::Vec2 lo, engine::Vec2 hi, const Pixels& alone, InkBox& ink) const {
        const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
        const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(hi.x)));
        const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(hi.y)));
        struct Px {
            int diff;
            int x, y;
        };
        std::vector<Px> px;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (const int d = Diff(At(seen_, x, y), At(alone, x, y)); d > 24)
                    px.push_back({d, x, y});
        if (px.empty())
            return false;
        ink.x0 = ink.x1 = px[0].x;
        ink.y0 = ink.y1 = px[0].y;
        for (const Px& p : px) {
            ink.x0 = std::min(ink.x0, p.x);
            ink.x1 = std::max(ink.x1, p.x);
            ink.y0 = std::min(ink.y0, p.y);
            ink.y1 = std::max(ink.y1, p.y);
        }
        std::sort(px.begin(), px.end(), [](const Px& a, const Px& b) { return a.diff > b.diff; });
        const std::size_t solid = std::max<std::size_t>(1, px.size() / 4);
        Rgb text, back;
        for (std::size_t i = 0; i < solid; ++i) {
            const Rgb t = ToRgb(At(seen_, px[i].x, px[i].y));
            const Rgb b = ToRgb(At(alone, px[i].x, px[i].y));
            text = {text.r + t.r, text.g + t.g, text.b + t.b};
            back = {back.r + b.r, back.g + b.g, back.b + b.b};
        }
        const float n = static_cast<float>(solid);
        ink.contrast =
            Contrast({text.r / n, text.g / n, text.b / n}, {back.r / n, back.g / n, back.b / n});
        return true;
    }

    // Behind the text and 8 px around it nothing changes sharply: no edge of a panel, a
    // button, the board or a picture comes nearer (soft gradients and shading may). The first
    // pixel of such an edge, if any.
    std::optional<std::array<int, 3>> EdgeNear(const InkBox& ink) const {
        const int x0 = std::max(0, ink.x0 - kMargin), x1 = std::min(w_ - 1, ink.x1 + kMargin);
        const int y0 = std::max(0, ink.y0 - kMargin), y1 = std::min(h_ - 1, ink.y1 + kMargin);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const std::uint32_t p = At(behind_, x, y);
                const int step = std::max(x + kStep <= x1 ? Diff(p, At(behind_, x + kStep, y)) : 0,
                                          y + kStep <= y1 ? Diff(p, At(behind_, x, y + kStep)) : 0);
                if (step > kEdgeStep)
                    return std::array{x, y, step};
            }
        return std::nullopt;
    }

    void CheckOne(std::size_t i, std::vector<std::string>& faults) const {
        const InkBox& ink = inks_[i];
        auto fault = [&](const std::string& what) {
            std::ostringstream line;
            line << "\"" << ink.text << "\" at [" << ink.x0 << "," << ink.y0 << " - " << ink.x1
                 << "," << ink.y1 << "] on " << w_ << "x" << h_ << ": " << what;
            faults.push_back(line.str());
        };
        if (ink.contrast < 4.5f)
            fault("contrast " + std::to_string(ink.contrast) + " : 1");
        const int ex0 = ink.x0 - kMargin, ey0 = ink.y0 - kMargin;
        const int ex1 = ink.x1 + kMargin, ey1 = ink.y1 + kMargin;
        if (ex0 < 0 || ey0 < 0 || ex1 >= w_ || ey1 >= h_)
            fault("closer than 8 px to the screen's edge");
        if (const auto edge = EdgeNear(ink))
            fault("an edge within 8 px at (" + std::to_string((*edge)[0]) + "," +
                  std::to_string((*edge)[1]) + "), a step of " + std::to_string((*edge)[2]));
        for (std::size_t j = 0; j < inks_.size(); ++j) {
            const InkBox& o = inks_[j];
            if (j != i && o.x0 <= ex1 && o.x1 >= ex0 && o.y0 <= ey1 && o.y1 >= ey0)
                fault("within 8 px of \"" + o.text + "\"");
        }
    }

    // An edge: a change of more than kEdgeStep (of 255) across kStep pixels. The outline of
    // a panel, a pill or the board steps by 75 and more; the shading inside a pill or a pane
    // (its lip, its sheen) by less.
    static constexpr int kEdgeStep = 60;
    static constexpr int kStep = 2;

    app::Session& session_;
    int w_ = 0, h_ = 0;
    Pixels seen_, behind_;
    std::vector<InkBox> inks_;
};

}  // namespace testing_support
