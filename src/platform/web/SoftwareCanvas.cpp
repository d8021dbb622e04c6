/*
 * Draws each frame on the CPU into a surface in memory and puts the changed parts of it on the
 * page's 2D canvas. A surface, SDL's software renderer on it and the SdlRenderer over that are
 * made together and replaced together when the size changes, with the textures carried over.
 * Present draws the list, then converts each changed rectangle and hands it to the browser. The
 * other drawing calls go straight to the current renderer.
 */
#include "platform/web/SoftwareCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace platform {

namespace {

// ARGB8888 as the frame holds it to the canvas's RGBA bytes, opaque: a screen has no holes.
std::uint32_t ToCanvas(std::uint32_t argb) {
    // Red and blue change places, green stays and alpha is forced to full: 0x80112233 becomes
    // 0xFF332211, which lies in little-endian memory as the bytes 11 22 33 FF.
    return 0xFF000000u | (argb & 0x0000FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// A frame of its own: the surface, the CPU's renderer on it and our renderer over that.
struct Frame {
    // Each member draws on the one above it; members are destroyed in reverse order, so a frame
    // dropped half made comes down from the top.
    SdlPtr<SDL_Surface, SDL_FreeSurface> surface;
    SdlPtr<SDL_Renderer, SDL_DestroyRenderer> sdl;
    std::unique_ptr<SdlRenderer> renderer;
};

// Every texture of `from` made again in `to`, from the pixels it keeps. Ids are handed out
// in order: made in the same order, each gets its old one.
void CopyTextures(const SdlRenderer& from, SdlRenderer& to) {
    const SdlTextures& textures = from.sdlTextures();
    engine::Image image;
    for (std::size_t i = 0; i < textures.count(); ++i) {
        const auto id = static_cast<engine::TextureId>(i);
        const SDL_Surface* pixels = textures.Pixels(id);
        if (!pixels)
            throw std::runtime_error("the textures' pixels are not kept");
        image.width = pixels->w;
        image.height = pixels->h;
        image.rgba.resize(static_cast<std::size_t>(pixels->w) * pixels->h * 4);
        // The rows are written without padding, whatever the source's pitch. A texture is made
        // only when the conversion succeeded, and an id other than the old one counts as failure,
        // since the game would then draw the wrong picture.
        if (SDL_ConvertPixels(pixels->w, pixels->h, pixels->format->format, pixels->pixels,
                              pixels->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                              pixels->w * 4) != 0 ||
            to.CreateTexture(image) != id)
            throw std::runtime_error("cannot make the textures again for the resized canvas");
    }
}

// `from`: the frame being replaced, whose textures are made again in the new one.
Frame MakeFrame(int width, int height, const SdlRenderer* from) {
    Frame f;
    f.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!f.surface)
        throw std::runtime_error(std::string("cannot make the frame for the canvas (SDL: ") +
                                 SDL_GetError() + ")");
    f.sdl.reset(SDL_CreateSoftwareRenderer(f.surface.get()));
    if (!f.sdl)
        throw std::runtime_error(std::string("cannot draw the frame for the canvas (SDL: ") +
                                 SDL_GetError() + ")");
    f.renderer = std::make_unique<SdlRenderer>(f.sdl.get());
    if (!f.renderer->softwareFrame())
        throw std::runtime_error("SDL's software renderer does not say it is one");
    f.renderer->softwareFrame()->SetTarget(f.surface.get());
    if (from)
        CopyTextures(*from, *f.renderer);
    return f;
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(int width, int height) {
    Build(width, height);
}

SoftwareCanvas::~SoftwareCanvas() {
    renderer_.reset();
    sdl_.reset();
    surface_.reset();
}

void SoftwareCanvas::Build(int width, int height) {
    // May throw, so it comes before any member changes. A side of zero or less becomes 1, and on
    // the first build there is no renderer to copy textures from.
    Frame f = MakeFrame(std::max(1, width), std::max(1, height), renderer_.get());
    // The old renderers go before their surface, which the next assignment frees.
    renderer_.reset();
    sdl_.reset();
    surface_ = std::move(f.surface);
    sdl_ = std::move(f.sdl);
    renderer_ = std::move(f.renderer);
}

void SoftwareCanvas::Resize(int width, int height) {
    if (width == surface_->w && height == surface_->h)
        return;
    // Out of memory, the game goes on at the old size (the browser scales the canvas).
    try {
        Build(width, height);
    } catch (const std::exception& e) {
        std::cerr << "warning: " << e.what() << "; the game keeps its " << surface_->w << "x"
                  << surface_->h << " frame\n";
    }
}

// The size of the frame in use, so still the old one after a resize that failed.
engine::Vec2 SoftwareCanvas::size() const {
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

void SoftwareCanvas::Present(const engine::DrawList& list) {
    renderer_->Present(list);
    // Counts this call's pixels only, and stays 0 when no frame was shown.
    pixelsPut_ = 0;
    if (!renderer_->lastFrameShown())
        return;
    for (const SDL_Rect& r : renderer_->softwareFrame()->changedRects())
        PutOnCanvas(r);
}

void SoftwareCanvas::PutOnCanvas(const SDL_Rect& r) {
    // Clipped to the frame, as the loop below reads without bounds checks: x = -5 with width 20
    // leaves x = 0 with width 15.
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    SDL_Rect box{};
    if (!SDL_IntersectRect(&r, &whole, &box))
        return;
    rgba_.resize(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h));
    const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
    for (int y = 0; y < box.h; ++y) {
        // The pitch is in bytes, so the row is found on a byte pointer; box.x then counts whole
        // pixels.
        const auto* from = reinterpret_cast<const std::uint32_t*>(
                               pixels + static_cast<std::ptrdiff_t>(box.y + y) * surface_->pitch) +
                           box.x;
        std::uint32_t* to = rgba_.data() + static_cast<std::ptrdiff_t>(y) * box.w;
        for (int x = 0; x < box.w; ++x)
            to[x] = ToCanvas(from[x]);
    }
    EM_ASM(
        {
            let ctx = Module.tesselContext;
            if (!ctx || ctx.canvas != Module.canvas) {
                // The context is kept between calls and asked for again only when the module has
                // another canvas.
                ctx = Module.canvas.getContext("2d", {alpha : false});
                Module.tesselContext = ctx;
            }
            if (!ctx)
                return;
            const pixels = new Uint8ClampedArray(HEAPU8.buffer, $0, $1 * $2 * 4);
            ctx.putImageData(new ImageData(pixels, $1, $2), $3, $4);
        },
        rgba_.data(), box.w, box.h, box.x, box.y);
    pixelsPut_ += static_cast<std::int64_t>(box.w) * box.h;
}

bool SoftwareCanvas::Screenshot(const std::string& path) {
    return renderer_->Screenshot(path);
}

// The id stays good across Resize, which makes the textures again in the same order.
engine::TextureId SoftwareCanvas::CreateTexture(const engine::Image& image) {
    return renderer_->CreateTexture(image);
}

engine::TextureId SoftwareCanvas::CreatePackedTexture(engine::PackedImage&& packed) {
    return renderer_->CreatePackedTexture(std::move(packed));
}

engine::Vec2 SoftwareCanvas::TextureSize(engine::TextureId id) const {
    return renderer_->TextureSize(id);
}

}  // namespace platform
