#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

// The frame drawn by the CPU, as headless, and put on the page's 2D canvas only where it
// changed. For browsers whose WebGL is itself drawn by the CPU (SwiftShader) or missing:
// there WebGL draws and copies the whole screen every frame, and SDL's own software window
// copies all of it to the canvas.
class SoftwareCanvas final : public engine::Renderer, public engine::TextureFactory {
  public:
    // Size in canvas pixels. Throws std::runtime_error when the frame cannot be made.
    SoftwareCanvas(int width, int height);
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    ~SoftwareCanvas() override;

    void Present(const engine::DrawList& list) override;
    bool Screenshot(const std::string& path) override;
    engine::TextureId CreateTexture(const engine::Image& image) override;
    engine::TextureId CreatePackedTexture(engine::PackedImage&& packed) override;
    engine::Vec2 TextureSize(engine::TextureId id) const override;

    // The canvas now has this many pixels: the frame is made again at that size, with every
    // texture under the id it had.
    void Resize(int width, int height);
    engine::Vec2 size() const;
    // The next Present draws and puts the whole frame even when it is unchanged.
    void Invalidate() { renderer_->Invalidate(); }
    bool lastFrameShown() const { return renderer_->lastFrameShown(); }
    // Canvas pixels the last Present put on the page.
    std::int64_t pixelsPut() const { return pixelsPut_; }

  private:
    void Build(int width, int height);
    void PutOnCanvas(const SDL_Rect& r);

    SdlPtr<SDL_Surface, SDL_FreeSurface> surface_;
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl_;
    std::unique_ptr<SdlRenderer> renderer_;  // after sdl_: its textures go first
    std::vector<std::uint32_t> rgba_;        // a region's pixels in the canvas's byte order
    std::int64_t pixelsPut_ = 0;
};

}  // namespace platform
