/*
 * Draws small scenes through the SDL renderer into a 200 x 100 surface in memory and checks what
 * comes out. A test fills a draw list, hands it to Present, then reads single pixels with At or
 * the extent of a colour with Bounds. Texture ids in a list come from the renderer that presents
 * it. Tests that count atlases or packed textures build their own SdlRenderer or SdlTextures over
 * the fixture's SDL renderer, so their counts start from nothing.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/RenderContext.h"
#include "platform/sdl/SdlDeleter.h"

namespace {

using platform::SdlPtr;
using platform::SdlRenderer;

// The renderer drawing into a software surface whose pixels the tests read.
class SdlRendererTest : public ::testing::Test {
  protected:
    static constexpr int kW = 200, kH = 100;
    // Declaration order matters: each of these three members is built from the one before, and
    // destruction runs backwards, so the surface outlives the SDL renderer drawing into it. RGBA32
    // puts the bytes in memory as red, green, blue, alpha on either endianness, which At relies
    // on.
    SdlPtr<SDL_Surface, SDL_FreeSurface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32)};
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl{SDL_CreateSoftwareRenderer(surface.get())};
    SdlRenderer renderer{sdl.get()};

    // Does no range check: x must be 0 to 199 and y 0 to 99. Rows are stepped by pitch because a
    // row may be padded beyond its 800 bytes of pixels.
    SDL_Color At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) +
                          static_cast<std::ptrdiff_t>(y) * surface->pitch;
        return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    // Bounds of the pixels that pass `lit`: {minX, minY, maxX, maxY}, or all -1 for none.
    template <typename Pred>
    std::array<int, 4> Bounds(Pred lit) const {
        // Starts inside out so the first lit pixel sets all four bounds: for (60, 40), min(200,
        // 60) and max(-1, 60) both give 60. If nothing is lit, b[2] is still -1, which the return
        // tests.
        std::array<int, 4> b{kW, kH, -1, -1};
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (lit(At(x, y))) {
                    b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x),
                         std::max(b[3], y)};
                }
            }
        }
        return b[2] < 0 ? std::array<int, 4>{-1, -1, -1, -1} : b;
    }
    static engine::DrawList Black() {
        engine::DrawList list;
        list.clearColor = {0, 0, 0, 1};
        return list;
    }
};

// Half-covered edge pixels of green on black come to about 127 and do not count, so bounds follow
// the solid part of a glyph. White fails too, through its red.
bool Greenish(SDL_Color c) {
    return c.g > 128 && c.r < 64;
}
// No pixel passes both this and Greenish, and an even mix of red and green passes neither, so a
// fill and its outline are measured apart.
bool Reddish(SDL_Color c) {
    return c.r > 128 && c.g < 64;
}

TEST_F(SdlRendererTest, TextSitsOnItsAnchorByAlignment) {
    struct Case {
        // The flags say whether ink must reach more than 5 pixels past the anchor on that side.
        // The slack absorbs the small gap or overhang a glyph has at its edge.
        engine::TextAlign align;
        bool leftOfAnchor, rightOfAnchor;
    };
    const engine::Vec2 anchor{100, 50};
    for (const Case& c :
         {Case{engine::TextAlign::Left, false, true}, Case{engine::TextAlign::Center, true, true},
          Case{engine::TextAlign::Right, true, false}}) {
        engine::DrawList list = Black();
        // The string reads the same from both ends and has no descenders, so the middle of its ink
        // can stand for the middle of the text.
        list.AddText(0, "808", anchor, 30, {0, 1, 0, 1}, c.align, true);
        renderer.Present(list);
        const auto b = Bounds(Greenish);
        // Without this check an empty frame would pass both side checks for Right: -1 is below 95
        // and not above 105.
        ASSERT_GE(b[0], 0) << static_cast<int>(c.align);
        EXPECT_EQ(b[0] < anchor.x - 5, c.leftOfAnchor) << static_cast<int>(c.align);
        EXPECT_EQ(b[2] > anchor.x + 5, c.rightOfAnchor) << static_cast<int>(c.align);
        if (c.align == engine::TextAlign::Center) {
            EXPECT_NEAR((b[0] + b[2]) * 0.5, anchor.x, 2.0);
        }
        // Numerals come out vertically centred on the anchor.
        EXPECT_NEAR((b[1] + b[3]) * 0.5, anchor.y, 3.0);
        // 30 * 0.73 is 21.9, so differences of 19 to 24 pass. The bounds are inclusive, so the
        // difference is one less than the number of rows.
        EXPECT_NEAR(b[3] - b[1], 30 * 0.73, 3.0) << "digit height follows the pixel size";
    }
}

TEST_F(SdlRendererTest, OutlineDrawsAroundTheFillOnlyWhenAsked) {
    for (const float outline : {0.0f, 3.0f}) {
        engine::DrawList list = Black();
        list.AddText(0, "8", {100, 50}, 40, {0, 1, 0, 1}, engine::TextAlign::Center, true,
                     {1, 0, 0, 1}, outline);
        renderer.Present(list);
        const auto fill = Bounds(Greenish);
        const auto ring = Bounds(Reddish);
        ASSERT_GE(fill[0], 0);
        if (outline == 0) {
            // -1 is what Bounds gives for no match, so a width of zero must leave no red pixel at
            // all.
            EXPECT_EQ(ring[0], -1);
        } else {
            ASSERT_GE(ring[0], 0);
            // The ring has to stick out past the fill on all four sides; an outline merely shifted
            // to one side, like a shadow, would fail two of these.
            EXPECT_LT(ring[0], fill[0]);
            EXPECT_GT(ring[2], fill[2]);
            EXPECT_LT(ring[1], fill[1]);
            EXPECT_GT(ring[3], fill[3]);
        }
    }
}

TEST_F(SdlRendererTest, TextSizesShareAtlasesByWholePixelAndFace) {
    struct Case {
        std::vector<std::pair<float, bool>> sizes;  // pixel size, bold
        std::size_t atlases;
    };
    // Sizes 12, 12.4 and 11.6 all round to 12 and share one atlas; 12 and 13 need two, and so do
    // bold and regular at the same size.
    for (const Case& c :
         {Case{{{12.0f, true}, {12.4f, true}, {11.6f, true}}, 1},
          Case{{{12.0f, true}, {13.0f, true}}, 2}, Case{{{20.0f, true}, {20.0f, false}}, 2}}) {
        SdlRenderer fresh(sdl.get());
        engine::DrawList list = Black();
        for (const auto& [size, bold] : c.sizes) {
            list.AddText(0, "Best 12", {100, 50}, size, {1, 1, 1, 1}, engine::TextAlign::Center,
                         bold);
        }
        // Presenting the same list again must find the atlases of the first frame: the count may
        // neither grow nor drop.
        for (int frame = 0; frame < 3; ++frame) {
            fresh.Present(list);
            EXPECT_EQ(fresh.atlasCount(), c.atlases) << "frame " << frame;
        }
    }
}

// A pane scaling its text passes through a size a frame: the atlases of sizes gone by are let
// go once their pages pass the bound, while the sizes still drawn keep theirs.
TEST_F(SdlRendererTest, AtlasesOfSizesPassedThroughGoPastTheirBound) {
    constexpr std::size_t kBound = std::size_t{4} << 20;  // the least the pages may keep
    // One page of this size is 1,048,576 bytes, so the limit checked at the end is 4 MiB plus 3
    // MiB, or 7,340,032 bytes.
    constexpr std::size_t kLargestPage = std::size_t{512} * 512 * 4;
    SdlRenderer fresh(sdl.get());
    std::size_t most = 0;
    for (int size = 20; size <= 100; ++size) {
        engine::DrawList list = Black();
        list.AddText(0, "1234", {100, 50}, static_cast<float>(size), {1, 1, 1, 1},
                     engine::TextAlign::Center, true);
        // This text keeps its size through all 81 frames, standing for a size still in use while
        // the other one changes.
        list.AddText(0, "Best", {100, 80}, 24.0f, {1, 1, 1, 1}, engine::TextAlign::Center, true);
        fresh.Present(list);
        most = std::max(most, fresh.glyphPageBytes());
        // Drawn again, the sizes of this frame find their atlases.
        const std::size_t atlases = fresh.atlasCount();
        // Uses the same digits at the same size as the first text, so it needs no new glyphs. The
        // count is compared with LE because the second Present may still let old atlases go.
        list.AddText(0, "4321", {100, 120}, static_cast<float>(size), {1, 1, 1, 1},
                     engine::TextAlign::Center, true);
        fresh.Present(list);
        EXPECT_LE(fresh.atlasCount(), atlases) << "size " << size;
    }
    // Three frames' worth of sizes may stay beyond the bound.
    EXPECT_LE(most, kBound + 3 * kLargestPage);
    // Keeping an atlas for each of the 81 sizes would end far above this.
    EXPECT_LT(fresh.atlasCount(), 40u);
}

// A large texture of runs waits packed until a frame asks for it; its pixels are then the
// image's, byte for byte. Without readable pixels (a GPU) nothing is packed.
TEST_F(SdlRendererTest, LargeTexturesWaitPackedUntilFirstAsked) {
    engine::Image panel(512, 400);
    // Each row is three runs of equal pixels (columns 0 to 2, 3 to 99 and 100 to 511), which suits
    // packing. Green changes with y so that a misplaced row shows, and the translucent columns
    // check that alpha and the colour beneath it survive.
    for (int y = 0; y < panel.height; ++y)
        for (int x = 0; x < panel.width; ++x)
            panel.SetPixel(x, y, {x < 100 ? 0.8f : 0.2f, y / 400.0f, 0.5f, x < 3 ? 0.5f : 1.0f});
    struct Case {
        bool readable;
        std::size_t packed;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        platform::SdlTextures textures(sdl.get(), c.readable);
        const engine::TextureId small = textures.Create(engine::Image(32, 32));
        const engine::TextureId id = textures.Create(panel);
        // Two textures exist by now, but only the 512 x 400 one may count as packed; the 32 x 32
        // one is too small.
        EXPECT_EQ(textures.packedCount(), c.packed) << c.readable;
        // The size must be known while the pixels are still packed, so this comes before the call
        // to Texture that unpacks them.
        EXPECT_EQ(textures.Size(id), engine::Vec2(512, 400));
        EXPECT_NE(textures.Texture(small), nullptr);
        ASSERT_NE(textures.Texture(id), nullptr);
        EXPECT_EQ(textures.packedCount(), 0u);
        EXPECT_EQ(textures.packedBytes(), 0u);
        const SDL_Surface* pixels = textures.Pixels(id);
        ASSERT_EQ(pixels != nullptr, c.readable);
        if (!pixels)
            continue;
        // Compared row by row because the surface may pad its rows, while the image holds row y at
        // exactly y * 2048 bytes.
        for (int y = 0; y < panel.height; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
            ASSERT_TRUE(
                std::equal(row, row + panel.width * 4,
                           panel.rgba.begin() + static_cast<std::ptrdiff_t>(y) * panel.width * 4))
                << "row " << y;
        }
    }
}

// Sprites a list names off the screen (a card about to slide in) are unpacked ahead, one a
// frame; the ones it does not name stay packed.
TEST_F(SdlRendererTest, SpritesInTheListOffTheScreenAreUnpackedOneAFrame) {
    engine::Image panel(512, 400);
    SdlRenderer fresh(sdl.get());
    std::vector<engine::TextureId> ids;
    for (int k = 0; k < 3; ++k)
        ids.push_back(fresh.CreateTexture(panel));
    ASSERT_EQ(fresh.sdlTextures().packedCount(), 3u);
    const engine::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Wholly left of the surface, at x from -900 to -800, so nothing is drawn and any unpacking
    // comes from the list naming the texture.
    const engine::Vec2 away[4] = {{-900, 10}, {-800, 10}, {-800, 90}, {-900, 90}};
    engine::DrawList list = Black();
    list.AddQuad(0, ids[0], away, uv, {1, 1, 1, 1});
    list.AddQuad(0, ids[2], away, uv, {1, 1, 1, 1});
    // Of three packed textures the list names two: the first frame leaves 2, the second 1, and the
    // third finds nothing more to unpack because ids[1] is not named.
    for (const std::size_t packed : {2u, 1u, 1u}) {
        fresh.Present(list);
        EXPECT_EQ(fresh.sdlTextures().packedCount(), packed);
    }
    EXPECT_NE(fresh.sdlTextures().Pixels(ids[1]), nullptr);  // unpacked once asked for
}

TEST_F(SdlRendererTest, QuadsDrawInListOrder) {
    engine::DrawList list = Black();
    const engine::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const engine::Vec2 big[4] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}};
    const engine::Vec2 small[4] = {{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    list.AddQuad(0, engine::kNoTexture, big, uv, {1, 0, 0, 1});
    list.AddQuad(0, engine::kNoTexture, small, uv, {0, 1, 0, 0.5f});
    renderer.Present(list);
    // The first point lies in the big quad alone and the second in both. Were the order reversed,
    // opaque red would cover the small quad and the second point would read 255 red.
    const SDL_Color under = At(20, 20);
    const SDL_Color over = At(50, 50);
    EXPECT_EQ((std::array{under.r, under.g, under.b}), (std::array<Uint8, 3>{255, 0, 0}));
    // Half green blended over red.
    EXPECT_NEAR(over.r, 127, 2);
    EXPECT_NEAR(over.g, 127, 2);
    EXPECT_EQ(At(150, 50).r, 0);
}

TEST_F(SdlRendererTest, TexturesKeepTheirSizes) {
    const engine::TextureId a = renderer.CreateTexture(engine::Image(3, 5));
    const engine::TextureId b = renderer.CreateTexture(engine::Image(64, 2));
    ASSERT_NE(a, engine::kNoTexture);
    ASSERT_NE(b, engine::kNoTexture);
    EXPECT_NE(a, b);
    EXPECT_EQ(renderer.TextureSize(a), engine::Vec2(3, 5));
    EXPECT_EQ(renderer.TextureSize(b), engine::Vec2(64, 2));
    // The null id has a size of zero, and an image without pixels yields that same id instead of a
    // texture.
    EXPECT_EQ(renderer.TextureSize(engine::kNoTexture), engine::Vec2());
    EXPECT_EQ(renderer.CreateTexture(engine::Image()), engine::kNoTexture);
}

// An opaque texture of one colour.
engine::Image Solid(int w, int h, engine::Color c) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.SetPixel(x, y, c);
        }
    }
    return image;
}

TEST_F(SdlRendererTest, WorldDrawsBlendTowardGrayByTheFactorAndTheUiKeepsItsColours) {
    const engine::TextureId red = renderer.CreateTexture(Solid(8, 8, {1, 0, 0, 1}));
    ASSERT_NE(red, engine::kNoTexture);
    const engine::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const engine::Vec2 world[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const engine::Vec2 plain[4] = {{50, 0}, {90, 0}, {90, 40}, {50, 40}};
    const engine::Vec2 ui[4] = {{100, 0}, {140, 0}, {140, 40}, {100, 40}};
    // Luminance of pure red and pure green, in bytes.
    constexpr float kRed = 0.2126f * 255, kGreen = 0.7152f * 255;
    for (const float gray : {0.0f, 0.5f, 1.0f}) {
        engine::DrawList list = Black();
        list.grayScale = gray;
        list.AddQuad(0, red, world, uv, engine::Color::White());
        // An untextured quad on a negative layer: graying must reach plain colours as well as
        // textures, and layers below 0. The next quad sits on the first UI layer, where it must
        // stop.
        list.AddQuad(-5, engine::kNoTexture, plain, uv, {0, 1, 0, 1});
        list.AddQuad(engine::kUiLayerBase, red, ui, uv, engine::Color::White());
        renderer.Present(list);
        const SDL_Color w = At(20, 20), p = At(70, 20), u = At(120, 20);
        // Each channel moves linearly from its colour to the luminance. At 0.5, red goes from 255
        // to about 154.6 while green and blue rise from 0 to about 27.1; at 1 all three are about
        // 54.
        EXPECT_NEAR(w.r, 255 + (kRed - 255) * gray, 2) << gray;
        EXPECT_NEAR(w.g, kRed * gray, 2) << gray;
        EXPECT_NEAR(w.b, kRed * gray, 2) << gray;
        EXPECT_NEAR(p.r, kGreen * gray, 2) << gray;
        EXPECT_NEAR(p.g, 255 + (kGreen - 255) * gray, 2) << gray;
        EXPECT_NEAR(p.b, kGreen * gray, 2) << gray;
        EXPECT_EQ((std::array{u.r, u.g, u.b}), (std::array<Uint8, 3>{255, 0, 0})) << gray;
    }
    // Back to colour the next frame the factor is gone.
    engine::DrawList list = Black();
    // The last list drawn had a factor of 1, so a factor carried over would leave green at about
    // 54 here instead of 0.
    list.AddQuad(0, red, world, uv, engine::Color::White());
    renderer.Present(list);
    EXPECT_EQ(At(20, 20).g, 0);
}

TEST_F(SdlRendererTest, GrayKeepsATexturesShapeAndWorldTextGoesGrayToo) {
    // A texture with a transparent half: gray covers only where the texture is.
    engine::Image half = Solid(8, 8, {0, 0, 1, 1});
    // Clears the right half of the texture, which lands on x from 40 to 79 of the 80-pixel quad.
    // The points sampled below, x = 15 and x = 65, keep well away from the seam.
    for (int y = 0; y < 8; ++y) {
        for (int x = 4; x < 8; ++x) {
            half.SetPixel(x, y, {0, 0, 0, 0});
        }
    }
    const engine::TextureId id = renderer.CreateTexture(half);
    const engine::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const engine::Vec2 quad[4] = {{0, 0}, {80, 0}, {80, 80}, {0, 80}};
    engine::DrawList list = Black();
    list.grayScale = 1;
    list.AddQuad(0, id, quad, uv, engine::Color::White());
    list.AddText(0, "8", {150, 50}, 40, {0, 1, 0, 1}, engine::TextAlign::Center, true);
    renderer.Present(list);
    const SDL_Color inside = At(15, 40), outside = At(65, 40);
    EXPECT_NEAR(inside.r, 0.0722f * 255, 2);
    EXPECT_NEAR(inside.b, 0.0722f * 255, 2);
    EXPECT_EQ((std::array{outside.r, outside.g, outside.b}), (std::array<Uint8, 3>{0, 0, 0}));
    EXPECT_EQ(Bounds(Greenish)[0], -1) << "no green left in the text";
    // Pure green text turns to about 182 in each channel, above the 150 asked for. A left bound of
    // at least 100 shows the light pixels belong to the text around x = 150, not to the quad, and
    // also fails if there are none.
    EXPECT_GE(Bounds([](SDL_Color c) { return c.g > 150 && c.r > 150; })[0], 100);
}

TEST(SdlRendererFonts, MissingFontNamesTheFileAndThePackage) {
    SdlPtr<SDL_Surface, SDL_FreeSurface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32));
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl(SDL_CreateSoftwareRenderer(surface.get()));
    const std::string missing = "/nonexistent/DejaVuSans-Bold.ttf";
    try {
        // The first font path is the usual one, so the error has to name the second. The
        // constructor itself must throw; reaching the next line fails the test.
        SdlRenderer r(sdl.get(), SdlRenderer::kRegularFont, missing);
        FAIL() << "a missing font must not be accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "font not found: " + missing + " (install fonts-dejavu-core)");
    }
}

}  // namespace
