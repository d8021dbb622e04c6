#pragma once

#include <optional>
#include <string>

#include "engine/Image.h"

namespace platform {

// PNG files through SDL_image, in and out of the engine's RGBA8 layout.
class SdlImageCodec final : public engine::ImageCodec {
  public:
    SdlImageCodec();
    bool SavePng(const engine::Image& image, const std::string& path) override;
    // Any pixel format the file holds comes back as straight RGBA, row 0 at the top.
    std::optional<engine::Image> LoadPng(const std::string& path) override;
    // SDL_image decodes into surfaces of its own: safe beside the main thread.
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: images load in the foreground there.
    bool LoadsInBackground() const override {
        return false;
    }
#else
    bool LoadsInBackground() const override {
        return true;
    }
#endif
};

}  // namespace platform
