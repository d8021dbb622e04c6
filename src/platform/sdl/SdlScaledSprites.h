#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/SdlDeleter.h"

namespace platform {

// Sprites drawn at another size than their own are scaled once into a page of copies, so a
// frame draws them unscaled. The page holds the copies in recent use; when it is full it
// starts over. Nothing is allocated after the page is made.
class SdlScaledSprites {
  public:
    // A region of a texture scaled to a size on screen, in whole pixels.
    struct Key {
        int texture = -1;
        SDL_Rect source{};
        int width = 0, height = 0;
        bool operator==(const Key& o) const {
            return texture == o.texture && source.x == o.source.x && source.y == o.source.y &&
                   source.w == o.source.w && source.h == o.source.h && width == o.width &&
                   height == o.height;
        }
    };

    static constexpr int kPageSize = 2048;

    // Borrows `renderer`, which must be a software one and outlive this object.
    // The copies are kept in `format`, the one of the textures they are made from.
    SdlScaledSprites(SDL_Renderer* renderer, Uint32 format, int pageSize = kPageSize);

    // The page holding `key`'s copy and its place there, scaling it from `pixels` (the
    // texture's own pixels) the first time. Null when the copy is larger than a page.
    SDL_Texture* Find(const Key& key, SDL_Surface& pixels, SDL_Rect& place);
    // Scales `key`'s copy ahead of its first draw, once the page is made; false when nothing
    // was done. A full page starts over only when `mayStartOver` (it would scale its copies in
    // use again).
    bool MakeAhead(const Key& key, SDL_Surface& pixels, bool mayStartOver);
    // Whether a copy of this size fits a page.
    bool Fits(int width, int height) const {
        return width > 0 && height > 0 && width <= pageSize_ && height <= pageSize_;
    }

    // The page's pixels, for blending its copies by hand; null before the first copy.
    SDL_Surface* pageSurface() const { return pageSurface_.get(); }

    std::size_t copies() const { return count_; }
    std::uint64_t scaled() const { return scaled_; }
    std::uint64_t startedOver() const { return startedOver_; }

  private:
    struct Slot {
        Key key;
        SDL_Rect place{};
    };
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };

    bool MakePage();
    bool Reserve(int w, int h, SDL_Rect& out);
    bool Scale(std::size_t slot, const Key& key, SDL_Surface& pixels, const SDL_Rect& place);
    void StartOver();
    std::size_t SlotOf(const Key& key) const;

    SDL_Renderer* renderer_;
    Uint32 format_;
    int pageSize_;
    SdlPtr<SDL_Texture, SDL_DestroyTexture> page_;
    SdlPtr<SDL_Surface, SDL_FreeSurface> pageSurface_;  // the page's pixels
    std::vector<Slot> slots_;                           // open addressing; texture -1: free
    std::size_t count_ = 0;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::uint64_t scaled_ = 0;
    std::uint64_t startedOver_ = 0;
};

}  // namespace platform
