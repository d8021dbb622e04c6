#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Renderer.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlSoftwareFrame.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlTextures.h"

namespace platform {

// Draws the engine's draw lists with an SDL_Renderer and makes its textures. A frame like the
// one on the screen is neither drawn nor shown. Where the renderer is a software one the
// frame is drawn by the software frame's shortcuts; otherwise every command goes to SDL as
// it is. Text comes from DejaVu Sans glyph atlases at whole pixel sizes.
class SdlRenderer final : public engine::Renderer, public engine::TextureFactory {
  public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Borrows `renderer`, which must outlive this object. Throws std::runtime_error when a
    // font file is missing.
    explicit SdlRenderer(SDL_Renderer* renderer);
    SdlRenderer(SDL_Renderer* renderer, std::string regularFont, std::string boldFont);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer() override;

    // Draws and shows the list, unless it is the frame already shown.
    void Present(const engine::DrawList& list) override;
    bool Screenshot(const std::string& path) override;
    // What is about to show (a card ready to open): its costly shapes are made ahead, one a
    // call, where the frame is drawn by the CPU.
    void Prepare(const engine::DrawList& list) {
        if (software_) {
            software_->Prepare(list);
        }
    }

    engine::TextureId CreateTexture(const engine::Image& image) override;
    engine::TextureId CreatePackedTexture(engine::PackedImage&& packed) override;
    engine::Vec2 TextureSize(engine::TextureId id) const override;
    // The textures made so far, by id.
    const SdlTextures& sdlTextures() const { return textures_; }

    // The software frame, where the renderer draws by the CPU; else null.
    SdlSoftwareFrame* softwareFrame() { return software_.get(); }
    // A software renderer drawing on `window`'s own surface (which must outlive this object):
    // copies are blended straight into the surface, and each frame shows only what it changed.
    void ShowOnWindowSurface(SDL_Window* window);

    // Glyph atlases alive now (one per face and pixel size in recent use).
    std::size_t atlasCount() const { return text_.atlasCount(); }
    // The pixels the glyph atlases' pages hold.
    std::size_t glyphPageBytes() const { return text_.pageBytes(); }
    // Where a command of the list would draw, in screen pixels; false when it draws nothing.
    bool DrawnBounds(const engine::DrawList& list, const engine::DrawCommand& cmd,
                     engine::Vec2& min, engine::Vec2& max) {
        return painter_.Bounds(list, cmd, list.grayScale, min, max);
    }

    // The next Present draws and shows even an unchanged frame (the window was uncovered or
    // resized).
    void Invalidate() { stale_ = true; }
    // Whether the last Present showed a frame, and how many it showed and left out.
    bool lastFrameShown() const { return lastShown_; }
    std::uint64_t framesShown() const { return framesShown_; }
    std::uint64_t framesUnchanged() const { return framesUnchanged_; }

  private:
    // `keepLayers`: the list follows the last one shown; `screenHoldsLast`: the output still
    // holds it as drawn.
    void Draw(const engine::DrawList& list, bool keepLayers, bool screenHoldsLast);
    // Every command, over the clear colour.
    void DrawWhole(const engine::DrawList& list, float gray);
    // Puts the frame drawn on the screen.
    void Show();

    SDL_Renderer* renderer_;
    SdlText text_;
    SdlTextures textures_;
    SdlPainter painter_;
    std::unique_ptr<SdlSoftwareFrame> software_;  // pixels drawn by the CPU
    SDL_Window* surfaceWindow_ = nullptr;         // the window whose surface it draws on

    // The last frame, drawn again for a screenshot (a window's back buffer is gone once shown).
    engine::DrawList lastList_;
    bool hasFrame_ = false;
    bool stale_ = false;
    bool lastShown_ = false;
    std::uint64_t framesShown_ = 0;
    std::uint64_t framesUnchanged_ = 0;
};

}  // namespace platform
