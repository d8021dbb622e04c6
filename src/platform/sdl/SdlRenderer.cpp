#include "platform/sdl/SdlRenderer.h"

#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SdlPngFile.h"

namespace platform {

namespace {

// A renderer whose info cannot be read counts as not software, and so takes the plain SDL path.
bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, kRegularFont, kBoldFont) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string regularFont, std::string boldFont)
    : renderer_(renderer),
      text_(renderer, std::move(regularFont), std::move(boldFont)),
      textures_(renderer, IsSoftware(renderer)),
      painter_(renderer, textures_, text_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (IsSoftware(renderer_)) {
        software_ = std::make_unique<SdlSoftwareFrame>(renderer_, textures_, text_, painter_);
    }
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::ShowOnWindowSurface(SDL_Window* window) {
    // Without a software frame the window is ignored, so a set surfaceWindow_ means software_
    // exists; Show relies on that without checking.
    if (software_) {
        surfaceWindow_ = window;
    }
}

void SdlRenderer::Show() {
    if (!surfaceWindow_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Only the rectangles the frame changed go to the window.
    SDL_RenderFlush(renderer_);
    const std::vector<SDL_Rect>& rects = software_->changedRects();
    SDL_UpdateWindowSurfaceRects(surfaceWindow_, rects.data(), static_cast<int>(rects.size()));
}

void SdlRenderer::Present(const engine::DrawList& list) {
    text_.Warm();
    // A sprite in the list but not yet on the screen (a card about to slide in) is unpacked
    // ahead, one a frame, so the frame that first shows it only draws.
    textures_.UnpackOneOf(list);
    // An unchanged frame is neither drawn nor shown: the screen already holds it.
    if (hasFrame_ && !stale_ && engine::SameFrame(list, lastList_)) {
        lastShown_ = false;
        ++framesUnchanged_;
        return;
    }
    Draw(list, hasFrame_, hasFrame_ && !stale_);
    Show();
    lastList_ = list;  // assignment keeps the storage: no allocation in steady play
    hasFrame_ = true;
    stale_ = false;
    lastShown_ = true;
    ++framesShown_;
}

void SdlRenderer::Draw(const engine::DrawList& list, bool keepLayers, bool screenHoldsLast) {
    text_.BeginFrame();
    const float gray = engine::Clamp01(list.grayScale);
    if (gray > 0) {
        textures_.PrepareGrayTwins(list);
    }
    painter_.Convert(list, gray);
    if (software_) {
        if (surfaceWindow_) {
            // A resized window has a new surface.
            software_->SetTarget(SDL_GetWindowSurface(surfaceWindow_));
        }
        software_->Draw(list, lastList_, keepLayers, screenHoldsLast, gray);
    } else {
        DrawWhole(list, gray);
    }
}

void SdlRenderer::DrawWhole(const engine::DrawList& list, float gray) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Color clear = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    for (const engine::DrawCommand& cmd : list.commands) {
        painter_.DrawCommand(list, cmd, gray, w, h);
    }
}

bool SdlRenderer::Screenshot(const std::string& path) {
    if (!hasFrame_) {
        return false;
    }
    // A software target still holds the frame it showed; a window's back buffer does not.
    if (!software_) {
        // Drawn but not shown, so the window and the counters stay as they were.
        Draw(lastList_, false, false);
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return false;
    }
    SdlPtr<SDL_Surface, SDL_FreeSurface> shot(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot) {
        return false;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                             shot->pitch) != 0) {
        return false;
    }
    // A screen is opaque, whatever alpha the back buffer keeps.
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the pitch, which may exceed w * 4; the offset is widened before
        // multiplying so a large picture does not overflow int.
        auto* row =
            static_cast<Uint8*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch;
        for (int x = 0; x < w; ++x) {
            // RGBA32 keeps alpha in the fourth byte on any machine: for x = 2 that is byte 11 of
            // the row.
            row[x * 4 + 3] = 255;
        }
    }
    return SavePngFile(*shot, path);
}

engine::TextureId SdlRenderer::CreateTexture(const engine::Image& image) {
    return textures_.Create(image);
}

engine::TextureId SdlRenderer::CreatePackedTexture(engine::PackedImage&& packed) {
    return textures_.Create(std::move(packed));
}

engine::Vec2 SdlRenderer::TextureSize(engine::TextureId id) const {
    return textures_.Size(id);
}

}  // namespace platform
