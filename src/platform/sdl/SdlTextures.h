#pragma once

#include <functional>

#include <SDL.h>

#include <vector>

#include "engine/RenderContext.h"
#include "engine/Renderer.h"
#include "platform/sdl/SdlDeleter.h"

namespace platform {

// The game's textures on one SDL_Renderer, by id, with their sizes and, for world draws that
// go gray, each texture's luminance twin (made the first time it is needed). Where the pixels
// are drawn by the CPU the textures keep readable pixels, for copies made from them; a large
// one is kept packed in runs of like pixels (its panels and glows are mostly such runs) until
// it is first asked for, so the screens a session never opens hold a tenth of their pixels.
class SdlTextures {
  public:
    // The sprites' pixel layout. The output's own (ARGB8888) was measured no faster and blends
    // a step or two differently, so sprites keep the layout they are made in.
    static constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

    // Borrows `renderer`, which must outlive this object.
    SdlTextures(SDL_Renderer* renderer, bool readable);

    engine::TextureId Create(const engine::Image& image);
    engine::TextureId Create(engine::PackedImage&& packed);
    engine::Vec2 Size(engine::TextureId id) const;
    // Null for an id that names no texture. A packed texture is unpacked here.
    SDL_Texture* Texture(engine::TextureId id) const;
    // The texture's pixels; null unless readable. A packed texture is unpacked here.
    SDL_Surface* Pixels(engine::TextureId id) const;
    // Textures made so far (their ids run from 0).
    std::size_t count() const { return sizes_.size(); }
    // Unpacks the first texture still packed that a command of the list names; false when
    // there is none.
    bool UnpackOneOf(const engine::DrawList& list);
    // Textures still packed, and the bytes their runs take.
    std::size_t packedCount() const;
    std::size_t packedBytes() const;

    // Makes the gray twin of every texture the list's world draws use, before the frame
    // starts drawing.
    void PrepareGrayTwins(const engine::DrawList& list);
    // Null when there is none (the renderer cannot read a texture back).
    SDL_Texture* GrayTwin(engine::TextureId id) const;
    SDL_Surface* GrayTwinPixels(engine::TextureId id) const;

  private:
    using TexturePtr = SdlPtr<SDL_Texture, SDL_DestroyTexture>;
    using SurfacePtr = SdlPtr<SDL_Surface, SDL_FreeSurface>;

    // A texture of `w` x `h` holding `rgba`; `pixels` gets a view of them when readable.
    TexturePtr Upload(const Uint8* rgba, int w, int h, SurfacePtr& pixels);
    // A w x h texture whose pixels a software renderer keeps where they are: `fill` writes them
    // through the lock (pixels, pitch) and `pixels` views them afterwards. Null on failure.
    TexturePtr Readable(int w, int h, SurfacePtr& pixels,
                        const std::function<void(Uint8*, int)>& fill) const;
    TexturePtr MakeGrayTwin(engine::TextureId id);
    TexturePtr MakeGrayTwinFromPixels(engine::TextureId id);
    bool Has(engine::TextureId id) const {
        return id >= 0 && static_cast<std::size_t>(id) < sizes_.size();
    }
    engine::TextureId Add(TexturePtr texture, SurfacePtr pixels, engine::PackedImage packed, int w,
                          int h);
    // Makes the texture of a packed id from its runs.
    void Unpack(std::size_t id) const;

    SDL_Renderer* renderer_;
    bool readable_;
    // Filled on first use for a packed texture, whose runs are then let go.
    mutable std::vector<TexturePtr> textures_;
    mutable std::vector<SurfacePtr> pixels_;
    // No runs once unpacked (or never packed).
    mutable std::vector<engine::PackedImage> packed_;
    mutable std::size_t stillPacked_ = 0;
    std::vector<engine::Vec2> sizes_;
    std::vector<TexturePtr> grayTwins_;  // null until needed
    std::vector<SurfacePtr> grayTwinPixels_;
    std::vector<bool> grayTwinTried_;
};

}  // namespace platform
