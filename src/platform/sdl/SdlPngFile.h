#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// Writes a surface as a PNG file, whole or not at all: the picture is encoded in memory first,
// and a file the disk took only part of is removed again. False when anything failed.
bool SavePngFile(SDL_Surface& surface, const std::string& path);

}  // namespace platform
