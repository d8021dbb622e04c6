// A turned sprite drawn the fast way must leave the pixels SDL's own triangles leave.
#include "platform/sdl/SdlTurnedSprite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/sdl/SdlDeleter.h"

namespace {

using platform::SdlPtr;
using platform::SdlTurnedSprite;

// A software target like the headless game's, a sprite with hard and soft texels, and a busy
// background for the blend to show on.
struct Target {
    static constexpr int kW = 480, kH = 400;
    static constexpr int kTexW = 64, kTexH = 48;
    // Members are built in this order and destroyed in reverse: the renderer draws into the
    // surface, so the surface has to exist first and go last.
    SdlPtr<SDL_Surface, SDL_FreeSurface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl{SDL_CreateSoftwareRenderer(surface.get())};
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is what the byte
    // writes below rely on. The reference draw uses the texture made from these pixels; the turned
    // sprite reads the surface itself.
    SdlPtr<SDL_Surface, SDL_FreeSurface> pixels{
        SDL_CreateRGBSurfaceWithFormat(0, kTexW, kTexH, 32, SDL_PIXELFORMAT_RGBA32)};
    // Declared after the renderer so that it is freed before it; destroying an SDL renderer also
    // frees the textures it owns.
    SdlPtr<SDL_Texture, SDL_DestroyTexture> texture;

    // soft: the sprite's edge fades; otherwise every texel is opaque or clear.
    explicit Target(bool soft = true) {
        for (int y = 0; y < kTexH; ++y) {
            for (int x = 0; x < kTexW; ++x) {
                Uint8* p = static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4;
                p[0] = static_cast<Uint8>(x * 4);
                p[1] = static_cast<Uint8>(255 - y * 5);
                // The product reaches 441 and wraps in the cast, which gives neighbouring texels
                // very different blues, so a texel picked one off shows up.
                p[2] = static_cast<Uint8>((x ^ y) * 7);
                // Opaque middle, a soft ring, clear corners: every blend case shows.
                const float dx = (x - 31.5f) / 32, dy = (y - 23.5f) / 24;
                // Squared distance from the centre, scaled so that 1 is the ellipse touching the
                // sprite's sides. A corner texel comes to about 1.93.
                const float r = dx * dx + dy * dy;
                // Falls from 1 at r = 0.4 to 0 at r = 1; r = 0.7 gives 0.5, an alpha of 127.
                // Beyond 1 it is negative, but the next line picks 0 there and never casts it.
                const float fade = soft ? (1 - r) / 0.6f : 1;
                p[3] = static_cast<Uint8>(r < 0.4f ? 255 : r < 1 ? fade * 255 : 0);
            }
        }
        texture.reset(SDL_CreateTexture(sdl.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        kTexW, kTexH));
        SDL_UpdateTexture(texture.get(), nullptr, pixels->pixels, pixels->pitch);
        // Textured geometry takes its blend mode from the texture, not from the renderer's draw
        // blend mode.
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_NONE);
    }

    // Writes straight into the surface, behind the renderer's back. The flush comes first because
    // SDL may still hold queued draws, which would otherwise land on top of the new background.
    void Background() {
        SDL_RenderFlush(sdl.get());
        for (int y = 0; y < kH; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  y * surface->pitch);
            for (int x = 0; x < kW; ++x) {
                // Pixel (10, 20) gets r = 50, g = 40, b = 200, stored as 0xFF3228C8.
                const Uint32 r = (x * 3 + y) & 0xFF, g = (y * 2) & 0xFF, b = (x * y) & 0xFF;
                row[x] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        }
    }

    // Flushes so that queued draws are in the surface, then copies row by row, since the surface's
    // pitch may be wider than the row. The result is packed, with pixel (x, y) at y * kW + x.
    std::vector<Uint32> Read() {
        SDL_RenderFlush(sdl.get());
        std::vector<Uint32> out(static_cast<std::size_t>(kW) * kH);
        for (int y = 0; y < kH; ++y) {
            std::memcpy(&out[static_cast<std::size_t>(y) * kW],
                        static_cast<Uint8*>(surface->pixels) + y * surface->pitch, kW * 4);
        }
        return out;
    }

    // The reference drawing: two triangles sharing the diagonal from corner 0 to corner 2. The
    // call may only queue them; Read() makes them land.
    void Geometry(const SDL_Vertex v[4]) {
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl.get(), texture.get(), v, 4, idx, 6);
    }
};

struct Case {
    const char* name;
    float angle;  // degrees
    float w, h;
    // The centre in target pixels; it may lie near or beyond an edge.
    float cx, cy;
    SDL_Color color;
    // Only the table-driven test acts on this; it then sets one fixed clip rectangle for both
    // drawings.
    bool clip;
    // Last and defaulted, so that only the hard-edged rows need to spell it out.
    bool soft = true;
};

