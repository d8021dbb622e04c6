#include "platform/sdl/SdlAlsaQuiet.h"

#include <SDL.h>

namespace platform {

namespace {
extern "C" void DropAlsaLine(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

SdlAlsaQuiet::SdlAlsaQuiet() {
    library_ = SDL_LoadObject("libasound.so.2");
    if (!library_) {
        SDL_ClearError();  // no ALSA here: nothing to quiet, and no stale error for the caller
        return;
    }
    setHandler_ =
        reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(library_, "snd_lib_error_set_handler"));
    if (setHandler_) {
        setHandler_(&DropAlsaLine);
    } else {
        SDL_ClearError();
    }
}

SdlAlsaQuiet::~SdlAlsaQuiet() {
    if (setHandler_) {
        setHandler_(nullptr);  // the library's own handler again
    }
    if (library_) {
        SDL_UnloadObject(library_);
    }
}

}  // namespace platform
