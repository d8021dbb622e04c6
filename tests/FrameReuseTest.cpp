// Frames drawn only when they change, the layer cache and the once-scaled sprite copies: each
// must leave exactly the pixels a plain draw of the same list leaves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/RenderContext.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

using engine::DrawList;
using engine::Vec2;
using platform::SdlPtr;
using platform::SdlRenderer;

const Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void Rect(DrawList& list, int layer, engine::TextureId tex, float x, float y, float w, float h,
          engine::Color c, const Vec2* uv = kUv) {
    const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    list.AddQuad(layer, tex, corners, uv, c);
}

// A software target like the headless game's, and its pixels.
struct Target {
    static constexpr int kW = 160, kH = 120;
    SdlPtr<SDL_Surface, SDL_FreeSurface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888)};
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl{SDL_CreateSoftwareRenderer(surface.get())};
    SdlRenderer renderer{sdl.get()};
    engine::TextureId sprite = engine::kNoTexture;

    Target() {
        // A soft-edged disc with a colour ramp: scaling and blending both show in its pixels.
        engine::Image img(24, 16);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const float dx = (x - 11.5f) / 12, dy = (y - 7.5f) / 8;
                const float a = std::max(0.0f, 1 - (dx * dx + dy * dy));
                Uint8* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
                p[0] = static_cast<Uint8>(x * 10);
                p[1] = static_cast<Uint8>(200 - y * 8);
                p[2] = 90;
                p[3] = static_cast<Uint8>(a * 255);
            }
        sprite = renderer.CreateTexture(img);
    }
    std::vector<Uint8> Pixels() const {
        const auto* p = static_cast<const Uint8*>(surface->pixels);
        return {p, p + static_cast<std::ptrdiff_t>(surface->pitch) * kH};
    }
};

// The same picture at three moments: the backdrop and board stay, what lies above them moves.
DrawList Frame(engine::TextureId sprite, float moved) {
    DrawList list;
    list.clearColor = {0.1f, 0.1f, 0.2f, 1};
    Rect(list, 0, engine::kNoTexture, 0, 0, 160, 120, {0.2f, 0.3f, 0.5f, 1});
    Rect(list, 1, sprite, 10.5f, 8.25f, 61.3f, 40.6f, {1, 1, 1, 1});  // scaled up
    Rect(list, 1, sprite, 90, 10, 24, 16, {1, 1, 1, 0.5f});           // own size, faded
    Rect(list, 2, sprite, 30 + moved, 60, 13.7f + moved, 9.2f, {1, 0.5f, 0.25f, 0.8f});
    Rect(list, 3, sprite, -20, -15, 33, 27, {1, 1, 1, 1});  // partly off the screen
    list.AddText(engine::kUiLayerBase, "42", {120, 90}, 18, {1, 1, 1, 1}, engine::TextAlign::Center,
                 true, {0, 0, 0, 1}, 1.5f);
    Rect(list, 4, sprite, 5000, 5000, 30, 30, {1, 1, 1, 1});  // parked far away
    list.SortByLayer();
    return list;
}

TEST(FrameReuse, AFrameLikeTheLastIsNeitherDrawnNorShownUntilTheScreenIsStale) {
    Target t;
    const DrawList a = Frame(t.sprite, 0);
    t.renderer.Present(a);
    EXPECT_TRUE(t.renderer.lastFrameShown());
    // Scribble on the output: only a real draw would paint over it.
    SDL_FillRect(t.surface.get(), nullptr, 0);
    t.renderer.Present(Frame(t.sprite, 0));
    EXPECT_FALSE(t.renderer.lastFrameShown());
    EXPECT_EQ(t.renderer.framesShown(), 1u);
    EXPECT_EQ(t.renderer.framesUnchanged(), 1u);
    EXPECT_EQ(static_cast<const Uint32*>(t.surface->pixels)[0], 0u);
    t.renderer.Invalidate();  // uncovered or resized: drawn again though unchanged
    t.renderer.Present(a);
    EXPECT_TRUE(t.renderer.lastFrameShown());
    EXPECT_NE(static_cast<const Uint32*>(t.surface->pixels)[0], 0u);
    t.renderer.Present(Frame(t.sprite, 3));
    EXPECT_EQ(t.renderer.framesShown(), 3u);
}