// The corners of a w x h sprite turned by `angle` about its centre (y down).
void Corners(const Case& c, SDL_Vertex v[4]) {
    const float a = c.angle * 3.14159265f / 180, ca = std::cos(a), sa = std::sin(a);
    // Before turning, the corners run top left, top right, bottom right, bottom left. Geometry()'s
    // indices and the texture coordinates below depend on this order.
    const float hx[4] = {-c.w / 2, c.w / 2, c.w / 2, -c.w / 2};
    const float hy[4] = {-c.h / 2, -c.h / 2, c.h / 2, c.h / 2};
    const float u[4] = {0, 1, 1, 0}, t[4] = {0, 0, 1, 1};
    for (int k = 0; k < 4; ++k) {
        // With y down, a positive angle turns clockwise on screen. For turned_90, corner 0 at
        // (-75, -45) moves to about (45, -75) from the centre, the upper right.
        v[k].position = {c.cx + hx[k] * ca - hy[k] * sa, c.cy + hx[k] * sa + hy[k] * ca};
        v[k].color = c.color;
        v[k].tex_coord = {u[k], t[k]};
    }
}

// The largest difference over the four bytes, alpha included: 0xFF102030 against 0xFF102533 gives
// 5, from 0x20 and 0x25.
int ChannelDiff(Uint32 a, Uint32 b) {
    int most = 0;
    for (int s = 0; s < 32; s += 8) {
        most = std::max(
            most, std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)));
    }
    return most;
}

struct Agreement {
    long covered = 0;  // pixels SDL's triangles changed
    // Pixels where at least one channel differs between the two drawings.
    long differ = 0;
    // The largest difference found in a single channel.
    int most = 0;
    double meanAbs = 0;  // per channel over the whole target
};

// The three images must be the same size, as want's length drives the loop. Only `covered` looks
// at `before`, so a caller that doesn't need it may pass any image of that size.
Agreement Compare(const std::vector<Uint32>& before, const std::vector<Uint32>& want,
                  const std::vector<Uint32>& got) {
    Agreement a;
    double sum = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Clear texels, and blends that happen to give the background's own colour, are not
        // counted.
        a.covered += want[i] != before[i];
        const int d = ChannelDiff(want[i], got[i]);
        a.differ += d != 0;
        a.most = std::max(a.most, d);
        for (int s = 0; s < 32; s += 8) {
            sum += std::abs(static_cast<int>((want[i] >> s) & 0xFF) -
                            static_cast<int>((got[i] >> s) & 0xFF));
        }
    }
    a.meanAbs = sum / (static_cast<double>(want.size()) * 4);
    return a;
}

const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kTinted{255, 140, 60, 255};
const SDL_Color kFaint{255, 255, 255, 89};  // 0.35 alpha, as the sunburst
const SDL_Color kTintedFaint{120, 200, 255, 160};

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores.
const Case kCases[] = {
    {"barely_turned", 0.4f, 100, 80, 200.3f, 150.7f, kWhite, false},
    {"small_17", 17, 20, 20, 50.5f, 60.25f, kTinted, false},
    {"turned_17", 17, 180, 120, 240, 200, kFaint, false},
    {"turned_45", 45, 300, 300, 240, 200, kWhite, false},
    {"turned_90", 90, 150, 90, 140.6f, 120.2f, kTintedFaint, false},
    {"turned_133", 133, 260, 140, 250.4f, 190.9f, kFaint, false},
    {"off_screen", 33, 200, 200, 20, 380, kTinted, false},
    {"off_right", 133, 240, 160, 470, 30, kWhite, false},
    {"clipped", 61, 280, 200, 240, 200, kFaint, true},
    {"clipped_tinted", 17, 120, 300, 200, 220, kTintedFaint, true},
    {"upscaled_small_tex", 71, 37, 290, 240, 210, kTinted, false},
    {"hard_edged_45", 45, 300, 300, 240, 200, kWhite, false, false},
    {"hard_edged_clipped", 133, 260, 140, 250.4f, 190.9f, kWhite, true, false},
};

class TurnedSpriteCases : public ::testing::TestWithParam<Case> {};

