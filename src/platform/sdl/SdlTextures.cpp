/*
 * Stores textures in parallel vectors indexed by id, and builds gray copies of those that world
 * draws use. A new image either goes to SDL at once or waits as packed runs, and the first request
 * for its texture or pixels unpacks it in place, which is why const lookups write to mutable
 * members. Both routes to a readable texture end in one helper that fills the pixels under a lock
 * and keeps a surface view of them. Gray twins sit in vectors of their own that grow only when a
 * draw list is prepared, so preparation has to come before a twin is looked up.
 */
#include "platform/sdl/SdlTextures.h"

#include <algorithm>

#include "platform/sdl/SdlColor.h"

namespace platform {

SdlTextures::SdlTextures(SDL_Renderer* renderer, bool readable)
    : renderer_(renderer), readable_(readable) {}

engine::TextureId SdlTextures::Create(const engine::Image& image) {
    // The product is taken in size_t, so large sides do not overflow int. A 100 x 50 image needs
    // at least 20000 bytes; a longer buffer is accepted.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        return engine::kNoTexture;
    }
    if (readable_) {
        // An image that Pack declines falls through to the plain upload below.
        if (std::optional<engine::PackedImage> packed = engine::Pack(image)) {
            return Add({}, {}, std::move(*packed), image.width, image.height);
        }
    }
    SurfacePtr pixels;
    TexturePtr tex = Upload(image.rgba.data(), image.width, image.height, pixels);
    if (!tex) {
        return engine::kNoTexture;
    }
    return Add(std::move(tex), std::move(pixels), {}, image.width, image.height);
}

engine::TextureId SdlTextures::Create(engine::PackedImage&& packed) {
    // Empty runs are refused because they mark an entry as not packed: stored that way, the id
    // would never get a texture.
    if (packed.width <= 0 || packed.height <= 0 || packed.runs.empty()) {
        return engine::kNoTexture;
    }
    // Only readable textures wait packed; otherwise the image is expanded now and takes the other
    // overload.
    if (!readable_) {
        return Create(engine::Unpack(packed));
    }
    // Copied out first, since the order in which the call's arguments are evaluated, the move
    // among them, is not fixed.
    const int w = packed.width, h = packed.height;
    return Add({}, {}, std::move(packed), w, h);
}

// Every vector here grows by one per call, failed or packed parts included as empty entries, so
// one index fits them all. Nothing is erased, so ids stay valid.
engine::TextureId SdlTextures::Add(TexturePtr texture, SurfacePtr pixels,
                                   engine::PackedImage packed, int w, int h) {
    textures_.push_back(std::move(texture));
    pixels_.push_back(std::move(pixels));
    if (!packed.runs.empty()) {
        ++stillPacked_;
    }
    packed_.push_back(std::move(packed));
    sizes_.emplace_back(static_cast<float>(w), static_cast<float>(h));
    return static_cast<engine::TextureId>(sizes_.size() - 1);
}

// Expects an id in range whose runs are not empty; a second call on the same id would lower the
// count twice.
void SdlTextures::Unpack(std::size_t id) const {
    engine::PackedImage& packed = packed_[id];
    TexturePtr tex =
        Readable(packed.width, packed.height, pixels_[id],
                 [&](Uint8* data, int pitch) { engine::UnpackInto(packed, data, pitch); });
    if (!tex) {
        return;  // kept packed: a later frame tries again
    }
    textures_[id] = std::move(tex);
    // Clearing the runs frees them and also marks the entry as unpacked, so the count must drop
    // with it.
    packed = {};
    --stillPacked_;
}

// Takes on at most one texture per call, which spreads the cost over calls. True means one was
// found and tried, even if it stays packed.
bool SdlTextures::UnpackOneOf(const engine::DrawList& list) {
    if (stillPacked_ == 0) {
        return false;
    }
    for (const engine::DrawCommand& cmd : list.commands) {
        if (cmd.kind == engine::DrawCommand::Kind::Triangles && Has(cmd.texture) &&
            !packed_[static_cast<std::size_t>(cmd.texture)].runs.empty()) {
            Unpack(static_cast<std::size_t>(cmd.texture));
            return true;
        }
    }
    return false;
}

std::size_t SdlTextures::packedCount() const {
    return static_cast<std::size_t>(
        std::count_if(packed_.begin(), packed_.end(),
                      [](const engine::PackedImage& p) { return !p.runs.empty(); }));
}

std::size_t SdlTextures::packedBytes() const {
    std::size_t bytes = 0;
    for (const engine::PackedImage& p : packed_) {
        bytes += p.runs.size() * sizeof(std::uint32_t);
    }
    return bytes;
}

// Leaves `pixels` untouched when textures are not readable.
SdlTextures::TexturePtr SdlTextures::Upload(const Uint8* rgba, int w, int h, SurfacePtr& pixels) {
    if (readable_) {
        return Readable(w, h, pixels, [&](Uint8* data, int pitch) {
            // The source rows are tight, but the locked rows are `pitch` bytes apart, which may be
            // more than w * 4.
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, rgba, w * 4, kFormat, data, pitch);
        });
    }
    TexturePtr tex(SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!tex) {
        return {};
    }
    SDL_UpdateTexture(tex.get(), nullptr, rgba, w * 4);
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    return tex;
}

