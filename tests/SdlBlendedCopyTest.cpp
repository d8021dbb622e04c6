// A sprite or glyph copy blended the fast way must leave the pixels SDL_RenderCopy leaves.
#include "platform/sdl/SdlBlendedCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/SdlDeleter.h"

namespace {

using platform::DrawBlendedCopy;
using platform::SdlPtr;

// A software target like the headless game's, with a busy background of mixed alpha, and a
// sprite with opaque, soft and clear texels in the layout given.
struct Target {
    static constexpr int kW = 160, kH = 120;
    static constexpr int kTexW = 41, kTexH = 37;  // odd, so rows end on a lone pixel
    // Declaration order matters: members are destroyed in reverse, so the texture goes before its
    // renderer, and the renderer before the surface it draws into.
    SdlPtr<SDL_Surface, SDL_FreeSurface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl{SDL_CreateSoftwareRenderer(surface.get())};
    SdlPtr<SDL_Surface, SDL_FreeSurface> pixels;
    SdlPtr<SDL_Texture, SDL_DestroyTexture> texture;

    // Fills a surface with the sprite and uploads the same bytes to a texture. SDL_RenderCopy
    // reads the texture and DrawBlendedCopy reads the surface, so both routes start from identical
    // texels.
    explicit Target(Uint32 format) {
        pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, kTexW, kTexH, 32, format));
        for (int y = 0; y < kTexH; ++y) {
            for (int x = 0; x < kTexW; ++x) {
                const float dx = (x - 20.0f) / 20, dy = (y - 18.0f) / 18;
                const float r = dx * dx + dy * dy;
                // Alpha falls with the squared distance r from texel (20, 18): full below 0.3,
                // fading up to 1, then clear. Texel (3, 18) has dx = -0.85 and r = 0.7225, which
                // gives 0.2775 / 0.7 * 255, cut to 101. The corner (0, 0) has r = 2 and gets 0.
                const int a = r < 0.3f ? 255 : r < 1 ? static_cast<int>((1 - r) / 0.7f * 255) : 0;
                const Uint32 texel = SDL_MapRGBA(
                    pixels->format, static_cast<Uint8>(x * 6), static_cast<Uint8>(y * 7),
                    static_cast<Uint8>((x ^ y) * 9), static_cast<Uint8>(a));
                // Rows are found through the pitch, which may be larger than the width times four
                // bytes.
                std::memcpy(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4, &texel,
                            4);
            }
        }
        texture.reset(SDL_CreateTexture(sdl.get(), format, SDL_TEXTUREACCESS_STATIC, kTexW, kTexH));
        SDL_UpdateTexture(texture.get(), nullptr, pixels->pixels, pixels->pitch);
        // Set explicitly because the comparison is with SDL's alpha blending; with
        // SDL_BLENDMODE_NONE a copy would overwrite the target instead.
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    }

    // Writes the same pattern on each call, so the SDL copy and the fast copy start from equal
    // pixels. It writes straight into the surface, past the renderer.
    void Background() {
        // SDL may hold draw commands in a queue. Without the flush, an earlier copy could land on
        // top of the fresh background.
        SDL_RenderFlush(sdl.get());
        for (int y = 0; y < kH; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  y * surface->pitch);
            for (int x = 0; x < kW; ++x) {
                // The factors spread the four channels differently, and the masks wrap them into a
                // byte. Pixel (10, 20) gets alpha 110, red 50, green 40 and blue 200, stored as
                // 0x6E3228C8.
                const Uint32 a = (x * 5 + y * 3) & 0xFF, r = (x * 3 + y) & 0xFF, g = (y * 2) & 0xFF,
                             b = (x * y) & 0xFF;
                row[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
    }

    // Returns the pixels row after row without pitch padding, so two results compare by plain
    // index. The flush brings queued SDL drawing into the surface first.
    std::vector<Uint32> Read() {
        SDL_RenderFlush(sdl.get());
        std::vector<Uint32> out(static_cast<std::size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y) {
            std::memcpy(&out[static_cast<std::size_t>(y) * kW],
                        static_cast<Uint8*>(surface->pixels) + y * surface->pitch, kW * 4);
        }
        return out;
    }
};

// One copy to try: color holds the colour and alpha modulation, from and to are the source and
// target rectangles, and clipRect counts only when clip is set.
struct Case {
    const char* name;
    SDL_Color color;
    SDL_Rect from, to;
    bool clip = false;
    SDL_Rect clipRect{};
    bool shows = true;  // SDL's copy changes some pixel
};

constexpr SDL_Rect kWhole{0, 0, Target::kTexW, Target::kTexH};

// The rectangles keep their size from source to target, since scaled copies are refused. The list
// covers modulation at its extremes, lone pixels and copies cut by an edge or a clip. For
// instance, off_left_top at (-13, -7) leaves 28 by 30 of the 41 by 37 texels on the target.
const Case kCases[] = {
    {"plain", {255, 255, 255, 255}, kWhole, {30, 20, 41, 37}},
    {"plain_clipped_off_left",
     {255, 255, 255, 255},
     kWhole,
     {-9, 20, 41, 37},
     true,
     {0, 25, 30, 60}},
    {"tinted", {255, 140, 60, 255}, kWhole, {30, 20, 41, 37}},
    {"faded_035", {255, 255, 255, 89}, kWhole, {31, 21, 41, 37}},
    {"tinted_faded", {120, 200, 255, 160}, kWhole, {60, 50, 41, 37}},
    {"alpha_0", {255, 255, 255, 0}, kWhole, {10, 10, 41, 37}, false, {}, false},
    {"alpha_1", {90, 30, 200, 1}, kWhole, {10, 10, 41, 37}},
    {"black_opaque", {0, 0, 0, 255}, kWhole, {10, 10, 41, 37}},
    {"one_channel_254", {255, 254, 255, 255}, kWhole, {11, 12, 41, 37}},
    {"part_of_sprite_odd", {200, 100, 50, 200}, {3, 5, 17, 9}, {71, 33, 17, 9}},
    {"one_pixel", {200, 100, 50, 128}, {20, 18, 1, 1}, {5, 6, 1, 1}},
    {"one_soft_pixel", {40, 250, 90, 77}, {3, 18, 1, 1}, {6, 5, 1, 1}},
    {"off_left_top", {255, 140, 60, 200}, kWhole, {-13, -7, 41, 37}},
    {"off_right_bottom", {255, 140, 60, 200}, kWhole, {140, 100, 41, 37}},
    {"wholly_off", {255, 140, 60, 200}, kWhole, {170, 10, 41, 37}, false, {}, false},
    {"clipped", {120, 200, 255, 160}, kWhole, {30, 20, 41, 37}, true, {37, 25, 19, 23}},
    {"clip_past_the_edge",
     {120, 200, 255, 160},
     kWhole,
     {130, 90, 41, 37},
     true,
     {120, 100, 80, 80}},
    {"clipped_away",
     {120, 200, 255, 160},
     kWhole,
     {30, 20, 41, 37},
     true,
     {100, 80, 10, 10},
     false},
};

class BlendedCopyCases : public ::testing::TestWithParam<std::tuple<Case, Uint32>> {};

// Draws the case with SDL, restores the background, draws it again with DrawBlendedCopy and
// compares the two results pixel by pixel.
TEST_P(BlendedCopyCases, LeavesThePixelsOfSdlsCopy) {
    const auto& [c, format] = GetParam();
    Target t(format);
    t.Background();
    // This clip acts on the SDL copy. DrawBlendedCopy works on the bare surface and knows no
    // renderer state, so it receives the same rectangle as an argument.
    SDL_RenderSetClipRect(t.sdl.get(), c.clip ? &c.clipRect : nullptr);
    SDL_SetTextureColorMod(t.texture.get(), c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(t.texture.get(), c.color.a);
    SDL_RenderCopy(t.sdl.get(), t.texture.get(), &c.from, &c.to);
    const std::vector<Uint32> want = t.Read();

    t.Background();
    // Serves twice: a refused copy must leave exactly these pixels, and a drawn one is measured
    // against them to count what SDL changed.
    const std::vector<Uint32> before = t.Read();
    // A plain copy from an ARGB8888 source is SDL's to blend.
    const bool plain = c.color.r == 255 && c.color.g == 255 && c.color.b == 255 && c.color.a == 255;
    const bool taken = !(plain && format == SDL_PIXELFORMAT_ARGB8888);
    ASSERT_EQ(DrawBlendedCopy(*t.surface, c.clip ? &c.clipRect : nullptr, *t.pixels, c.from, c.to,
                              c.color),
              taken);
    if (!taken) {
        // Returning false promises that nothing was drawn, so the caller can still copy through
        // SDL without blending twice.
        EXPECT_EQ(t.Read(), before);
        return;
    }
    const std::vector<Uint32> got = t.Read();

    long differ = 0, changed = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        differ += want[i] != got[i];
        changed += want[i] != before[i];
    }
    EXPECT_EQ(differ, 0) << "of " << changed << " pixels SDL changed";
    // Guards against an empty comparison: if neither route drew anything, differ would be 0 as
    // well. Cases such as alpha_0 and clipped_away state that no change is expected.
    EXPECT_EQ(changed > 0, c.shows);
}

// Builds names such as tinted_rgba. GoogleTest needs them unique and made of letters, digits and
// underscores, so a new case name must keep to that, and a third format would need its own suffix.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, Uint32>>& info) {
    const Uint32 format = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) +
           (format == SDL_PIXELFORMAT_ARGB8888 ? "_argb" : "_rgba");
}

