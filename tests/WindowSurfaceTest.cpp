// A window without an accelerated renderer draws with the software frame straight onto its
// own surface, shows only what a frame changed, and keeps doing so when the surface is
// remade at a new size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/RenderContext.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

using platform::RendererMode;
using platform::SdlPlatform;

// Runs a real SdlPlatform window on SDL's dummy video driver and reads back the pixels of its
// window surface. Each test builds a draw list of a blue backdrop and a red square, polls the
// platform's events, presents the list through the renderer, then compares the software frame's
// target and single pixels with the surface SDL reports. The fixture's tests run once per renderer
// mode, while the last test makes its own window under one more hint. The hints are set before the
// platform is constructed and reset only after it is destroyed.
const engine::Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void Rect(engine::DrawList& list, int layer, float x, float y, float w, float h, engine::Color c) {
    const engine::Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    list.AddQuad(layer, engine::kNoTexture, corners, kUv, c);
}

// A backdrop over the whole window and a small square on it.
engine::DrawList Scene(float w, float h, float squareX, float squareY) {
    engine::DrawList list;
    list.clearColor = {0, 0, 0, 1};
    Rect(list, 0, 0, 0, w, h, {0, 0, 1, 1});
    // Layer 1 puts the square above the backdrop's layer 0. It spans 10 pixels each way, so with
    // its corner at (20, 30) the pixel (25, 35) is red and (5, 5) stays blue.
    Rect(list, 1, squareX, squareY, 10, 10, {1, 0, 0, 1});
    list.SortByLayer();
    return list;
}

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    Uint32 p = 0;
    SDL_LockSurface(s);
    // The pitch is a row's length in bytes, padding included, so the row is found through a byte
    // pointer and only then indexed as pixels. This needs a surface of 4 bytes a pixel.
    p = static_cast<const Uint32*>(
        static_cast<const void*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch))[x];
    SDL_UnlockSurface(s);
    return p;
}

bool Is(SDL_Surface* s, int x, int y, Uint8 r, Uint8 g, Uint8 b) {
    Uint8 pr = 0, pg = 0, pb = 0;
    // Decoding through the surface's own format keeps the check independent of its channel order.
    SDL_GetRGB(PixelAt(s, x, y), s->format, &pr, &pg, &pb);
    return pr == r && pg == g && pb == b;
}

class WindowSurfaceTest : public ::testing::TestWithParam<RendererMode> {
  protected:
    void SetUp() override {
        // The dummy display has no accelerated renderer: every mode ends on the surface.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        window = std::make_unique<SdlPlatform>(120, 200, false, GetParam());
    }
    void TearDown() override {
        window.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    platform::SdlRenderer& renderer() {
        return static_cast<platform::SdlRenderer&>(window->renderer());
    }
    void Frame(const engine::DrawList& list) {
        engine::PlatformEvents ev;
        window->PollEvents(ev);
        renderer().Present(list);
    }
    std::unique_ptr<SdlPlatform> window;
};

TEST_P(WindowSurfaceTest, TheSoftwareFrameDrawsOnTheWindowsSurfaceAndShowsOnlyItsChanges) {
    EXPECT_TRUE(window->rendererChoice().software) << window->rendererChoice().reason;
    ASSERT_NE(renderer().softwareFrame(), nullptr);
    Frame(Scene(120, 200, 20, 30));
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(renderer().softwareFrame()->target(), surface) << "copies blend into the surface";
    EXPECT_TRUE(Is(surface, 5, 5, 0, 0, 255));
    EXPECT_TRUE(Is(surface, 25, 35, 255, 0, 0));

    Frame(Scene(120, 200, 60, 100));
    EXPECT_TRUE(Is(surface, 25, 35, 0, 0, 255)) << "the square's old place is the backdrop again";
    EXPECT_TRUE(Is(surface, 65, 105, 255, 0, 0));
    // Two 10 x 10 places change, the old and the new one, so about 200 pixels are expected. The
    // limit is 6000, and a whole redraw would give 24000.
    int area = 0;
    for (const SDL_Rect& r : renderer().softwareFrame()->changedRects())
        area += r.w * r.h;
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 120 * 200 / 4) << "only around the square went to the window";
}

TEST_P(WindowSurfaceTest, AResizedWindowDrawsOnItsNewSurface) {
    Frame(Scene(120, 200, 20, 30));
    SDL_SetWindowSize(window->sdlWindow(), 150, 90);
    Frame(Scene(150, 90, 130, 70));
    // Fetched only after the resize, because SDL invalidates a window's earlier surface when its
    // size changes.
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 150);
    ASSERT_EQ(surface->h, 90);
    EXPECT_EQ(renderer().softwareFrame()->target(), surface);
    EXPECT_TRUE(renderer().lastFrameShown());
    // This pixel was red in the first frame, so blue shows that nothing of the old picture is
    // left.
    EXPECT_TRUE(Is(surface, 25, 35, 0, 0, 255)) << "drawn whole at the new size";
    EXPECT_TRUE(Is(surface, 135, 75, 255, 0, 0));
    // The last column of the new width, beyond the old 120.
    EXPECT_TRUE(Is(surface, 149, 0, 0, 0, 255));
}

// SDL hands back its software renderer for an accelerated one when told to use it: that is
// no accelerated renderer, and the window draws on its surface as without one.
TEST(WindowSurface, SdlsOwnSoftwareRendererCountsAsNoAcceleratedOne) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    {
        // The inner scope destroys the window before the hints are reset below.
        SdlPlatform window(120, 200, false, RendererMode::Auto);
        EXPECT_TRUE(window.rendererChoice().software) << window.rendererChoice().reason;
        auto& renderer = static_cast<platform::SdlRenderer&>(window.renderer());
        engine::PlatformEvents ev;
        window.PollEvents(ev);
        renderer.Present(Scene(120, 200, 20, 30));
        ASSERT_NE(renderer.softwareFrame(), nullptr);
        EXPECT_EQ(renderer.softwareFrame()->target(), SDL_GetWindowSurface(window.sdlWindow()));
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, WindowSurfaceTest,
                         ::testing::Values(RendererMode::Auto, RendererMode::Gpu,
                                           RendererMode::Software));

}  // namespace
