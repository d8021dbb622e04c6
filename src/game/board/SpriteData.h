#pragma once

#include "engine/Sprite.h"

namespace tessel {

// One palette entry: the full-colour sprite and its index in the palette (0 to 8).
struct SpriteData {
    const engine::Sprite* sprite = nullptr;
    int ID = 0;
};

}  // namespace tessel
