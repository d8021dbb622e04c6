#pragma once

namespace platform {

// While alive, the ALSA library keeps its own error lines to itself. On a machine without a
// sound card it otherwise prints eight of them while SDL looks for a device, ahead of the one
// warning the game gives. The library is reached through SDL's loader, so a machine without
// it needs nothing (SDL then does not use ALSA either).
class SdlAlsaQuiet {
  public:
    SdlAlsaQuiet();
    SdlAlsaQuiet(const SdlAlsaQuiet&) = delete;
    SdlAlsaQuiet& operator=(const SdlAlsaQuiet&) = delete;
    ~SdlAlsaQuiet();

  private:
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);

    void* library_ = nullptr;
    SetErrorHandler setHandler_ = nullptr;
};

}  // namespace platform
