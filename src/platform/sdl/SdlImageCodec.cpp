#include "platform/sdl/SdlImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/sdl/SdlPngFile.h"

namespace platform {

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// Copies rows between a surface (with its own pitch) and a tightly packed RGBA buffer.
void CopyRows(const std::uint8_t* from, int fromPitch, std::uint8_t* to, int toPitch, int rowBytes,
              int rows) {
    // Row by row because a pitch may exceed the row's bytes: with 12 byte rows and a source pitch
    // of 16, row 2 is read at 32 and written at 24.
    for (int y = 0; y < rows; ++y) {
        std::memcpy(to + static_cast<std::size_t>(y) * toPitch,
                    from + static_cast<std::size_t>(y) * fromPitch, rowBytes);
    }
}

}  // namespace

// Loading PNG support up front; SDL_image keeps it for the life of the process.
SdlImageCodec::SdlImageCodec() {
    IMG_Init(IMG_INIT_PNG);
}

bool SdlImageCodec::SavePng(const engine::Image& image, const std::string& path) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * image.height * 4;
    // A negative size makes the product above meaningless, but the sign tests reject it first. A 2
    // by 3 image must hold exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        return false;
    }
    Surface surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        return false;
    }
    CopyRows(image.rgba.data(), image.width * 4, static_cast<std::uint8_t*>(surface->pixels),
             surface->pitch, image.width * 4, image.height);
    return SavePngFile(*surface, path);
}

std::optional<engine::Image> SdlImageCodec::LoadPng(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0) {
        return std::nullopt;
    }
    engine::Image image(loaded->w, loaded->h);
    // Straight into the image's pixels: the sprites decode four at a time, and a copy
    // between would hold a third large buffer for each.
    if (SDL_MUSTLOCK(loaded.get())) {
        SDL_LockSurface(loaded.get());
    }
    const bool converted = SDL_ConvertPixels(image.width, image.height, loaded->format->format,
                                             loaded->pixels, loaded->pitch, SDL_PIXELFORMAT_RGBA32,
                                             image.rgba.data(), image.width * 4) == 0;
    if (SDL_MUSTLOCK(loaded.get())) {
        SDL_UnlockSurface(loaded.get());
    }
    if (converted) {
        return image;
    }
    // A format the pixel conversion does not take (a palette) goes through a surface.
    Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    loaded.reset();
    if (!rgba || rgba->w != image.width || rgba->h != image.height) {
        return std::nullopt;
    }
    if (SDL_MUSTLOCK(rgba.get())) {
        SDL_LockSurface(rgba.get());
    }
    CopyRows(static_cast<const std::uint8_t*>(rgba->pixels), rgba->pitch, image.rgba.data(),
             image.width * 4, image.width * 4, image.height);
    if (SDL_MUSTLOCK(rgba.get())) {
        SDL_UnlockSurface(rgba.get());
    }
    return image;
}

}  // namespace platform
