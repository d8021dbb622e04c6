// The window's fullscreen choice: --fullscreen starts in it, F11 switches it, and the last
// switch is kept for the next start. A real window on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameDriver.h"
#include "app/CommandLine.h"
#include "app/Session.h"
#include "game/flow/MainState.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/store/SqliteStore.h"

namespace {

class FullscreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    void TearDown() override {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    // A start with a window, `frames` frames long, F11 pressed before the first when asked.
    bool Start(bool option, bool pressF11, int frames = 3) {
        app::Options o;
        o.storePath = store.path;
        o.width = 180;
        o.height = 320;
        o.fullscreen = option;
        o.frames = frames;
        tessel::MainState::ResetToStart();
        app::Session session(o);
        const bool atStart = session.window()->fullscreen();
        if (pressF11) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&e);
        }
        session.RunLoop();
        EXPECT_EQ(session.window()->fullscreen(), atStart != pressF11);
        return atStart;
    }
    int Kept() { return platform::SqliteStore(store.path).GetInt("fullscreen", -1); }

    testing_support::TempStore store;
};

TEST_F(FullscreenTest, TheOptionStartsInItWithoutChangingTheKeptChoice) {
    EXPECT_FALSE(Start(false, false));
    EXPECT_TRUE(Start(true, false));
    EXPECT_EQ(Kept(), -1);
    EXPECT_FALSE(Start(false, false)) << "the option was for that start only";
}

TEST_F(FullscreenTest, TheLastSwitchIsKeptForTheNextStart) {
    EXPECT_FALSE(Start(false, true));
    EXPECT_EQ(Kept(), 1);
    EXPECT_TRUE(Start(false, false));
    EXPECT_TRUE(Start(false, true));
    EXPECT_EQ(Kept(), 0);
    EXPECT_FALSE(Start(false, false));
}

}  // namespace