// Draws the same quad twice over the same background, first with SDL's triangles and then with the
// turned sprite, and compares the two results.
TEST_P(TurnedSpriteCases, LeavesThePixelsOfSdlsTriangles) {
    const Case& c = GetParam();
    Target t(c.soft);
    const SDL_Rect clip{70, 90, 260, 180};
    // The clip stays set on the renderer, so it applies to both drawings. A null rectangle turns
    // clipping off.
    SDL_RenderSetClipRect(t.sdl.get(), c.clip ? &clip : nullptr);
    SDL_Vertex v[4];
    Corners(c, v);

    t.Background();
    const std::vector<Uint32> before = t.Read();
    t.Geometry(v);
    const std::vector<Uint32> want = t.Read();

    // The background is painted afresh, or the second sprite would blend over the first.
    t.Background();
    SdlTurnedSprite turned(t.sdl.get());
    // A refusal ends the test here, since there would be no second drawing to compare.
    ASSERT_TRUE(turned.Draw(v, *t.pixels));
    const std::vector<Uint32> got = t.Read();

    const Agreement a = Compare(before, want, got);
    std::printf("%-20s covered %6ld differ %5ld (%.3f%%) most %d mean %.5f\n", c.name, a.covered,
                a.differ, 100.0 * a.differ / std::max(1L, a.covered), a.most, a.meanAbs);
    // Without this, a case where neither way draws anything would pass as perfect agreement.
    EXPECT_GT(a.covered, 100) << "the case must draw something";
    // Same pixels covered, same texels picked, same rounding of tint and blend: not one differs.
    EXPECT_EQ(a.differ, 0);
    EXPECT_EQ(a.most, 0);
    if (c.clip) {
        for (int y = 0; y < Target::kH; ++y) {
            for (int x = 0; x < Target::kW; ++x) {
                // The right and bottom edges are exclusive: x from 70 to 329 and y from 90 to 269
                // are inside.
                const bool inClip =
                    x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                const std::size_t i = static_cast<std::size_t>(y) * Target::kW + x;
                if (!inClip) {
                    // Stops at the first stray pixel instead of reporting thousands.
                    ASSERT_EQ(got[i], before[i]) << "drawn outside the clip at " << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnedSpriteCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Many quads at odd angles, sizes and places, each against SDL's own triangles: every
// corner-rounding, texel-stepping and top-left-rule case the table misses turns up somewhere.
TEST(SdlTurnedSprite, AgreesWithSdlsTrianglesPixelForPixelAtAnyAngle) {
    Target t;
    // One object draws all the quads, so whatever it keeps between draws is also tried with
    // changing sizes and tints.
    SdlTurnedSprite turned(t.sdl.get());
    // A fixed seed makes the quads repeat from run to run with the same C library, so a failing
    // quad number can be found again.
    std::srand(7);
    auto uniform = [](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
    };
    const SDL_Color colors[] = {kTinted, kFaint, kTintedFaint};
    for (int n = 0; n < 60; ++n) {
        // Braced initialisers are evaluated left to right, which fixes the field each random
        // number goes to. Centres reach 50 pixels past each edge, so many quads are cut off.
        const Case c{"random",          uniform(0, 360),   uniform(3, 420), uniform(3, 420),
                     uniform(-50, 530), uniform(-50, 450), colors[n % 3],   false};
        SDL_Vertex v[4];
        Corners(c, v);
        t.Background();
        t.Geometry(v);
        const std::vector<Uint32> want = t.Read();
        t.Background();
        if (!turned.Draw(v, *t.pixels)) {
            ADD_FAILURE() << "refused quad " << n;
            continue;
        }
        const std::vector<Uint32> got = t.Read();
        // `want` stands in for the background because `covered` is not used here.
        const Agreement a = Compare(want, want, got);
        EXPECT_EQ(a.differ, 0) << "quad " << n << " at " << c.angle << " degrees, " << c.w << "x"
                               << c.h << " at " << c.cx << "," << c.cy;
    }
}

TEST(SdlTurnedSprite, RefusesWhatItCannotDrawAndLeavesTheTargetAlone) {
    Target t;
    SdlTurnedSprite turned(t.sdl.get());
    SDL_Vertex good[4];
    Corners({"base", 30, 120, 80, 200, 200, kFaint, false}, good);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Bad {
        const char* why;
        // Spoils one property of the good quad. Lambdas without captures convert to this pointer
        // type, so the NaN has to be passed in.
        void (*spoil)(SDL_Vertex v[4], float nan);
    };
    const Bad bad[] = {
        {"not a parallelogram", [](SDL_Vertex v[4], float) { v[2].position.x += 9; }},
        {"uvs not a parallelogram", [](SDL_Vertex v[4], float) { v[2].tex_coord.x = 0.5f; }},
        {"uv outside the texture", [](SDL_Vertex v[4], float) { v[1].tex_coord.x = 1.5f; }},
        {"colours differ", [](SDL_Vertex v[4], float) { v[3].color.g = 3; }},
        {"NaN corner", [](SDL_Vertex v[4], float n) { v[0].position.y = n; }},
        {"NaN uv", [](SDL_Vertex v[4], float n) { v[0].tex_coord.x = n; }},
        {"huge",
         [](SDL_Vertex v[4], float) {
             // Scaling every x alike keeps the shape a parallelogram, up to rounding, so its size
             // is what gets it refused.
             for (int k = 0; k < 4; ++k) {
                 v[k].position.x *= 1e6f;
             }
         }},
        {"upright: SDL copies it as a rectangle",
         [](SDL_Vertex v[4], float) {
             const float x[4] = {150.3f, 250.3f, 250.3f, 150.3f}, y[4] = {20, 20, 90.5f, 90.5f};
             for (int k = 0; k < 4; ++k) {
                 v[k].position = {x[k], y[k]};
             }
         }},
        {"upright, turned a quarter",
         [](SDL_Vertex v[4], float) {
             // Corner 0 is now the top right: the picture is turned but the edges still follow the
             // axes.
             const float x[4] = {250.3f, 250.3f, 150.3f, 150.3f}, y[4] = {20, 90.5f, 90.5f, 20};
             for (int k = 0; k < 4; ++k) {
                 v[k].position = {x[k], y[k]};
             }
         }},
        {"flat",
         [](SDL_Vertex v[4], float) {
             for (int k = 0; k < 4; ++k) {
                 v[k].position.y = 50;
             }
         }},
    };
    t.Background();
    const std::vector<Uint32> before = t.Read();
    for (const Bad& b : bad) {
        SDL_Vertex v[4];
        // Each case starts from the good quad again, so faults do not add up.
        std::copy(good, good + 4, v);
        b.spoil(v, nan);
        EXPECT_FALSE(turned.Draw(v, *t.pixels)) << b.why;
        EXPECT_EQ(t.Read(), before) << b.why;
    }
    // Pixels in a layout it does not read.
    SdlPtr<SDL_Surface, SDL_FreeSurface> rgb{
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24)};
    // The corners are the good ones, so only the pixel format can cause this refusal.
    EXPECT_FALSE(turned.Draw(good, *rgb));
    EXPECT_EQ(t.Read(), before);
    // The unspoiled quad draws, which shows that each refusal came from its own change and that
    // refusing leaves the object usable.
    EXPECT_TRUE(turned.Draw(good, *t.pixels));
    EXPECT_NE(t.Read(), before);
}

TEST(SdlTurnedSprite, KeepsItsScratchAcrossDrawsOfTheSameSizeOrSmaller) {
    Target t;
    SdlTurnedSprite turned(t.sdl.get());
    SDL_Vertex v[4];
    Corners({"a", 40, 200, 150, 240, 200, kFaint, false}, v);
    ASSERT_TRUE(turned.Draw(v, *t.pixels));
    EXPECT_EQ(turned.scratchesMade(), 1u);
    // One degree changes the bounding box by about a pixel, from roughly 250 by 244.
    Corners({"b", 41, 200, 150, 240, 200, kFaint, false}, v);  // the sunburst turning on
    ASSERT_TRUE(turned.Draw(v, *t.pixels));
    Corners({"c", 10, 90, 60, 100, 100, kFaint, false}, v);
    ASSERT_TRUE(turned.Draw(v, *t.pixels));
    EXPECT_EQ(turned.scratchesMade(), 1u);
    Corners({"d", 10, 90, 60, 100, 100, kWhite, false}, v);  // another tint
    ASSERT_TRUE(turned.Draw(v, *t.pixels));
    EXPECT_EQ(turned.scratchesMade(), 1u);
    // A larger box grows the scratch once.
    Corners({"e", 45, 300, 300, 240, 200, kFaint, false}, v);
    ASSERT_TRUE(turned.Draw(v, *t.pixels));
    ASSERT_TRUE(turned.Draw(v, *t.pixels));
    EXPECT_EQ(turned.scratchesMade(), 2u);
}

TEST(SdlTurnedSprite, AQuadWhollyOffTheScreenOrClipDrawsNothing) {
    Target t;
    SdlTurnedSprite turned(t.sdl.get());
    t.Background();
    const std::vector<Uint32> before = t.Read();
    SDL_Vertex v[4];
    Corners({"far", 30, 60, 60, 900, 900, kWhite, false}, v);
    // True although no pixel changes: having nothing to draw is not a refusal.
    EXPECT_TRUE(turned.Draw(v, *t.pixels));
    const SDL_Rect clip{0, 0, 50, 50};
    SDL_RenderSetClipRect(t.sdl.get(), &clip);
    // This quad lies on the target, so only the clip keeps it from showing.
    Corners({"outside clip", 30, 60, 60, 300, 300, kWhite, false}, v);
    EXPECT_TRUE(turned.Draw(v, *t.pixels));
    EXPECT_EQ(t.Read(), before);
}

}  // namespace