// Drawn whole over the layer cache, or only around the changes.
TEST(FrameReuse, CachedLayersPartsAndScaledCopiesGiveThePixelsOfAPlainDraw) {
    for (bool partial : {false, true}) {
        Target reused;
        reused.renderer.softwareFrame()->SetPartialRedraw(partial);
        // Several frames in a row, so the layer cache and the scaled copies come into use.
        for (float moved : {0.0f, 0.0f, 2.0f, 4.5f, 4.5f, 7.0f}) {
            DrawList list = Frame(reused.sprite, moved);
            reused.renderer.Present(list);
            Target fresh;
            fresh.renderer.Present(Frame(fresh.sprite, moved));
            EXPECT_TRUE(reused.Pixels() == fresh.Pixels()) << "moved " << moved;
        }
        if (partial)
            EXPECT_EQ(reused.renderer.softwareFrame()->framesPartial(), 3u)
                << "each move drew only around it";
        else
            EXPECT_GT(reused.renderer.softwareFrame()->cachedCommands(), 0u)
                << "the bottom layers were kept";
        EXPECT_GT(reused.renderer.softwareFrame()->scaledSprites(0)->copies(), 0u);
    }
}

// Many layers that stay under one that moves: frames drawn in regions lay no layers, so once
// those kept lag far behind, one whole frame lays them and the regions start from there.
TEST(FrameReuse, RegionsOverManySteadyLayersStartFromTheLayerCache) {
    auto frame = [](engine::TextureId sprite, float moved) {
        DrawList list;
        list.clearColor = {0.1f, 0.1f, 0.2f, 1};
        Rect(list, 0, engine::kNoTexture, 0, 0, 160, 120, {0.2f, 0.3f, 0.5f, 1});
        for (int k = 0; k < 60; ++k)
            Rect(list, 1 + k, sprite, static_cast<float>(k % 10) * 16,
                 static_cast<float>(k / 10) * 20, 15, 18, {1, 1, 1, 0.9f});
        Rect(list, 100, sprite, 20 + moved, 30, 24, 16, {1, 0.5f, 0.25f, 1});
        list.SortByLayer();
        return list;
    };
    Target reused;
    for (int i = 0; i < 8; ++i) {
        reused.renderer.Present(frame(reused.sprite, static_cast<float>(i) * 3));
        Target fresh;
        fresh.renderer.Present(frame(fresh.sprite, static_cast<float>(i) * 3));
        EXPECT_TRUE(reused.Pixels() == fresh.Pixels()) << "frame " << i;
    }
    EXPECT_EQ(reused.renderer.softwareFrame()->cachedCommands(), 61u)
        << "every layer under the moving one was kept";
    EXPECT_EQ(reused.renderer.softwareFrame()->framesPartial(), 6u)
        << "the frames after the one that laid them drawn in regions";
}

