#include "platform/sdl/SdlGlyphAtlas.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace platform {

namespace {
constexpr int kPad = 1;  // empty border so linear filtering never picks up a neighbour
constexpr int kMaxPage = 2048;
// Numerals first: scores and pop-ups count in them, and they are warmed whatever they cost;
// the rest only while it fits in the pages already made.
constexpr std::size_t kNumerals = 17;
constexpr std::string_view kWarmOrder =
    "0123456789+-,.:%x !\"#$&'()*/;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvw"
    "yz{|}~";

// Pages are sized to a few lines of their face, in steps of this: a page rounded up to a power
// of two held up to twice the pixels its glyphs need.
constexpr int kPageStep = 64;
}  // namespace

SdlGlyphAtlas::SdlGlyphAtlas(SDL_Renderer* renderer, const std::string& fontPath, int pixelSize)
    : renderer_(renderer), font_(TTF_OpenFont(fontPath.c_str(), pixelSize)), pixelSize_(pixelSize) {
    if (!font_) {
        throw std::runtime_error("cannot open font " + fontPath + " (SDL_ttf: " + TTF_GetError() +
                                 ")");
    }
    // Advances without kerning keep numerals from shifting as a score counts.
    TTF_SetFontKerning(font_.get(), 0);
    ascent_ = static_cast<float>(TTF_FontAscent(font_.get()));
    descent_ = static_cast<float>(-TTF_FontDescent(font_.get()));
    const int lineH = TTF_FontHeight(font_.get()) + 2 * kPad;
    pageSize_ = std::clamp((lineH * 4 + kPageStep - 1) / kPageStep * kPageStep, 256, kMaxPage);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Characters that Get has already rendered are stepped over, so one call renders at most one
// glyph.
bool SdlGlyphAtlas::WarmNext(bool numeralsOnly) {
    while (warmed_ < (numeralsOnly ? kNumerals : kWarmOrder.size())) {
        const auto cp = static_cast<unsigned char>(kWarmOrder[warmed_]);
        if (warmed_ >= kNumerals && !asciiReady_[cp] && !FitsWithoutNewPage(cp)) {
            // Jumping to the end makes this final: later calls return false at once instead of
            // measuring again.
            warmed_ = kWarmOrder.size();
            return false;
        }
        ++warmed_;
        if (!asciiReady_[cp]) {
            Get(cp);
            return true;
        }
    }
    return false;
}

// The reference stays good while the atlas lives, since neither the array nor the map's nodes move
// when more glyphs arrive. A failed render is stored too and is not tried again.
const SdlGlyphAtlas::Glyph& SdlGlyphAtlas::Get(char32_t cp) {
    if (cp < ascii_.size()) {
        if (!asciiReady_[cp]) {
            ascii_[cp] = Render(cp);
            asciiReady_[cp] = true;
        }
        return ascii_[cp];
    }
    auto it = others_.find(cp);
    if (it == others_.end()) {
        it = others_.emplace(cp, Render(cp)).first;
    }
    return it->second;
}

// Every failure returns a glyph with a null page. Once the metrics are read it still carries its
// advance, so the text after it keeps its place.
SdlGlyphAtlas::Glyph SdlGlyphAtlas::Render(char32_t cp) {
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_.get(), cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return g;
    }
    g.advance = static_cast<float>(advance);
    if (maxx <= minx) {
        return g;  // blank glyph: only the advance matters
    }
    SdlPtr<SDL_Surface, SDL_FreeSurface> rendered(
        TTF_RenderGlyph32_Blended(font_.get(), cp, SDL_Color{255, 255, 255, 255}));
    if (!rendered || rendered->w <= 0 || rendered->h <= 0) {
        return g;
    }
    // The pages are ARGB8888, and SDL_UpdateTexture expects pixels already in the texture's
    // format.
    SdlPtr<SDL_Surface, SDL_FreeSurface> argb(
        SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        return g;
    }
    SDL_Rect slot;
    if (!Reserve(argb->w, argb->h, slot)) {
        return g;
    }
    // Reserve places slots in the newest page only, so the last entry is the one that holds this
    // slot.
    SDL_Texture* page = pages_.back().get();
    SDL_UpdateTexture(page, &slot, argb->pixels, argb->pitch);
    const float inv = 1.0f / static_cast<float>(pageSize_);
    g.page = page;
    g.pixels = software_ ? pageSurfaces_.back().get() : nullptr;
    g.uv = {slot.x * inv, slot.y * inv, slot.w * inv, slot.h * inv};
    g.rect = slot;
    // The rendered surface starts at the pen, or at the left bearing when that is negative.
    g.offsetX = static_cast<float>(std::min(0, minx));
    g.width = static_cast<float>(slot.w);
    g.height = static_cast<float>(slot.h);
    return g;
}