// Combine pairs the 18 cases with both source formats, giving 36 tests.
INSTANTIATE_TEST_SUITE_P(Copies, BlendedCopyCases,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(SDL_PIXELFORMAT_RGBA32,
                                                              SDL_PIXELFORMAT_ARGB8888)),
                         CaseName);

// Every texel alpha over pixels of every alpha and many shades, through both layouts, plain
// and tinted: the rounding is SDL's at each step, not only on a sprite's few values.
TEST(BlendedCopy, RoundsAsSdlForEveryAlpha) {
    // A side of 256 gives each byte value its own column and its own row: the column sets the
    // texel's alpha, the row its red.
    constexpr int kW = 256, kH = 256;
    // The headless surface, and a window's own surface, whose top byte is unused.
    for (const Uint32 layout : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
        for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
            for (const SDL_Color color :
                 {SDL_Color{255, 255, 255, 255}, SDL_Color{255, 255, 255, 89},
                  SDL_Color{17, 200, 254, 255}, SDL_Color{90, 160, 230, 201}}) {
                const bool plain =
                    color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
                if (plain && format == SDL_PIXELFORMAT_ARGB8888) {
                    continue;  // SDL's to blend
                }
                SdlPtr<SDL_Surface, SDL_FreeSurface> surface(
                    SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, layout));
                SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl(
                    SDL_CreateSoftwareRenderer(surface.get()));
                SdlPtr<SDL_Surface, SDL_FreeSurface> pixels(
                    SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format));
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) {
                        // Texel (128, 10) has alpha 128, red 10, blue 245 and green 138, as 128 *
                        // 7 + 10 = 906 wraps to 138 in a byte.
                        const Uint32 texel = SDL_MapRGBA(
                            pixels->format, static_cast<Uint8>(y), static_cast<Uint8>(x * 7 + y),
                            static_cast<Uint8>(255 - y), static_cast<Uint8>(x));
                        std::memcpy(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4,
                                    &texel, 4);
                    }
                }
                SdlPtr<SDL_Texture, SDL_DestroyTexture> texture(
                    SDL_CreateTexture(sdl.get(), format, SDL_TEXTUREACCESS_STATIC, kW, kH));
                SDL_UpdateTexture(texture.get(), nullptr, pixels->pixels, pixels->pitch);
                SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
                auto background = [&] {
                    SDL_RenderFlush(sdl.get());
                    for (int y = 0; y < kH; ++y) {
                        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                              y * surface->pitch);
                        for (int x = 0; x < kW; ++x) {
                            // Within one column, alpha runs through all 256 values as y grows, so
                            // each texel alpha meets each background alpha.
                            const Uint32 a = (x * 3 + y) & 0xFF, r = (255 - x + y * 5) & 0xFF,
                                         g = (x * y) & 0xFF, b = (y * 11 + x) & 0xFF;
                            row[x] = a << 24 | r << 16 | g << 8 | b;
                        }
                    }
                };
                auto read = [&] {
                    SDL_RenderFlush(sdl.get());
                    const auto* p = static_cast<const Uint8*>(surface->pixels);
                    // Copies whole rows, pitch included; both reads come from the same surface, so
                    // their layouts agree.
                    std::vector<Uint8> out(p, p + static_cast<std::ptrdiff_t>(surface->pitch) * kH);
                    if (layout == SDL_PIXELFORMAT_RGB888) {
                        // On a little-endian machine the unused top byte of an RGB888 pixel is its
                        // fourth byte. The two routes may leave different values there, so it is
                        // cleared before comparing.
                        for (std::size_t i = 3; i < out.size(); i += 4) {
                            out[i] = 0;  // not a colour
                        }
                    }
                    return out;
                };
                background();
                SDL_SetTextureColorMod(texture.get(), color.r, color.g, color.b);
                SDL_SetTextureAlphaMod(texture.get(), color.a);
                SDL_RenderCopy(sdl.get(), texture.get(), nullptr, nullptr);
                const std::vector<Uint8> want = read();
                background();
                // Names the full rectangles that the two null pointers stand for in the
                // SDL_RenderCopy call above.
                ASSERT_TRUE(DrawBlendedCopy(*surface, nullptr, *pixels, {0, 0, kW, kH},
                                            {0, 0, kW, kH}, color));
                EXPECT_TRUE(read() == want)
                    << (layout == SDL_PIXELFORMAT_RGB888 ? "onto rgb888, " : "onto argb, ")
                    << (format == SDL_PIXELFORMAT_ARGB8888 ? "argb" : "rgba") << " colour "
                    << int{color.r} << "," << int{color.g} << "," << int{color.b} << ","
                    << int{color.a};
            }
        }
}