// The sprite's pixels, as the tests' targets load them.
SdlPtr<SDL_Surface, SDL_FreeSurface> SpriteSurface() {
    SdlPtr<SDL_Surface, SDL_FreeSurface> img(
        SDL_CreateRGBSurfaceWithFormat(0, 24, 16, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const float dx = (x - 11.5f) / 12, dy = (y - 7.5f) / 8;
            const float a = std::max(0.0f, 1 - (dx * dx + dy * dy));
            Uint8* p = static_cast<Uint8*>(img->pixels) + y * img->pitch + x * 4;
            p[0] = static_cast<Uint8>(x * 10);
            p[1] = static_cast<Uint8>(200 - y * 8);
            p[2] = 90;
            p[3] = static_cast<Uint8>(a * 255);
        }
    return img;
}

// What SDL's own draw of the same triangles leaves, with no copies kept in between.
std::vector<Uint8> SdlsOwnDraw(const DrawList& list) {
    Target t;
    const SDL_Color clear{static_cast<Uint8>(std::lround(list.clearColor.r * 255)),
                          static_cast<Uint8>(std::lround(list.clearColor.g * 255)),
                          static_cast<Uint8>(std::lround(list.clearColor.b * 255)), 255};
    SDL_SetRenderDrawColor(t.sdl.get(), clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(t.sdl.get());
    std::vector<SDL_Vertex> v;
    for (const engine::Vertex& e : list.vertices)
        v.push_back({{e.position.x, e.position.y},
                     {static_cast<Uint8>(std::lround(e.color.r * 255)),
                      static_cast<Uint8>(std::lround(e.color.g * 255)),
                      static_cast<Uint8>(std::lround(e.color.b * 255)),
                      static_cast<Uint8>(std::lround(e.color.a * 255))},
                     {e.uv.x, e.uv.y}});
    const auto img = SpriteSurface();
    SDL_Texture* tex = SDL_CreateTextureFromSurface(t.sdl.get(), img.get());
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    for (const engine::DrawCommand& cmd : list.commands) {
        std::vector<int> idx;
        for (std::uint32_t i = 0; i < cmd.count; ++i)
            idx.push_back(static_cast<int>(list.indices[cmd.first + i]));
        SDL_RenderGeometry(t.sdl.get(), cmd.texture == engine::kNoTexture ? nullptr : tex, v.data(),
                           static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
    }
    SDL_RenderPresent(t.sdl.get());
    SDL_DestroyTexture(tex);
    return t.Pixels();
}

TEST(FrameReuse, AScaledCopyBlendsLikeSdlsOwnScaledDraw) {
    Target ours;
    DrawList list;
    list.clearColor = {0.3f, 0.2f, 0.1f, 1};
    const Vec2 half[4] = {{0.25f, 0}, {0.75f, 0}, {0.75f, 1}, {0.25f, 1}};  // a region of it
    Rect(list, 0, ours.sprite, 3.7f, 2.2f, 77.9f, 51.4f, {1, 1, 1, 1});
    Rect(list, 0, ours.sprite, 70, 40, 41.2f, 70.4f, {0.9f, 0.4f, 1, 0.7f}, half);
    Rect(list, 0, ours.sprite, 140, 100, 40, 40, {1, 1, 1, 1});  // past the bottom-right edge
    ours.renderer.Present(list);
    EXPECT_TRUE(ours.Pixels() == SdlsOwnDraw(list));
}

// A full-screen opaque shade hides what lies under it, so that is left undrawn; a faded one
// does not.
TEST(FrameReuse, WhatAnOpaqueFullScreenFillCoversIsLeftOutAndNothingElse) {
    for (float shadeAlpha : {1.0f, 0.96f}) {
        Target ours;
        for (float moved : {0.0f, 3.0f, 3.0f, 6.0f}) {
            DrawList list;
            list.clearColor = {0.3f, 0.2f, 0.1f, 1};
            Rect(list, 0, ours.sprite, 3.7f + moved, 2.2f, 77.9f, 51.4f, {1, 1, 1, 1});
            Rect(list, 1, engine::kNoTexture, -0.4f, -0.7f, 161, 121,
                 {0.1f, 0.1f, 0.3f, shadeAlpha});
            Rect(list, 2, ours.sprite, 40 + moved, 30, 50.5f, 33.3f, {1, 0.8f, 0.6f, 0.9f});
            list.SortByLayer();
            ours.renderer.Present(list);
            EXPECT_TRUE(ours.Pixels() == SdlsOwnDraw(list)) << shadeAlpha << " " << moved;
        }
    }
}

// Plain rectangles (shades, panels, bars) are filled rather than drawn as triangles: the
// pixels must be those of SDL's own triangles, at whole and part-pixel edges alike.
TEST(FrameReuse, AFilledRectangleGivesThePixelsOfSdlsOwnDraw) {
    const float edges[][4] = {{0, 0, 160, 120},
                              {3.7f, 2.2f, 77.9f, 51.4f},
                              {10.5f, 8.5f, 20, 11},
                              {-20.3f, 100.49f, 60.01f, 40},
                              {150.6f, 5.5f, 9.9f, 0.6f},
                              {0.5f, 0.5f, 2, 2},
                              {7.99f, 9.01f, 30.02f, 2.5f},
                              {100.5f, 60.5f, 59.5f, 59.5f},
                              {40.2f, -3.3f, 1.5f, 30}};
    for (float alpha : {1.0f, 0.6f, 0.05f}) {
        Target ours;
        DrawList list;
        list.clearColor = {0.3f, 0.2f, 0.1f, 1};
        Rect(list, 0, ours.sprite, 5, 5, 100, 80, {1, 1, 1, 1});  // something to blend over
        int layer = 1;
        for (const auto& e : edges) {
            Rect(list, layer, engine::kNoTexture, e[0], e[1], e[2], e[3],
                 {0.9f, 0.1f * static_cast<float>(layer), 0.2f, alpha});
            ++layer;
        }
        list.SortByLayer();
        ours.renderer.Present(list);
        EXPECT_TRUE(ours.Pixels() == SdlsOwnDraw(list)) << "alpha " << alpha;
    }
}

// Glyphs copied from their pages leave the pixels of the same glyphs drawn as triangles, with
// outlines at part-pixel offsets, tints, fades and text running off the screen.
TEST(FrameReuse, CopiedGlyphsGiveThePixelsOfGlyphTriangles) {
    auto draw = [](Target& t) {
        DrawList list;
        list.clearColor = {0.2f, 0.3f, 0.4f, 1};
        Rect(list, 0, t.sprite, 5, 5, 100, 80, {1, 1, 1, 1});
        list.AddText(1, "Score 42", {60.5f, 20.3f}, 13, {1, 1, 1, 1}, engine::TextAlign::Center,
                     false);
        list.AddText(1, "+120", {80.2f, 60.7f}, 31.6f, {1, 0.8f, 0.2f, 0.85f},
                     engine::TextAlign::Center, true, {0.1f, 0, 0.2f, 1}, 2.3f);
        list.AddText(1, "Best", {-4.4f, 100}, 22, {0.3f, 1, 0.6f, 1}, engine::TextAlign::Left, true,
                     {0, 0, 0, 0.7f}, 1.5f);
        list.AddText(1, "Wy!", {158, 110.5f}, 18, {1, 1, 1, 0.4f}, engine::TextAlign::Right, true);
        list.SortByLayer();
        t.renderer.Present(list);
    };
    Target copies, triangles;
    triangles.renderer.softwareFrame()->SetGlyphCopies(false);
    draw(copies);
    draw(triangles);
    EXPECT_TRUE(copies.Pixels() == triangles.Pixels());
}

// A backdrop of colour bands, as the loading and main scenes lay under everything.
void Bands(DrawList& list, int layer, float x, float y, float w, float h, float alpha = 1) {
    const engine::Color shades[4] = {{0.05f, 0.06f, 0.2f, 1},
                                     {0.2f, 0.1f, 0.35f, 1},
                                     {0.1f, 0.3f, 0.4f, 1},
                                     {0.9f, 0.5f, 0.2f, 1}};
    std::vector<engine::Vertex> v;
    std::vector<std::uint32_t> idx;
    for (int row = 0; row < 4; ++row) {
        const float yy = y + h * static_cast<float>(row) / 3;
        engine::Color left = shades[row];
        left.a = alpha;
        engine::Color right = left;
        right.g += 0.1f * static_cast<float>(row);  // a sideways shift too
        v.push_back({{x, yy}, left, {}});
        v.push_back({{x + w, yy}, right, {}});
    }
    for (std::uint32_t band = 0; band < 3; ++band) {
        const std::uint32_t a = band * 2;
        for (std::uint32_t k : {a, a + 1, a + 3, a, a + 3, a + 2})
            idx.push_back(k);
    }
    list.AddMesh(layer, engine::kNoTexture, v.data(), v.size(), idx.data(), idx.size());
}

// An opaque colour mesh drawn again and again (a new clear colour each frame draws it whole)
// is copied from a texture after the first frames; each frame must match SDL's own draw.
TEST(FrameReuse, AKeptColourMeshGivesThePixelsOfSdlsOwnDraw) {
    for (float alpha : {1.0f, 0.45f}) {
        Target ours;
        for (int frame = 0; frame < 5; ++frame) {
            DrawList list;
            list.clearColor = {0.1f * static_cast<float>(frame), 0.2f, 0.1f, 1};
            Rect(list, 0, ours.sprite, 20, 15, 90, 70, {1, 1, 1, 1});  // under a see-through sheen
            Bands(list, 0, 7.3f, -4.6f, 141.2f, 118.9f, alpha);
            Rect(list, 1, ours.sprite, 40 + static_cast<float>(frame), 30, 50.5f, 33.3f,
                 {1, 0.8f, 0.6f, 0.9f});
            list.SortByLayer();
            ours.renderer.Present(list);
            EXPECT_TRUE(ours.Pixels() == SdlsOwnDraw(list))
                << "alpha " << alpha << " frame " << frame;
        }
        EXPECT_EQ(ours.renderer.softwareFrame()->meshCopies(), 1u) << "the bands were kept drawn";
    }
}

// A large mesh about to show is made ahead: the frame that first shows it only copies it, and
// the copy leaves the pixels SDL's own draw leaves.
TEST(FrameReuse, AColourMeshMadeAheadIsCopiedInItsFirstFrameWithSdlsOwnPixels) {
    for (float alpha : {1.0f, 0.45f}) {
        Target ours;
        platform::SdlSoftwareFrame& frame = *ours.renderer.softwareFrame();
        DrawList before;
        Rect(before, 0, ours.sprite, 20, 15, 90, 70, {1, 1, 1, 1});
        before.SortByLayer();
        ours.renderer.Present(before);

        DrawList list;
        list.clearColor = {0.1f, 0.2f, 0.1f, 1};
        Rect(list, 0, ours.sprite, 20, 15, 90, 70, {1, 1, 1, 1});
        Bands(list, 0, 7.3f, -4.6f, 141.2f, 118.9f, alpha);
        list.SortByLayer();
        EXPECT_TRUE(frame.Prepare(list)) << "the bands were made";
        EXPECT_FALSE(frame.Prepare(list)) << "nothing more to make";
        const std::uint64_t kept = frame.meshesKept(), copied = frame.meshCopiesDrawn();
        ours.renderer.Present(list);
        EXPECT_EQ(frame.meshesKept(), kept) << "alpha " << alpha;
        EXPECT_EQ(frame.meshCopiesDrawn(), copied + 1) << "alpha " << alpha;
        EXPECT_TRUE(ours.Pixels() == SdlsOwnDraw(list)) << "alpha " << alpha;
    }
}

// While an opaque full-screen shade (a card) hides the screen, its cheap frames make what the
// screen below needs: the layer cache's textures, a copy of the mesh that stays, the scaled
// copy of a panel sliding in. The frame the shade goes makes none of them, and every frame
// leaves SDL's own pixels.
TEST(FrameReuse, WhatLiesUnderACoverIsMadeAheadAndTheFrameItGoesOnlyCopies) {
    Target ours;
    const platform::SdlSoftwareFrame& frame = *ours.renderer.softwareFrame();
    // Before the cover: a sprite at another size (the page of copies is made by a real draw).
    DrawList before;
    Rect(before, 0, ours.sprite, 20, 15, 40, 30, {1, 1, 1, 1});
    before.SortByLayer();
    ours.renderer.Present(before);
    auto scene = [&](float slide, bool covered, int tick) {
        DrawList list;
        list.clearColor = {0.1f, 0.2f, 0.1f, 1};
        Bands(list, 0, 7.3f, -4.6f, 141.2f, 118.9f);
        Rect(list, 1, ours.sprite, 30 + slide, 40, 50.5f, 33.3f, {1, 1, 1, 1});  // scaled up
        if (covered) {
            Rect(list, 5, engine::kNoTexture, 0, 0, 160, 120, {0.03f, 0.03f, 0.1f, 1});
            // A bar that shrinks, so each frame changes a little of the screen.
            Rect(list, 6, engine::kNoTexture, 20, 100, 100 - 6.0f * static_cast<float>(tick), 4,
                 {0.9f, 0.7f, 0.2f, 1});
        }
        list.SortByLayer();
        return list;
    };
    const float slides[] = {12, 8, 4, 0, 0, 0, 0, 0, 0, 0};
    int tick = 0;
    for (float slide : slides) {
        const DrawList list = scene(slide, true, tick++);
        ours.renderer.Present(list);
        EXPECT_TRUE(ours.Pixels() == SdlsOwnDraw(list)) << "covered frame " << tick;
    }
    auto scaledSoFar = [&] {
        std::uint64_t n = 0;
        for (std::size_t k = 0; k < 4; ++k)
            n += frame.scaledSprites(k)->scaled();
        return n;
    };
    EXPECT_EQ(frame.layerTexturesMade(), 2u) << "both layer textures were made under the cover";
    EXPECT_EQ(frame.meshCopies(), 1u) << "the bands were copied under the cover";
    const std::uint64_t layers = frame.layerTexturesMade(), meshes = frame.meshesKept(),
                        scaled = scaledSoFar(), copied = frame.meshCopiesDrawn();
    EXPECT_EQ(scaled, 2u) << "the panel's copy was made under the cover";

    const DrawList uncovered = scene(0, false, 0);
    ours.renderer.Present(uncovered);
    EXPECT_TRUE(ours.Pixels() == SdlsOwnDraw(uncovered));
    EXPECT_EQ(frame.layerTexturesMade(), layers);
    EXPECT_EQ(frame.meshesKept(), meshes);
    EXPECT_EQ(scaledSoFar(), scaled);
    EXPECT_EQ(frame.meshCopiesDrawn(), copied + 1) << "the bands came from their copy";
}

// Tinted and faded copies have pages of their own; one too large for its page is blended by
// our own loop from the plain page instead of being left to SDL's triangles.
TEST(FrameReuse, AFadedCopyTooLargeForItsPageBlendsFromThePlainOneWithSdlsOwnPixels) {
    Target ours;
    platform::SdlSoftwareFrame& frame = *ours.renderer.softwareFrame();
    frame.SetTarget(ours.surface.get());
    DrawList list;
    list.clearColor = {0.3f, 0.2f, 0.1f, 1};
    Rect(list, 0, ours.sprite, -230.5f, -95.2f, 620.3f, 300.7f, {1, 1, 1, 0.6f});
    Rect(list, 1, ours.sprite, 20, 15, 50.5f, 33.3f, {0.8f, 0.9f, 1, 0.7f});  // fits its page
    list.SortByLayer();
    ours.renderer.Present(list);
    EXPECT_TRUE(ours.Pixels() == SdlsOwnDraw(list));
    EXPECT_EQ(frame.scaledSprites(0)->scaled(), 1u) << "the large one on the plain page";
    EXPECT_EQ(frame.scaledSprites(3)->scaled(), 1u) << "the small one on its own";
    EXPECT_GE(frame.blendedCopies(), 2u) << "both blended by our own loop";
}

}  // namespace