// Must follow the same shelf rules as Reserve, but works from metrics so that nothing is rendered
// just to be measured.
bool SdlGlyphAtlas::FitsWithoutNewPage(char32_t cp) const {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (pages_.empty() ||
        TTF_GlyphMetrics32(font_.get(), cp, &minx, &maxx, &miny, &maxy, &advance) != 0) {
        return false;
    }
    // The rendered glyph spans the pen's advance and the ink, with a little to spare.
    const int w = std::max(advance, maxx) - std::min(0, minx) + 2 * kPad + 2;
    const int h = TTF_FontHeight(font_.get()) + 2 * kPad;
    // On a 256 page with shelfX_ 240, shelfY_ 60 and shelfH_ 30, a width of 20 reaches 260 and
    // needs a new shelf at 90. A height of 32 then ends at 122, so it fits.
    if (shelfX_ + w <= pageSize_) {
        return shelfY_ + std::max(shelfH_, h) <= pageSize_;
    }
    return shelfY_ + shelfH_ + h <= pageSize_;
}

// Transparent white, so filtering at glyph edges never darkens the tint. Filled where the
// pixels are kept, else a band of rows at a time: a large page's worth of white held beside
// the page itself would double what making it costs.
void SdlGlyphAtlas::ClearPage(SDL_Texture* page, SDL_Surface* pixels) const {
    constexpr std::uint32_t kClear = 0x00FFFFFFu;
    if (pixels && SDL_FillRect(pixels, nullptr, kClear) == 0) {
        return;
    }
    constexpr int kBandRows = 32;
    const std::vector<std::uint32_t> band(static_cast<std::size_t>(pageSize_) * kBandRows, kClear);
    for (int y = 0; y < pageSize_; y += kBandRows) {
        const SDL_Rect rows{0, y, pageSize_, std::min(kBandRows, pageSize_ - y)};
        SDL_UpdateTexture(page, &rows, band.data(), pageSize_ * 4);
    }
}

bool SdlGlyphAtlas::Reserve(int w, int h, SDL_Rect& out) {
    const int cw = w + 2 * kPad;
    const int ch = h + 2 * kPad;
    if (cw > pageSize_ || ch > pageSize_) {
        return false;
    }
    if (!pages_.empty() && shelfX_ + cw > pageSize_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + ch > pageSize_) {
        TexturePtr page(
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                              software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              pageSize_, pageSize_));
        if (!page) {
            return false;
        }
        SdlPtr<SDL_Surface, SDL_FreeSurface> pixels;
        if (software_) {
            // A software texture's pixels stay where they are; this view reads them.
            void* data = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(page.get(), nullptr, &data, &pitch) != 0) {
                return false;
            }
            SDL_UnlockTexture(page.get());
            pixels.reset(SDL_CreateRGBSurfaceWithFormatFrom(data, pageSize_, pageSize_, 32, pitch,
                                                            SDL_PIXELFORMAT_ARGB8888));
            if (!pixels) {
                return false;
            }
        }
        ClearPage(page.get(), pixels.get());
        SDL_SetTextureBlendMode(page.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(page.get(), SDL_ScaleModeLinear);
        pages_.push_back(std::move(page));
        pageSurfaces_.push_back(std::move(pixels));
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    out = {shelfX_ + kPad, shelfY_ + kPad, w, h};
    shelfX_ += cw;
    shelfH_ = std::max(shelfH_, ch);
    return true;
}

}  // namespace platform
