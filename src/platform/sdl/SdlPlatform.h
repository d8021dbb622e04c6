#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Platform.h"
#include "platform/FrameEventBuilder.h"
#include "platform/FrameStats.h"
#include "platform/RendererChoice.h"
#include "platform/headless/NullAudio.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

// The desktop: a resizable, high-DPI portrait window, the mouse (or a touch) as the finger,
// Escape as the back key, F11 or Alt+Enter for fullscreen, SDL_mixer sound (silent when there
// is no audio device).
class SdlPlatform final : public engine::Platform {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Size in window units; `fullscreen` opens it over the whole desktop; `mode` picks how it
    // draws. Throws std::runtime_error when there is no display.
    explicit SdlPlatform(int width = kDefaultWidth, int height = kDefaultHeight,
                         bool fullscreen = false, RendererMode mode = RendererMode::Auto);
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    ~SdlPlatform() override;

    void PollEvents(engine::PlatformEvents& out) override;
    engine::Vec2 ScreenSize() const override;
    // Waits out the rest of the frame at the target rate; returns the frame's seconds, at
    // most 0.1 so a stall does not jump the game.
    double EndFrame(int targetFrameRate) override;
    engine::Renderer& renderer() override { return *renderer_; }
    SdlRenderer& sdlRenderer() { return *renderer_; }
    engine::AudioDevice& audio() override;
    engine::TextureFactory& textures() override { return *renderer_; }
    void OpenURL(const std::string& url) override;

    bool silent() const { return silentAudio_ != nullptr; }
    // Whether the window covers the desktop; F11 and Alt+Enter switch it.
    bool fullscreen() const;
    void SetFullscreen(bool on);
    SDL_Window* sdlWindow() { return window_.get(); }
    const FrameStats& frameStats() const { return stats_; }
    // How the window draws, and why: "software, ..." or "gpu, ...".
    const RendererChoice& rendererChoice() const { return choice_; }

  private:
    // Makes the SDL renderer `mode` asks for and tells `choice_` what it is.
    // `probed*`: the accelerated renderer a child process found, when `probed_`.
    void MakeRenderer(RendererMode mode, const std::string& probedAccelerated,
                      const std::string& probedGl);
    bool Apply(const SDL_Event& e);
    bool ApplyKey(const SDL_KeyboardEvent& key);
    engine::Vec2 ToPixels(int x, int y) const;

    SdlPtr<SDL_Window, SDL_DestroyWindow> window_;
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;  // after sdlRenderer_: its textures go first
    RendererChoice choice_;
    bool probed_ = false;  // the accelerated renderer was asked for in a child process
    std::unique_ptr<SdlAudio> sdlAudio_;
    std::unique_ptr<NullAudio> silentAudio_;
    FrameEventBuilder frame_;
    FrameStats stats_;
    std::optional<SDL_Event> held_;  // read but left for the next frame
    std::uint64_t lastFrameEnd_ = 0;
};

}  // namespace platform
