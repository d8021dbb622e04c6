// The desktop window: --fullscreen starts in it, F11 switches it, the last switch is kept,
// and a resized window refits. A real window on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/Camera.h"
#include "engine/Scene.h"

#include "GameDriver.h"
#include "app/CommandLine.h"
#include "app/Session.h"
#include "game/board/MainState.h"
#include "game/scenes/SceneLoader.h"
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

// A window resized while the game runs is fitted as a fresh start at its new size: the same
// camera, so the board and the tray sit on the same pixels.
TEST_F(FullscreenTest, AResizedWindowFitsAsAFreshStartAtThatSize) {
    auto camera = [](app::Session& s) { return s.engine().activeScene()->mainCamera; };
    auto options = [](int w, int h) {
        app::Options o;
        o.memoryStore = true;
        o.width = w;
        o.height = h;
        o.frames = 10;
        tessel::MainState::ResetToStart();
        return o;
    };
    // Ten frames at a time until the main scene is up (the camera is fitted when it is made).
    auto play = [](app::Session& s) {
        do {
            s.RunLoop();
        } while (s.engine().activeScene()->name() != tessel::kMainScene);
    };
    auto fresh = [&](int w, int h) {
        app::Session session(options(w, h));
        play(session);
        return camera(session)->halfHeight;
    };
    app::Session session(options(540, 960));
    play(session);
    for (const auto& [w, h] :
         {std::pair{405, 900}, std::pair{360, 800}, std::pair{800, 600}, std::pair{540, 960}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        SDL_SetWindowSize(session.window()->sdlWindow(), w, h);
        session.RunLoop();  // another 10 frames
        ASSERT_EQ(session.window()->ScreenSize(),
                  engine::Vec2(static_cast<float>(w), static_cast<float>(h)));
        EXPECT_NEAR(camera(session)->halfHeight, fresh(w, h), 1e-4);
    }
}

}  // namespace