// `fill` runs once, before this returns, and only if the lock succeeds. It must write every pixel,
// as locked memory need not hold anything meaningful beforehand.
SdlTextures::TexturePtr SdlTextures::Readable(int w, int h, SurfacePtr& pixels,
                                              const std::function<void(Uint8*, int)>& fill) const {
    TexturePtr tex(SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STREAMING, w, h));
    void* data = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex.get(), nullptr, &data, &pitch) != 0) {
        return {};
    }
    fill(static_cast<Uint8*>(data), pitch);
    SDL_UnlockTexture(tex.get());
    // A software texture's pixels stay where they are; this view reads them.
    pixels.reset(SDL_CreateRGBSurfaceWithFormatFrom(data, w, h, 32, pitch, kFormat));
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    return tex;
}

engine::Vec2 SdlTextures::Size(engine::TextureId id) const {
    return Has(id) ? sizes_[static_cast<std::size_t>(id)] : engine::Vec2{};
}

// Can be null for a valid id too, when unpacking fails.
SDL_Texture* SdlTextures::Texture(engine::TextureId id) const {
    if (!Has(id)) {
        return nullptr;
    }
    const auto i = static_cast<std::size_t>(id);
    if (!packed_[i].runs.empty()) {
        Unpack(i);
    }
    return textures_[i].get();
}

SDL_Surface* SdlTextures::Pixels(engine::TextureId id) const {
    // Texture() has to run first: it is what fills the surface of a packed entry.
    return Texture(id) ? pixels_[static_cast<std::size_t>(id)].get() : nullptr;
}

SDL_Texture* SdlTextures::GrayTwin(engine::TextureId id) const {
    // Checked against the twins' own size, not Has(): with 10 textures at the last preparation, id
    // 10 made since has no slot yet.
    if (id < 0 || static_cast<std::size_t>(id) >= grayTwins_.size()) {
        return nullptr;
    }
    return grayTwins_[static_cast<std::size_t>(id)].get();
}

SDL_Surface* SdlTextures::GrayTwinPixels(engine::TextureId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= grayTwinPixels_.size()) {
        return nullptr;
    }
    return grayTwinPixels_[static_cast<std::size_t>(id)].get();
}

void SdlTextures::PrepareGrayTwins(const engine::DrawList& list) {
    if (grayTwins_.size() < textures_.size()) {
        grayTwins_.resize(textures_.size());
        grayTwinPixels_.resize(textures_.size());
        grayTwinTried_.resize(textures_.size(), false);
    }
    for (const engine::DrawCommand& cmd : list.commands) {
        // The kind and layer tests come first so that a texture used only by other draws is not
        // unpacked here. One that fails to unpack is skipped unmarked and gets another chance next
        // time.
        if (cmd.kind != engine::DrawCommand::Kind::Triangles || cmd.layer >= engine::kUiLayerBase ||
            !Texture(cmd.texture)) {
            continue;
        }
        const auto id = static_cast<std::size_t>(cmd.texture);
        if (!grayTwinTried_[id]) {
            // Marked before the attempt, so a failed twin is not tried again on each call.
            grayTwinTried_[id] = true;
            grayTwins_[id] = MakeGrayTwin(cmd.texture);
        }
    }
}

// Where the pixels are kept, writes their luminance straight into a new texture of the same
// size: no render target and no buffer between, so making a large twin holds one copy, not
// three.
SdlTextures::TexturePtr SdlTextures::MakeGrayTwinFromPixels(engine::TextureId id) {
    const SDL_Surface* source = Pixels(id);
    // The loop below reads bytes as red, green, blue, alpha, so another layout is turned away.
    if (!source || source->format->format != kFormat) {
        return {};
    }
    const int w = source->w, h = source->h;
    return Readable(
        w, h, grayTwinPixels_[static_cast<std::size_t>(id)], [&](Uint8* data, int pitch) {
            for (int y = 0; y < h; ++y) {
                const Uint8* in = static_cast<const Uint8*>(source->pixels) + y * source->pitch;
                Uint8* out = data + y * pitch;
                // x counts bytes, not pixels: a width of 3 visits 0, 4 and 8. Alpha is copied as
                // it is, so the twin keeps its shape.
                for (int x = 0; x < w * 4; x += 4) {
                    const Uint8 l = ToByte(Luminance(in[x], in[x + 1], in[x + 2]) / 255.0f);
                    out[x] = out[x + 1] = out[x + 2] = l;
                    out[x + 3] = in[x + 3];
                }
            }
        });
}

// Reads the texture back through a render target (its pixels are not kept) and stores its
// luminance in a new texture of the same size. Null when the renderer cannot read back.
SdlTextures::TexturePtr SdlTextures::MakeGrayTwin(engine::TextureId id) {
    if (readable_) {
        if (TexturePtr twin = MakeGrayTwinFromPixels(id)) {
            return twin;
        }
    }
    SDL_Texture* source = Texture(id);
    const engine::Vec2 size = Size(id);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (!source || w <= 0 || h <= 0 || SDL_RenderTargetSupported(renderer_) != SDL_TRUE) {
        return {};
    }
    TexturePtr target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target) {
        return {};
    }
    std::vector<Uint8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    bool read = false;
    if (SDL_SetRenderTarget(renderer_, target.get()) == 0) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // With blending on, colour would be multiplied by alpha over the cleared target: a red of
        // 200 at alpha 128 would read back as about 100. Blending is restored straight after for
        // normal draws.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, source, nullptr, nullptr);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                    w * 4) == 0;
    }
    // Restored on failure as well, so the caller's target is back before any return.
    SDL_SetRenderTarget(renderer_, previous);
    if (!read) {
        return {};
    }
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const Uint8 l = ToByte(Luminance(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f);
        pixels[i] = pixels[i + 1] = pixels[i + 2] = l;
    }
    // Readable like the colour texture, for its copies.
    return Upload(pixels.data(), w, h, grayTwinPixels_[static_cast<std::size_t>(id)]);
}

}  // namespace platform
