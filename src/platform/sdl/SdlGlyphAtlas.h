#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/SdlDeleter.h"

namespace platform {

// One face at one whole pixel size: glyphs are rendered once, white, into atlas pages and
// tinted by vertex colour when drawn, so a steady frame re-renders nothing.
class SdlGlyphAtlas {
  public:
    struct Glyph {
        SDL_Texture* page = nullptr;    // null: nothing to draw (space, missing glyph)
        SDL_Surface* pixels = nullptr;  // the page's pixels (software only), else null
        SDL_FRect uv{};                 // normalised rect in the page
        SDL_Rect rect{};                // the same in the page's pixels
        float offsetX = 0;              // quad left from the pen position
        float width = 0, height = 0;    // quad size in pixels (top at the line top)
        float advance = 0;
    };

    // Throws std::runtime_error when the font cannot be opened.
    SdlGlyphAtlas(SDL_Renderer* renderer, const std::string& fontPath, int pixelSize);
    SdlGlyphAtlas(const SdlGlyphAtlas&) = delete;
    SdlGlyphAtlas& operator=(const SdlGlyphAtlas&) = delete;

    // Renders the next glyph of the printable ASCII set not rendered yet; false once all are
    // (or the rest would need a page of their own). Done a few a frame from the start, so a
    // score counting up or a pop-up meets no new glyph (and makes no allocation) in play.
    // `numeralsOnly`: stops after the digits and signs a count-up or a pop-up shows.
    bool WarmNext(bool numeralsOnly = false);
    // Renders the glyph on first use.
    const Glyph& Get(char32_t codepoint);
    int pixelSize() const { return pixelSize_; }
    // The pixels its pages hold.
    std::size_t bytes() const {
        return pages_.size() * static_cast<std::size_t>(pageSize_) * pageSize_ * 4;
    }
    // Line box: ascent above the baseline, descent below it (both positive).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    std::uint64_t lastUsedFrame = 0;
    std::uint32_t framesUsed = 0;

  private:
    using TexturePtr = SdlPtr<SDL_Texture, SDL_DestroyTexture>;
    Glyph Render(char32_t codepoint);
    bool Reserve(int w, int h, SDL_Rect& out);
    void ClearPage(SDL_Texture* page, SDL_Surface* pixels) const;
    bool FitsWithoutNewPage(char32_t codepoint) const;

    SDL_Renderer* renderer_;
    SdlPtr<TTF_Font, TTF_CloseFont> font_;
    int pixelSize_;
    float ascent_ = 0;
    float descent_ = 0;
    int pageSize_ = 256;
    bool software_ = false;  // pages keep readable pixels, for blending glyphs by hand
    std::vector<TexturePtr> pages_;
    std::vector<SdlPtr<SDL_Surface, SDL_FreeSurface>> pageSurfaces_;  // software only
    // Shelf packing in the newest page.
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::array<Glyph, 128> ascii_{};
    std::array<bool, 128> asciiReady_{};
    std::size_t warmed_ = 0;  // how far along the warm order WarmNext has come
    std::unordered_map<char32_t, Glyph> others_;
};

}  // namespace platform
