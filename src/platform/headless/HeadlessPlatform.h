#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "platform/FrameEventBuilder.h"
#include "platform/FrameStats.h"
#include "platform/ScriptedInput.h"
#include "platform/headless/NullAudio.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

// No window: the game draws with the software renderer into a surface of the screen's size,
// the clock moves a fixed step per frame without waiting, the finger and the app's
// comings and goings are scripted, and sound is only recorded.
class HeadlessPlatform final : public engine::Platform, public ScriptedInput {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr double kDefaultStep = 1.0 / 60.0;

    // Throws std::runtime_error when the surface, renderer or fonts are unavailable.
    explicit HeadlessPlatform(int width = kDefaultWidth, int height = kDefaultHeight,
                              double step = kDefaultStep);
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    void PollEvents(engine::PlatformEvents& out) override;
    engine::Vec2 ScreenSize() const override;
    // Returns the fixed step; the null audio's clock moves with it.
    double EndFrame(int targetFrameRate) override;
    engine::Renderer& renderer() override { return *renderer_; }
    engine::AudioDevice& audio() override { return audio_; }
    engine::TextureFactory& textures() override { return *renderer_; }
    SdlRenderer& sdlRenderer() { return *renderer_; }
    // The pixels of the last frame shown.
    const SDL_Surface& surface() const { return *surface_; }
    const FrameStats& frameStats() const { return stats_; }
    // Nothing opens; a web link is remembered, anything else refused with a warning.
    void OpenURL(const std::string& url) override;

    NullAudio& nullAudio() { return audio_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // The links opened since the last call.
    std::vector<std::string> TakeOpened() override;
    std::vector<std::string> TakePlayed() override { return audio_.TakePlayed(); }
    double step() const { return step_; }
    void SetStep(double seconds) { step_ = seconds; }

    // What the next frames report, in order. A press or release that would share a frame with
    // another one waits for the next frame, so each is seen exactly once.
    void Press(float x, float y) override;
    void Move(float x, float y) override;
    void Release() override;
    void Back() override;
    void Background() override;
    void Foreground() override;
    void Type(std::string_view text) override;
    // A window close: to the background (if not there), then quit.
    void Quit();
    // The screen at another size, as a window resized: the next frame draws into a target of
    // that size (each side 1 or more). False, and the size unchanged, when it cannot be made.
    bool Resize(int width, int height);

  private:
    struct Scripted {
        enum class Kind { Press, Move, Release, Back, Background, Foreground, Quit, Type } kind;
        engine::Vec2 at;
        std::string text;
    };
    bool Apply(const Scripted& s);

    SdlPtr<SDL_Surface, SDL_FreeSurface> surface_;
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;  // after sdlRenderer_: its textures go first
    NullAudio audio_;
    double step_;
    FrameEventBuilder frame_;
    FrameStats stats_;
    std::vector<Scripted> script_;
    std::size_t next_ = 0;
    std::vector<std::string> openedUrls_;
    std::size_t reported_ = 0;
};

}  // namespace platform
