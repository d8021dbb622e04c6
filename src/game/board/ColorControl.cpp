/*
 * Keeps the block palette and its gray ladders, and hands out colours and sprites from them. Awake
 * picks a random starting colour, then Load cuts the "BlockAlias" sheet into one ladder per
 * colour. The lookups answer from those ladders, with null for a step that is not there.
 * BuildAliasTexture draws the same sheet from the source images, in the row and step order that
 * Load reads back, so the two must change together.
 */
#include "game/board/ColorControl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace tessel {

void ColorControl::Awake() {
    count = engine().random.Range(0, static_cast<int>(sprites.size()));
    Load();
}

// The sheet is read colour by colour, preload + 1 steps each: with preload 4, colour 2 at step 3
// is sprite 2 * 5 + 3 = 13.
void ColorControl::Load() {
    const std::vector<const engine::Sprite*>& sheet =
        engine().assets().LoadSheet("BlockAlias", width, height);
    const std::size_t steps = static_cast<std::size_t>(std::max(preload, 0)) + 1;
    preloadSprite.assign(sprites.size(), {});
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // A short sheet leaves the missing steps out rather than reading past its end.
        for (std::size_t j = 0; j < steps; ++j) {
            const std::size_t index = i * steps + j;
            if (index >= sheet.size()) {
                break;
            }
            preloadSprite[i].push_back(sheet[index]);
        }
        // A colour with an empty ladder keeps the sprite set in the scene.
        if (!preloadSprite[i].empty()) {
            sprites[i].sprite = preloadSprite[i][0];
        }
    }
}

SpriteData ColorControl::GetSpriteData(int index) const {
    // A colour outside the palette has no sprite.
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        return SpriteData{nullptr, index};
    }
    return sprites[index];
}

// Takes the current colour and then moves the rotation on; GetNextSpriteData only peeks, so it
// names the colour the next call here will return.
SpriteData ColorControl::GetRandSpriteData() {
    SpriteData data = GetNextSpriteData();
    ++count;
    return data;
}

SpriteData ColorControl::GetNextSpriteData() const {
    if (sprites.empty()) {
        return SpriteData{};
    }
    const int n = static_cast<int>(sprites.size());
    // The second modulo keeps a negative count in range: with 9 colours, -1 gives (-1 + 9) % 9 =
    // 8.
    return sprites[((count % n) + n) % n];
}

const engine::Sprite* ColorControl::StepSprite(int ID, int step) const {
    if (ID < 0 || ID >= static_cast<int>(preloadSprite.size())) {
        return nullptr;
    }
    const std::vector<const engine::Sprite*>& ladder = preloadSprite[ID];
    if (step < 0 || step >= static_cast<int>(ladder.size())) {
        return nullptr;
    }
    return ladder[step];
}

const engine::Sprite* ColorControl::GetSprite(int ID, float t) const {
    // The last, fully gray step is left to GrayscaleSprites.
    const int step = std::min(engine::RoundHalfEven(preload * t), preload - 1);
    // With preload 10, t = 1 rounds to step 10 and is held at 9. With preload 0 the cap is -1, and
    // the lower bound brings it back to step 0.
    return StepSprite(ID, std::max(step, 0));
}

std::vector<const engine::Sprite*> ColorControl::GrayscaleSprites(float t) const {
    const int step = engine::RoundHalfEven(preload * t);
    std::vector<const engine::Sprite*> result;
    result.reserve(preloadSprite.size());
    for (int i = 0; i < static_cast<int>(preloadSprite.size()); ++i) {
        // Every ladder adds an entry, null if the step is missing, so the result can be indexed by
        // colour ID.
        result.push_back(StepSprite(i, step));
    }
    return result;
}

engine::Image ColorControl::BuildAliasTexture() const {
    const int steps = std::max(preload, 0) + 1;
    engine::Image texture(steps * width, static_cast<int>(spriteTexs.size()) * height);
    for (int i = 0; i < static_cast<int>(spriteTexs.size()); ++i) {
        const engine::Image& source = spriteTexs[i];
        for (int j = 0; j < steps; ++j) {
            // With no gray steps the one step is the colour itself.
            const float k = preload > 0 ? engine::Clamp01(static_cast<float>(j) / preload) : 0.0f;
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < height; ++y) {
                    // A source smaller than the block size leaves the rest of its tile unpainted.
                    if (!source.Contains(x, y)) {
                        continue;
                    }
                    const engine::Color c = source.GetPixel(x, y);
                    // The Rec. 709 luminance weights make the gray as bright as the colour. Pure
                    // red has L = 0.2126, so at k = 0.5 it becomes about (0.606, 0.106, 0.106).
                    const float L = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
                    texture.SetPixel(
                        x + j * width, y + i * height,
                        {c.r + (L - c.r) * k, c.g + (L - c.g) * k, c.b + (L - c.b) * k, c.a});
                }
            }
        }
    }
    return texture;
}

bool ColorControl::CreateAliasBlock() {
    return SaveTextureToFile(BuildAliasTexture(), "BlockAlias");
}

bool ColorControl::SaveTextureToFile(const engine::Image& texture, const std::string& name) {
    engine::ImageCodec* encoder = codec;
    // The engine's codec is reached through the node, so a detached component needs its own codec
    // or the save returns false.
    if (encoder == nullptr && HasNode()) {
        encoder = &engine().assets().codec();
    }
    if (encoder == nullptr) {
        return false;
    }
    return encoder->SavePng(texture, dataFolder + "/" + name + ".png");
}

}  // namespace tessel
