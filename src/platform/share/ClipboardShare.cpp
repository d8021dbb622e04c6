#include "platform/share/ClipboardShare.h"

#include <SDL.h>

#include <iostream>

namespace platform {

std::string ClipboardShare::Share(const std::string& /*subject*/, const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        // Saying "copied" now would be untrue: no notice, one line for whoever runs the game.
        std::cerr << "warning: cannot put the link on the clipboard (SDL: " << SDL_GetError()
                  << ")\n";
        return {};
    }
    return kNotice;
}

}  // namespace platform