// A plain copy from an ARGB8888 source, a scaled copy, a source rect past the sprite or
// another target layout are left to SDL: nothing drawn, the caller copies the SDL way.
TEST(BlendedCopy, LeavesToSdlWhatItDoesNotMatch) {
    Target t(SDL_PIXELFORMAT_RGBA32);
    t.Background();
    const std::vector<Uint32> before = t.Read();
    // Not plain, so the refusals that use this tint come from the geometry or the target layout,
    // not from the rule on plain ARGB8888 copies.
    const SDL_Color tint{255, 140, 60, 200};
    Target argb(SDL_PIXELFORMAT_ARGB8888);
    EXPECT_FALSE(DrawBlendedCopy(*t.surface, nullptr, *argb.pixels, kWhole, {5, 5, 41, 37},
                                 {255, 255, 255, 255}));
    // The target is one pixel narrower than the source, 40 against 41, which already makes it a
    // scaled copy.
    EXPECT_FALSE(DrawBlendedCopy(*t.surface, nullptr, *t.pixels, kWhole, {5, 5, 40, 37}, tint));
    // Starting at column 1 with a width of 41 ends at 42, one past the sprite. The next call tries
    // the same on the left with a negative start.
    EXPECT_FALSE(
        DrawBlendedCopy(*t.surface, nullptr, *t.pixels, {1, 0, 41, 37}, {5, 5, 41, 37}, tint));
    EXPECT_FALSE(
        DrawBlendedCopy(*t.surface, nullptr, *t.pixels, {-1, 0, 10, 10}, {5, 5, 10, 10}, tint));
    // Large enough for the copy, which ends at (46, 42), so its RGBA32 layout is what gets it
    // refused.
    SdlPtr<SDL_Surface, SDL_FreeSurface> other(
        SDL_CreateRGBSurfaceWithFormat(0, 50, 50, 32, SDL_PIXELFORMAT_RGBA32));
    EXPECT_FALSE(DrawBlendedCopy(*other, nullptr, *t.pixels, kWhole, {5, 5, 41, 37}, tint));
    EXPECT_EQ(t.Read(), before);
}

}  // namespace
