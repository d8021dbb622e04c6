#include "platform/sdl/SdlGlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using platform::SdlGlyphAtlas;
using platform::SdlPtr;

std::uint32_t PixelAt(const SDL_Surface& s, int x, int y) {
    const auto* row =
        static_cast<const Uint8*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// A new page is transparent white wherever no glyph lies, so a glyph's filtered edge never
// darkens its tint; the glyph itself is white ink.
TEST(SdlGlyphAtlas, PagesStartTransparentWhiteAroundTheirGlyphs) {
    ASSERT_EQ(TTF_WasInit() ? 0 : TTF_Init(), 0);
    for (int pixelSize : {12, 48, 160}) {
        SCOPED_TRACE(pixelSize);
        SdlPtr<SDL_Surface, SDL_FreeSurface> target(
            SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl(SDL_CreateSoftwareRenderer(target.get()));
        SdlGlyphAtlas atlas(sdl.get(), platform::SdlRenderer::kBoldFont, pixelSize);
        const SdlGlyphAtlas::Glyph& g = atlas.Get('W');
        ASSERT_NE(g.pixels, nullptr);
        const SDL_Surface& page = *g.pixels;
        ASSERT_GT(page.w, g.rect.x + g.rect.w);
        ASSERT_GT(page.h, g.rect.y + g.rect.h);
        // The page's far corners and the row just under the glyph hold no ink.
        for (const auto& [x, y] :
             {std::pair{page.w - 1, page.h - 1}, std::pair{page.w - 1, 0}, std::pair{0, page.h - 1},
              std::pair{g.rect.x, g.rect.y + g.rect.h + 1}}) {
            EXPECT_EQ(PixelAt(page, x, y), 0x00FFFFFFu) << x << "," << y;
        }
        std::uint32_t inked = 0;
        for (int y = g.rect.y; y < g.rect.y + g.rect.h; ++y) {
            for (int x = g.rect.x; x < g.rect.x + g.rect.w; ++x) {
                const std::uint32_t p = PixelAt(page, x, y);
                inked += (p >> 24) == 0xFF;
                EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu);
            }
        }
        EXPECT_GT(inked, 0u);
    }
}

// A page is sized to a few lines of its face, not rounded up to a power of two, and the
// numerals a score counts in still fit on the first.
TEST(SdlGlyphAtlas, PagesHoldAFewLinesOfTheirFaceAndTheNumeralsFitOnOne) {
    ASSERT_EQ(TTF_WasInit() ? 0 : TTF_Init(), 0);
    for (int pixelSize : {12, 69, 98, 138, 276}) {
        SCOPED_TRACE(pixelSize);
        SdlPtr<SDL_Surface, SDL_FreeSurface> target(
            SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl(SDL_CreateSoftwareRenderer(target.get()));
        SdlGlyphAtlas atlas(sdl.get(), platform::SdlRenderer::kBoldFont, pixelSize);
        while (atlas.WarmNext(true)) {
        }
        const SDL_Surface* page = atlas.Get('0').pixels;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(atlas.bytes(), static_cast<std::size_t>(page->w) * page->h * 4);
        const int lineH = static_cast<int>(atlas.ascent() + atlas.descent()) + 2;
        EXPECT_GE(page->w, std::min(256, 4 * lineH));
        EXPECT_LE(page->w, std::max(256, 4 * lineH + 64));
    }
}

}  // namespace
