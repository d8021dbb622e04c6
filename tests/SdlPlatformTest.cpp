/*
 * Feeds synthetic SDL events to SdlPlatform and checks the PlatformEvents that a frame reports. A
 * test pushes events with the static helpers, then calls Frame, which runs PollEvents once; where
 * one burst holds opposite transitions, the later one has to wait for the next Frame. Fullscreen
 * and background state live in the platform between frames, so the order of pushes and polls is
 * part of what is tested. The last two tests build their own platform to see how a missing display
 * or audio device is handled.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::SdlPlatform;

// A real SDL window on SDL's dummy video driver (no display needed), fed synthetic events.
class SdlPlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both hints come before the constructor, which opens the window and the audio; set later,
        // they would not affect the drivers already chosen.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        platform = std::make_unique<SdlPlatform>(120, 200);
        engine::PlatformEvents ev;
        platform->PollEvents(ev);  // whatever the window sent on opening
    }
    // The platform shuts down while the dummy hints still hold, and the reset keeps them from
    // reaching tests that choose other drivers.
    void TearDown() override {
        platform.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    // Starts from a fresh PlatformEvents, so a flag found set in the result was set by this poll
    // and not left over from an earlier frame.
    engine::PlatformEvents Frame() {
        engine::PlatformEvents ev;
        platform->PollEvents(ev);
        return ev;
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative
    // value on error, so anything but 1 fails here. SDL copies the event, so the local may go.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }
    // The default device id 0 stands for an ordinary mouse; touch tests pass SDL_TOUCH_MOUSEID,
    // which marks mouse events that SDL makes out of touches.
    static void Button(Uint32 type, Uint8 button, Sint32 x, Sint32 y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        Push(e);
    }
    static void Finger(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        // Finger positions are fractions of the window: 0.5 of 120 by 200 is (60, 100), the point
        // the touch test gives its mouse events.
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.5f;
        Push(e);
    }
    static void Key(SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        Push(e);
    }
    static void Type(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        Push(e);
    }
    std::unique_ptr<SdlPlatform> platform;
};

TEST_F(SdlPlatformTest, ScreenSizeIsTheWindowsPixels) {
    EXPECT_EQ(platform->ScreenSize(), engine::Vec2(120, 200));
}

TEST_F(SdlPlatformTest, OneTouchIsOnePressAndOneRelease) {
    // For a touch, SDL can send a finger event and a mouse event made from it. Both are queued
    // here for press and release, and the pair must count once.
    Finger(SDL_FINGERDOWN);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 60, 100, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 100, SDL_TOUCH_MOUSEID);
    const engine::PlatformEvents down = Frame();
    EXPECT_TRUE(down.pointerPressed);
    EXPECT_TRUE(down.pointerHeld);
    EXPECT_FALSE(down.pointerReleased);
    EXPECT_EQ(down.pointer, engine::Vec2(60, 100));
    // The release was queued before the first poll, yet it shows up here: a press and its release
    // are split over two frames, so a quick tap is still seen as held for one.
    const engine::PlatformEvents up = Frame();
    EXPECT_FALSE(up.pointerPressed);
    EXPECT_TRUE(up.pointerReleased);
    EXPECT_FALSE(up.pointerHeld);
    const engine::PlatformEvents after = Frame();
    EXPECT_FALSE(after.pointerPressed || after.pointerReleased || after.pointerHeld);
}

TEST_F(SdlPlatformTest, OnlyTheLeftButtonIsTheFinger) {
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 5);
    const engine::PlatformEvents ev = Frame();
    EXPECT_FALSE(ev.pointerPressed);
    EXPECT_FALSE(ev.pointerHeld);
}

TEST_F(SdlPlatformTest, BackKeysButNotTheirRepeats) {
    struct Case {
        SDL_Scancode code;
        Uint8 repeat;
        bool back;
    };
    for (const Case& c :
         {Case{SDL_SCANCODE_ESCAPE, 0, true}, Case{SDL_SCANCODE_AC_BACK, 0, true},
          Case{SDL_SCANCODE_ESCAPE, 1, false}, Case{SDL_SCANCODE_SPACE, 0, false}}) {
        Key(c.code, c.repeat);
        // Polling once per case empties the queue, so a key cannot leak into the next case.
        EXPECT_EQ(Frame().backKey, c.back)
            << SDL_GetScancodeName(c.code) << " repeat " << int(c.repeat);
    }
}

// F11 and Alt+Enter switch fullscreen on and off again; a held key, or Enter alone, do not.
TEST_F(SdlPlatformTest, FullscreenFollowsF11AndAltEnter) {
    struct Case {
        SDL_Scancode code;
        Uint16 mod;
        Uint8 repeat;
        bool fullscreen;  // after the key
    };
    ASSERT_FALSE(platform->fullscreen());
    // The cases form one sequence on the same platform, so their order matters: F11 turns
    // fullscreen on, its repeat and a bare Enter leave it on, Alt+Enter turns it off, Alt with
    // keypad Enter turns it on, and F11 ends it.
    for (const Case& c :
         {Case{SDL_SCANCODE_F11, 0, 0, true}, Case{SDL_SCANCODE_F11, 0, 1, true},
          Case{SDL_SCANCODE_RETURN, 0, 0, true}, Case{SDL_SCANCODE_RETURN, KMOD_LALT, 0, false},
          Case{SDL_SCANCODE_KP_ENTER, KMOD_RALT, 0, true}, Case{SDL_SCANCODE_F11, 0, 0, false}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = c.code;
        e.key.keysym.mod = c.mod;
        e.key.repeat = c.repeat;
        Push(e);
        const engine::PlatformEvents ev = Frame();
        EXPECT_EQ(platform->fullscreen(), c.fullscreen)
            << SDL_GetScancodeName(c.code) << " mod " << c.mod << " repeat " << int(c.repeat);
        EXPECT_FALSE(ev.backKey);
    }
}

TEST_F(SdlPlatformTest, BackgroundAndForegroundAreReportedOncePerTransition) {
    // Minimizing, losing focus and the app event all say the same thing, and together they must
    // give one toBackground. The way back is tested likewise with three events.
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Type(SDL_APP_WILLENTERBACKGROUND);
    const engine::PlatformEvents away = Frame();
    EXPECT_TRUE(away.toBackground);
    EXPECT_FALSE(away.toForeground);
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Type(SDL_APP_DIDENTERFOREGROUND);
    const engine::PlatformEvents back = Frame();
    EXPECT_FALSE(back.toBackground);
    EXPECT_TRUE(back.toForeground);
    const engine::PlatformEvents calm = Frame();
    EXPECT_FALSE(calm.toBackground || calm.toForeground);
}

TEST_F(SdlPlatformTest, BackgroundThenForegroundInOneBurstTakeTwoFrames) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Reporting both in one frame would lose their order, so the poll stops at the first
    // transition and leaves the second for the next frame.
    const engine::PlatformEvents first = Frame();
    const engine::PlatformEvents second = Frame();
    EXPECT_TRUE(first.toBackground && !first.toForeground);
    EXPECT_TRUE(second.toForeground && !second.toBackground);
}

TEST_F(SdlPlatformTest, CloseGoesToTheBackgroundAndQuitsInOneFrame) {
    // Closing a window in the foreground has to deliver toBackground along with quit, because a
    // loop that ends on quit polls no further frame.
    Type(SDL_QUIT);
    const engine::PlatformEvents ev = Frame();
    EXPECT_TRUE(ev.toBackground);
    EXPECT_TRUE(ev.quit);
}

TEST_F(SdlPlatformTest, CloseWhileInTheBackgroundOnlyQuits) {
    Window(SDL_WINDOWEVENT_MINIMIZED);
    // Uses up the toBackground of the minimizing, so the frame after SDL_QUIT shows whether
    // closing reports it a second time.
    Frame();
    Type(SDL_QUIT);
    const engine::PlatformEvents ev = Frame();
    EXPECT_FALSE(ev.toBackground);
    EXPECT_TRUE(ev.quit);
}

TEST_F(SdlPlatformTest, EndFrameIsNeverMoreThanATenth) {
    for (int rate : {60, 1000}) {
        const double s = platform->EndFrame(rate);
        // The returned seconds cover at least one frame at the given rate: about 0.0167 at 60 and
        // 0.001 at 1000. The upper bound holds even if the machine stalls in between.
        EXPECT_GE(s, 1.0 / rate);
        EXPECT_LE(s, 0.1);
    }
}

TEST(SdlPlatformErrors, NoDisplayIsOneClearError) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-display");
    try {
        SdlPlatform p;
        FAIL() << "opening a window with no display must fail";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // rfind with position 0 can match only at the start, so a result of 0 means the text
        // begins with this prefix. SDL's own reason follows it and is left unchecked.
        EXPECT_EQ(what.rfind("no display available (SDL: ", 0), 0u) << what;
        EXPECT_NE(what.find("); run with --headless or set DISPLAY"), std::string::npos) << what;
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST(SdlPlatformErrors, NoAudioDeviceFallsBackToSilenceWithOneWarning) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-audio");
    ::testing::internal::CaptureStderr();
    {
        SdlPlatform p(50, 50);
        // Read once the constructor is done, so the text holds what opening printed. One newline
        // in it means one warning line.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(p.silent());
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.rfind("warning: no audio device", 0), 0u) << err;
        // Without a device audio() still returns a usable object, so callers need no check of
        // their own; here Play gives no voice.
        EXPECT_EQ(p.audio().Play(engine::kNoClip, 1, false), engine::kNoVoice);
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
