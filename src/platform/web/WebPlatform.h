#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "platform/FrameEventBuilder.h"
#include "platform/FrameStats.h"
#include "platform/RendererChoice.h"
#include "platform/ScriptedInput.h"
#include "platform/headless/NullAudio.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/web/RecordingAudio.h"
#include "platform/web/SoftwareCanvas.h"

namespace platform {

// The browser: SDL's canvas filling the page at the device's pixel ratio, a touch or the mouse
// as the finger, the browser's back and Escape as the back key, the page hidden as the
// background. The browser owns the loop: a frame takes as long as it took, nothing is waited.
// The frame is drawn with WebGL, or by the CPU where WebGL would be drawn by the CPU anyway
// (--renderer, the page's `renderer` option: auto, gpu or software).
class WebPlatform final : public engine::Platform, public ScriptedInput {
  public:
    // Size in CSS pixels. Throws std::runtime_error when the canvas cannot be drawn on.
    WebPlatform(int width, int height, RendererMode mode = RendererMode::Auto);
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;
    ~WebPlatform() override;

    void PollEvents(engine::PlatformEvents& out) override;
    engine::Vec2 ScreenSize() const override;
    double EndFrame(int targetFrameRate) override;
    engine::Renderer& renderer() override;
    engine::AudioDevice& audio() override { return *recording_; }
    engine::TextureFactory& textures() override;
    // Opens the link in a new tab.
    void OpenURL(const std::string& url) override;

    // The page's viewport in CSS pixels changed: the canvas follows at the pixel ratio.
    void Resize(int width, int height);

    // What the next frames report, in order, after what the canvas delivered; a press or
    // release that would share a frame with another waits for the next one.
    void Press(float x, float y) override;
    void Move(float x, float y) override;
    void Release() override;
    void Back() override;
    void Background() override;
    void Foreground() override;
    void Type(std::string_view text) override { typed_ += text; }

    // Names of the clips played, and links opened, since the last call.
    std::vector<std::string> TakePlayed() override { return recording_->TakePlayed(); }
    std::vector<std::string> TakeOpened() override;
    const FrameStats& frameStats() const { return stats_; }
    // Whether the CPU draws the frame (else WebGL), and why.
    bool software() const { return canvas_ != nullptr; }
    const RendererChoice& rendererChoice() const { return choice_; }

  private:
    struct Pending {
        enum class Kind { Press, Move, Release, Back, Background, Foreground } kind;
        engine::Vec2 at;
    };
    void Take(const SDL_Event& e);
    bool Apply(const Pending& p);
    engine::Vec2 ToPixels(int x, int y) const;
    void Invalidate();
    bool LastFrameShown() const;
    // The CPU's frame follows the canvas's size in pixels.
    void FollowCanvas();

    SdlPtr<SDL_Window, SDL_DestroyWindow> window_;
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;   // after sdlRenderer_: its textures go first
    std::unique_ptr<SoftwareCanvas> canvas_;  // instead of the two above, when the CPU draws
    std::unique_ptr<SdlAudio> sdlAudio_;
    std::unique_ptr<NullAudio> silentAudio_;
    std::unique_ptr<RecordingAudio> recording_;
    FrameEventBuilder frame_;
    FrameStats stats_;
    std::vector<Pending> pending_;
    // Keys typed since the last frame, the keyboard's and automation's.
    std::string typed_;
    std::vector<std::string> opened_;
    std::uint64_t lastFrameEnd_ = 0;
    RendererChoice choice_;
};

}  // namespace platform
