#include "engine/Assets.h"

#include "engine/Renderer.h"

namespace engine {

Assets::Assets(std::string root, ImageCodec& codec, TextureFactory& textures, AudioDevice& audio)
    : root_(std::move(root)), codec_(codec), textures_(textures), audio_(audio) {}

std::optional<Image> Assets::LoadImage(const std::string& name) {
    return codec_.LoadPng(PathOf("sprites/" + name + ".png"));
}

const Sprite* Assets::GetSprite(const std::string& name, float pixelsPerUnit) {
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second.get();
    const std::optional<Image> image = LoadImage(name);
    if (!image || image->width <= 0 || image->height <= 0)
        return nullptr;
    return AddSprite(name, *image, pixelsPerUnit);
}

const Sprite* Assets::AddSprite(const std::string& name, const Image& image, float pixelsPerUnit) {
    Sprite fresh{name,         textures_.CreateTexture(image), 0, 0, image.width, image.height,
                 pixelsPerUnit};
    auto& slot = sprites_[name];
    // Replace in place: whoever holds the old pointer now draws the new pixels.
    if (slot)
        *slot = std::move(fresh);
    else
        slot = std::make_unique<Sprite>(std::move(fresh));
    return slot.get();
}

const std::vector<const Sprite*>& Assets::LoadSheet(const std::string& name, int cellW, int cellH,
                                                    float pixelsPerUnit) {
    std::vector<const Sprite*>& cells = sheets_[name];
    if (!cells.empty() || cellW <= 0 || cellH <= 0)
        return cells;
    const std::optional<Image> image = LoadImage(name);
    if (!image)
        return cells;
    const TextureId texture = textures_.CreateTexture(*image);
    auto& store = sheetStore_[name];
    for (int y = 0; y + cellH <= image->height; y += cellH) {
        for (int x = 0; x + cellW <= image->width; x += cellW) {
            const std::string cellName = name + "_" + std::to_string(store.size());
            store.push_back(std::make_unique<Sprite>(
                Sprite{cellName, texture, x, y, cellW, cellH, pixelsPerUnit}));
            cells.push_back(store.back().get());
        }
    }
    return cells;
}

ClipId Assets::GetClip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end())
        return it->second;
    const ClipId id = audio_.LoadClip(root_ + "/sounds/" + name + ".wav", name);
    if (id != kNoClip)
        clips_.emplace(name, id);
    return id;
}

Material& Assets::GetMaterial(const std::string& name) {
    std::unique_ptr<Material>& m = materials_[name];
    if (!m)
        m = std::make_unique<Material>();
    return *m;
}

}  // namespace engine
