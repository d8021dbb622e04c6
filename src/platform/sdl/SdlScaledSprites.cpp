/*
 * Packs scaled copies of texture regions into one streaming texture and finds them again through a
 * fixed hash table. A lookup that misses reserves a rectangle on a shelf, stretches the source
 * pixels into it through a surface laid over the texture's memory, and only then records the slot.
 * Copies are not removed singly: when the table, the shelves or the page run out, all are dropped
 * together, and places handed out earlier no longer hold.
 */
#include "platform/sdl/SdlScaledSprites.h"

namespace platform {

namespace {

constexpr std::size_t kSlots = 4096;  // a power of two
// At most half the slots fill up, so a probe in SlotOf meets a free one and ends.
constexpr std::size_t kMaxCopies = kSlots / 2;
constexpr std::size_t kMaxShelves = 512;
// Shelf heights go up in steps, so copies of nearly the same height share one.
constexpr int kShelfStep = 4;

}  // namespace

SdlScaledSprites::SdlScaledSprites(SDL_Renderer* renderer, Uint32 format, int pageSize)
    : renderer_(renderer), format_(format), pageSize_(pageSize), slots_(kSlots) {
    shelves_.reserve(kMaxShelves);
}

bool SdlScaledSprites::MakePage() {
    page_.reset(
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, pageSize_, pageSize_));
    if (!page_)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    // A software texture's pixels stay where they are: the page is written through this view.
    if (SDL_LockTexture(page_.get(), nullptr, &pixels, &pitch) != 0) {
        page_.reset();
        return false;
    }
    SDL_UnlockTexture(page_.get());
    // The surface borrows the texture's memory and must not be used after page_ is gone.
    pageSurface_.reset(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, pageSize_, pageSize_, 32, pitch, format_));
    if (!pageSurface_) {
        // Dropping the page too keeps the rule that a set page_ has its surface, which Scale
        // relies on.
        page_.reset();
        return false;
    }
    SDL_SetTextureBlendMode(page_.get(), SDL_BLENDMODE_BLEND);
    return true;
}

// Gives the slot holding the key or, when there is none, the free slot where it belongs; linear
// probing wraps from 4095 to 0.
std::size_t SdlScaledSprites::SlotOf(const Key& key) const {
    std::uint64_t h = 1469598103934665603ull;
    for (int v : {key.texture, key.source.x, key.source.y, key.source.w, key.source.h, key.width,
                  key.height}) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 1099511628211ull;
    }
    std::size_t i = static_cast<std::size_t>(h ^ (h >> 29)) & (kSlots - 1);
    while (slots_[i].key.texture != -1 && !(slots_[i].key == key))
        i = (i + 1) & (kSlots - 1);
    return i;
}

// Freeing every slot at once keeps probe chains whole; the old pixels stay until new copies
// overwrite them.
void SdlScaledSprites::StartOver() {
    for (Slot& s : slots_)
        s.key.texture = -1;
    count_ = 0;
    shelves_.clear();
    nextShelfY_ = 0;
    ++startedOver_;
}

// Takes the first shelf of exactly the rounded height with width to spare: heights 13 and 16 share
// a shelf of 16, while 17 needs one of 20.
bool SdlScaledSprites::Reserve(int w, int h, SDL_Rect& out) {
    const int shelfHeight = (h + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& s : shelves_) {
        if (s.height == shelfHeight && s.used + w <= pageSize_) {
            out = {s.used, s.y, w, h};
            s.used += w;
            return true;
        }
    }
    if (nextShelfY_ + shelfHeight > pageSize_ || shelves_.size() == kMaxShelves)
        return false;
    shelves_.push_back({nextShelfY_, shelfHeight, w});
    out = {0, nextShelfY_, w, h};
    nextShelfY_ += shelfHeight;
    return true;
}

SDL_Texture* SdlScaledSprites::Find(const Key& key, SDL_Surface& pixels, SDL_Rect& place) {
    if (!Fits(key.width, key.height))
        return nullptr;
    if (!page_ && !MakePage())
        return nullptr;
    std::size_t i = SlotOf(key);
    if (slots_[i].key.texture != -1) {
        place = slots_[i].place;
        return page_.get();
    }
    if (count_ >= kMaxCopies || !Reserve(key.width, key.height, place)) {
        StartOver();
        // Even an empty page can refuse: with a page size of 362, a height of 361 rounds up to
        // 364.
        if (!Reserve(key.width, key.height, place))
            return nullptr;
        // The slot found earlier came from probing the full table; in the emptied one a later
        // search could stop before reaching it.
        i = SlotOf(key);
    }
    return Scale(i, key, pixels, place) ? page_.get() : nullptr;
}

bool SdlScaledSprites::MakeAhead(const Key& key, SDL_Surface& pixels, bool mayStartOver) {
    // A page is made by a real draw only: one made ahead might never be needed.
    if (!page_ || !Fits(key.width, key.height))
        return false;
    std::size_t i = SlotOf(key);
    if (slots_[i].key.texture != -1)
        return false;
    SDL_Rect place{};
    if (count_ >= kMaxCopies || !Reserve(key.width, key.height, place)) {
        if (!mayStartOver)
            return false;
        StartOver();
        if (!Reserve(key.width, key.height, place))
            return false;
        i = SlotOf(key);
    }
    return Scale(i, key, pixels, place);
}

bool SdlScaledSprites::Scale(std::size_t i, const Key& key, SDL_Surface& pixels,
                             const SDL_Rect& place) {
    // Locking waits for the draws already queued from the page, so a place used earlier in
    // the frame is not overwritten under them.
    void* unused = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page_.get(), &place, &unused, &pitch) != 0)
        return false;
    SDL_Rect source = key.source;
    SDL_Rect to = place;
    const int scaled = SDL_SoftStretchLinear(&pixels, &source, pageSurface_.get(), &to);
    SDL_UnlockTexture(page_.get());
    // The slot stays free, so a later call tries again in a newly reserved place.
    if (scaled != 0)
        return false;
    slots_[i] = {key, place};
    ++count_;
    ++scaled_;
    return true;
}

}  // namespace platform
