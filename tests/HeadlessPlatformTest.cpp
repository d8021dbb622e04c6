/*
 * Exercises the platform that runs without a window: scripted input, a fixed clock, drawing that
 * can be saved as a PNG, and silent audio. A script queues all its events before the first poll,
 * and PollEvents then hands them out over as many frames as are needed to keep each change
 * visible. Pictures are checked by presenting a draw list, saving a screenshot and reading pixels
 * back from the file. Sounds end by the time that EndFrame steps add up to, so nothing here
 * depends on real time.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TestWav.h"
#include "engine/Renderer.h"
#include "platform/sdl/SdlDeleter.h"

namespace {

using platform::HeadlessPlatform;
using Surface = platform::SdlPtr<SDL_Surface, SDL_FreeSurface>;

// What one frame should report.
struct Frame {
    // held is a state that lasts over frames, while pressed and released mark the single frame of
    // the change. On the frame of a release held is already false. The defaults describe a frame
    // in which nothing happens, so the cases name only what differs.
    bool held = false, pressed = false, released = false;
    bool back = false, toBackground = false, toForeground = false, quit = false;
    engine::Vec2 pointer = {};
};

// script runs once, before any poll; frames lists what the polls after it must report, in order.
// Adding an idle or held frame at the end of the list also checks that a change is not reported
// twice.
struct ScriptCase {
    std::string name;
    std::function<void(HeadlessPlatform&)> script;
    std::vector<Frame> frames;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptedEventsTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedEventsTest, EachChangeIsReportedInExactlyOneFrame) {
    const ScriptCase& c = GetParam();
    HeadlessPlatform p(64, 64);
    c.script(p);
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        // A new object for each frame, so that a flag set by one poll cannot be mistaken for a
        // report of the next.
        engine::PlatformEvents ev;
        p.PollEvents(ev);
        const Frame& f = c.frames[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(ev.pointerHeld, f.held);
        EXPECT_EQ(ev.pointerPressed, f.pressed);
        EXPECT_EQ(ev.pointerReleased, f.released);
        EXPECT_EQ(ev.backKey, f.back);
        EXPECT_EQ(ev.toBackground, f.toBackground);
        EXPECT_EQ(ev.toForeground, f.toForeground);
        EXPECT_EQ(ev.quit, f.quit);
        EXPECT_EQ(ev.pointer, f.pointer);
    }
}

// A frame in the middle of a press: the pointer is down but nothing changed.
Frame Held(float x, float y) {
    return {.held = true, .pointer = {x, y}};
}
// The pointer keeps its last position after a release, so frames that follow a tap must be given
// that position and not the default.
Frame Idle(float x = 0, float y = 0) {
    return {.pointer = {x, y}};
}

// The names become part of the test names through the lambda at the end, so they must be unique
// and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    HeadlessPlatform, ScriptedEventsTest,
    ::testing::Values(
        ScriptCase{
            "PressHolds",
            [](HeadlessPlatform& p) { p.Press(10, 20); },
            {{.held = true, .pressed = true, .pointer = {10, 20}}, Held(10, 20), Held(10, 20)}},
        ScriptCase{"PressAndReleaseTakeTwoFrames",
                   [](HeadlessPlatform& p) {
                       // Both are queued before the first poll. If they shared a frame, held would
                       // never be seen true for this tap, so the release waits for the next one.
                       p.Press(5, 6);
                       p.Release();
                   },
                   {{.held = true, .pressed = true, .pointer = {5, 6}},
                    {.released = true, .pointer = {5, 6}},
                    Idle(5, 6)}},
        ScriptCase{"DragSeesPressWhereItWasThenMovesThenReleases",
                   [](HeadlessPlatform& p) {
                       // The press is reported at (1, 2), before the moves count. The two moves
                       // then merge into one frame, so (3, 4) is never seen, and the release waits
                       // for the frame after that.
                       p.Press(1, 2);
                       p.Move(3, 4);
                       p.Move(7, 8);
                       p.Release();
                   },
                   {{.held = true, .pressed = true, .pointer = {1, 2}},
                    Held(7, 8),
                    {.released = true, .pointer = {7, 8}},
                    Idle(7, 8)}},
        ScriptCase{"MovesBeforeAPressShareItsFrame",
                   [](HeadlessPlatform& p) {
                       // Nothing is lost by merging here: no button was down during the moves, and
                       // the pointer ends at the position of the press anyway.
                       p.Move(3, 3);
                       p.Move(4, 4);
                       p.Press(5, 5);
                   },
                   {{.held = true, .pressed = true, .pointer = {5, 5}}, Held(5, 5)}},
        ScriptCase{"ReleaseWithoutPressIsNothing",
                   [](HeadlessPlatform& p) { p.Release(); },
                   {Idle(), Idle()}},
        ScriptCase{"TwoTapsTakeFourFrames",
                   [](HeadlessPlatform& p) {
                       // Each press and each release needs a frame of its own, so the second press
                       // cannot join the frame of the first release.
                       p.Press(1, 1);
                       p.Release();
                       p.Press(2, 2);
                       p.Release();
                   },
                   {{.held = true, .pressed = true, .pointer = {1, 1}},
                    {.released = true, .pointer = {1, 1}},
                    {.held = true, .pressed = true, .pointer = {2, 2}},
                    {.released = true, .pointer = {2, 2}},
                    Idle(2, 2)}},
        ScriptCase{"EachBackKeyInItsOwnFrame",
                   [](HeadlessPlatform& p) {
                       // A frame has just one flag for the key, so two strokes in one frame would
                       // count as one.
                       p.Back();
                       p.Back();
                   },
                   {{.back = true}, {.back = true}, Idle()}},
        ScriptCase{"RepeatedBackgroundIsOneTransition",
                   [](HeadlessPlatform& p) {
                       // Only a change of state is reported: the second Background and the second
                       // Foreground find the platform already there and use up no frame.
                       p.Background();
                       p.Background();
                       p.Foreground();
                       p.Foreground();
                   },
                   {{.toBackground = true}, {.toForeground = true}, Idle()}},
        ScriptCase{"ForegroundWhileInForegroundIsNothing",
                   [](HeadlessPlatform& p) { p.Foreground(); },
                   {Idle()}},
        ScriptCase{"QuitGoesToBackgroundInTheSameFrame",
                   [](HeadlessPlatform& p) { p.Quit(); },
                   {{.toBackground = true, .quit = true}}},
        ScriptCase{"QuitWhileInBackgroundOnlyQuits",
                   [](HeadlessPlatform& p) {
                       // The change to the background and the quit fit into one frame. Since the
                       // platform is in the background by then, quitting adds no second change.
                       p.Background();
                       p.Quit();
                   },
                   {{.toBackground = true, .quit = true}}},
        ScriptCase{
            "QuitRightAfterForegroundWaitsAFrame",
            [](HeadlessPlatform& p) {
                // Quitting from the foreground brings its own change to the background. That
                // cannot share a frame with the change to the foreground before it, so the quit
                // moves on to a third frame.
                p.Background();
                p.Foreground();
                p.Quit();
            },
            {{.toBackground = true}, {.toForeground = true}, {.toBackground = true, .quit = true}}},
        ScriptCase{"PressAndBackShareAFrame",
                   [](HeadlessPlatform& p) {
                       // The back key and the pointer use separate flags and do not hide each
                       // other, so neither has to wait.
                       p.Press(9, 9);
                       p.Back();
                   },
                   {{.held = true, .pressed = true, .back = true, .pointer = {9, 9}}, Held(9, 9)}}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(HeadlessPlatform, ScreenSizeIsTheRequestedSize) {
    for (const auto& [w, h] : {std::pair{540, 960}, {720, 1280}, {300, 200}}) {
        HeadlessPlatform p(w, h);
        EXPECT_EQ(p.ScreenSize(), engine::Vec2(static_cast<float>(w), static_cast<float>(h)));
    }
    EXPECT_EQ(HeadlessPlatform().ScreenSize(), engine::Vec2(540, 960));
}

TEST(HeadlessPlatform, EndFrameReturnsTheFixedStep) {
    HeadlessPlatform p;
    EXPECT_DOUBLE_EQ(p.EndFrame(60), 1.0 / 60.0);
    p.SetStep(0.25);
    // The argument plays no part in the result: once the step is set, both 60 and 0 give 0.25.
    EXPECT_DOUBLE_EQ(p.EndFrame(60), 0.25);
    EXPECT_DOUBLE_EQ(p.EndFrame(0), 0.25);
}

TEST(HeadlessPlatform, OpenUrlIsRemembered) {
    HeadlessPlatform p;
    p.OpenURL("https://example.org/tessel");
    EXPECT_EQ(p.openedUrls(), (std::vector<std::string>{"https://example.org/tessel"}));
}

// The pixel at (x, y) of a PNG file, as RGBA bytes.
SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
    // Rows are stepped by pitch, the row length in bytes, which may be more than four times the
    // width. The indexing below needs four bytes per pixel in the order R, G, B, A, which LoadRgba
    // provides.
    const auto* row =
        static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
}

Surface LoadRgba(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()));
    // An empty pointer tells the caller that the file could not be read; the tests assert on it
    // before they touch any pixel.
    if (!loaded) {
        return nullptr;
    }
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

void AddRect(engine::DrawList& list, float x0, float y0, float x1, float y1, engine::Color c,
             engine::TextureId tex = engine::kNoTexture) {
    // Corners and texture coordinates go round the rectangle in the same order, so entry i of one
    // belongs to entry i of the other. Changing just one of them would turn or mirror the image.
    const engine::Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const engine::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(0, tex, corners, uv, c);
}

TEST(HeadlessPlatform, ScreenshotShowsTheQuadAndTheText) {
    HeadlessPlatform p(200, 300);
    engine::DrawList list;
    list.clearColor = {0, 0, 1, 1};
    AddRect(list, 20, 20, 80, 60, {1, 0, 0, 1});
    list.AddText(1, "88", {100, 200}, 40, {0, 1, 0, 1}, engine::TextAlign::Center, true);
    p.renderer().Present(list);
    const std::string path = ::testing::TempDir() + "headless_shot.png";
    ASSERT_TRUE(p.renderer().Screenshot(path));

    Surface shot = LoadRgba(path);
    ASSERT_TRUE(shot) << IMG_GetError();
    ASSERT_EQ(shot->w, 200);
    ASSERT_EQ(shot->h, 300);
    auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // A point inside the red rectangle, then one to the right of it, where only the clear colour
    // shows.
    EXPECT_TRUE(same(PixelOf(shot.get(), 50, 40), SDL_Color{255, 0, 0, 255}));
    EXPECT_TRUE(same(PixelOf(shot.get(), 150, 40), SDL_Color{0, 0, 255, 255}));
    int green = 0;
    // The window is 80 x 60 pixels around the text's anchor at (100, 200). Only pure green counts,
    // so blended edge pixels are left out, and the low bound of 100 out of 4800 keeps the check
    // independent of the exact shape of the digits.
    for (int y = 170; y < 230; ++y) {
        for (int x = 60; x < 140; ++x) {
            green += same(PixelOf(shot.get(), x, y), SDL_Color{0, 255, 0, 255}) ? 1 : 0;
        }
    }
    EXPECT_GT(green, 100) << "the numerals should fill part of their box";
}

TEST(HeadlessPlatform, ScreenshotBeforeAnyFrameFails) {
    HeadlessPlatform p(32, 32);
    EXPECT_FALSE(p.renderer().Screenshot(::testing::TempDir() + "never.png"));
}

TEST(HeadlessPlatform, TexturedQuadShowsTheImageTintedByTheVertexColour) {
    HeadlessPlatform p(100, 100);
    engine::Image img(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // All pixels are the same yellow, so stretching the 4 x 4 image over a larger
            // rectangle cannot change the colour that is read back.
            img.SetPixel(x, y, {1, 1, 0, 1});
        }
    }
    const engine::TextureId tex = p.textures().CreateTexture(img);
    ASSERT_NE(tex, engine::kNoTexture);
    EXPECT_EQ(p.textures().TextureSize(tex), engine::Vec2(4, 4));
    engine::DrawList list;
    list.clearColor = {0, 0, 0, 1};
    AddRect(list, 10, 10, 50, 50, {1, 1, 1, 1}, tex);
    AddRect(list, 60, 10, 90, 50, {1, 0, 1, 1}, tex);
    p.renderer().Present(list);
    const std::string path = ::testing::TempDir() + "headless_tex.png";
    ASSERT_TRUE(p.renderer().Screenshot(path));
    Surface shot = LoadRgba(path);
    ASSERT_TRUE(shot);
    const SDL_Color plain = PixelOf(shot.get(), 30, 30);
    // Texture and vertex colour are multiplied channel by channel: yellow (1, 1, 0) times magenta
    // (1, 0, 1) leaves (1, 0, 0), pure red. The white vertices of the first rectangle leave the
    // yellow as it is.
    const SDL_Color tinted = PixelOf(shot.get(), 75, 30);
    EXPECT_EQ((std::array{plain.r, plain.g, plain.b}), (std::array<Uint8, 3>{255, 255, 0}));
    EXPECT_EQ((std::array{tinted.r, tinted.g, tinted.b}), (std::array<Uint8, 3>{255, 0, 0}));
}

TEST(HeadlessPlatform, WorksWithoutAnyVideoSubsystem) {
    // A precondition: had something started the video subsystem earlier in the process, the check
    // after construction would say nothing about the platform.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    HeadlessPlatform p(16, 16);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(HeadlessPlatform, OneShotSoundEndsWithTheFixedClock) {
    // 0.04 s: over after the third frame of 1/60 s.
    const std::string path = ::testing::TempDir() + "headless_blip.wav";
    test_wav::WriteSilentWav(path, 1000, 40);
    HeadlessPlatform p;
    const engine::ClipId clip = p.audio().LoadClip(path, "blip");
    ASSERT_NE(clip, engine::kNoClip);
    const engine::VoiceId v = p.audio().Play(clip, 1, false);
    // Two frames are 0.033 s, still short of 0.04 s; the third brings the clock to 0.05 s, past
    // the end.
    const std::vector<bool> playingAfterFrame{true, true, false};
    for (bool want : playingAfterFrame) {
        // The state is read after EndFrame because that call moves the audio clock on by the fixed
        // step.
        p.EndFrame(60);
        EXPECT_EQ(p.audio().IsPlaying(v), want);
    }
    // The record holds the name given to LoadClip, not the path, and one Play leaves one entry.
    EXPECT_EQ(p.nullAudio().TakePlayed(), (std::vector<std::string>{"blip"}));
}

}  // namespace
