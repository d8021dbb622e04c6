#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "game/board/SpriteData.h"

namespace tessel {

// The block palette: each colour with its ladder of grayer steps, and the colour rotation
// that gives every new piece the next colour.
class ColorControl : public engine::Component {
  public:
    // Scene settings.
    std::vector<SpriteData> sprites;
    int preload = 0;
    std::vector<engine::Image> spriteTexs;
    int width = 0;
    int height = 0;
    // Where SaveTextureToFile writes, and what encodes it (the engine's codec when null).
    std::string dataFolder;
    engine::ImageCodec* codec = nullptr;

    int count = 0;
    // preloadSprite[i][j]: colour i at gray step j, 0 full colour to preload fully gray.
    std::vector<std::vector<const engine::Sprite*>> preloadSprite;

    void Awake() override;
    void Load();

    SpriteData GetSpriteData(int index) const;
    SpriteData GetRandSpriteData();
    SpriteData GetNextSpriteData() const;
    // Colour ID at gray level t (0 full colour, 1 fully gray), never the last, fully gray step.
    const engine::Sprite* GetSprite(int ID, float t) const;
    std::vector<const engine::Sprite*> GrayscaleSprites(float t) const;

    // Authoring: builds the "BlockAlias" sheet from spriteTexs and saves it. False when the
    // file could not be written.
    bool CreateAliasBlock();
    // The sheet CreateAliasBlock saves: colour i on the i-th band of rows, steps left to right.
    engine::Image BuildAliasTexture() const;
    bool SaveTextureToFile(const engine::Image& texture, const std::string& name);

  private:
    const engine::Sprite* StepSprite(int ID, int step) const;
};

}  // namespace tessel
