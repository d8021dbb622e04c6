/*
 * Turns names into sprites, sheets, clips and materials, keeping what it made in maps so that a
 * repeated request gets the same object. Image requests go through LoadDecoded, which prefers
 * pixels the workers prepared and otherwise reads the file on the spot; MakeTexture then turns
 * them into a texture. StartDecoding fills the futures in decoding_, TakeDecoded moves their
 * results into decoded_, and DropDecoded frees the leftovers. The maps are touched only on the
 * calling thread, since workers build maps of their own.
 */
#include "engine/Assets.h"

#include <chrono>
#include <filesystem>

#include "engine/Renderer.h"

namespace engine {

Assets::Assets(std::string root, ImageCodec& codec, TextureFactory& textures, AudioDevice& audio)
    : root_(std::move(root)), codec_(codec), textures_(textures), audio_(audio) {}

Assets::~Assets() {
    // A game closed during the loading lights waits for one image per worker, not for all.
    stopDecoding_ = true;
    for (auto& part : decoding_)
        if (part.valid())
            part.wait();
}

// Uses up the prepared pixels, if there are any: a later sprite or sheet of this name has to
// decode the file again.
std::optional<Image> Assets::LoadImage(const std::string& name) {
    Decoded decoded;
    if (!LoadDecoded(name, decoded))
        return std::nullopt;
    if (PackedImage* packed = std::get_if<PackedImage>(&decoded))
        return Unpack(*packed);
    return std::get<Image>(std::move(decoded));
}

bool Assets::LoadDecoded(const std::string& name, Decoded& out) {
    if (TakeDecoded(name, out))
        return true;
    // No worker is still decoding here, because TakeDecoded has waited for them all.
    std::optional<Image> image = codec_.LoadPng(PathOf("sprites/" + name + ".png"));
    if (!image)
        return false;
    out = std::move(*image);
    return true;
}

TextureId Assets::MakeTexture(Decoded&& decoded, int& width, int& height) {
    if (PackedImage* packed = std::get_if<PackedImage>(&decoded)) {
        // The size is read first, since the move below gives the packed image away.
        width = packed->width;
        height = packed->height;
        return textures_.CreatePackedTexture(std::move(*packed));
    }
    const Image& image = std::get<Image>(decoded);
    width = image.width;
    height = image.height;
    return textures_.CreateTexture(image);
}

void Assets::StartDecoding() {
    // Collected futures stay in the vector, so once workers have been launched further calls
    // return here.
    if (!decoding_.empty() || !codec_.LoadsInBackground())
        return;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty listing instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(PathOf("sprites"), ec))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().stem().string());
    // A few workers, each taking every n-th file.
    constexpr std::size_t kWorkers = 4;
    for (std::size_t w = 0; w < kWorkers && w < names.size(); ++w)
        decoding_.push_back(std::async(std::launch::async, [this, w, names] {
            std::map<std::string, Decoded> out;
            // With 10 files, worker 1 takes indexes 1, 5 and 9. No two workers share a file, and
            // the stop flag is read between images.
            for (std::size_t i = w; i < names.size() && !stopDecoding_; i += kWorkers) {
                std::optional<Image> image = codec_.LoadPng(PathOf("sprites/" + names[i] + ".png"));
                if (!image)
                    continue;
                // Every file is decoded at once: only runs keep the whole set small.
                if (std::optional<PackedImage> packed = Pack(*image))
                    out.emplace(names[i], std::move(*packed));
                else
                    out.emplace(names[i], std::move(*image));
            }
            return out;
        }));
}

bool Assets::DecodingDone() const {
    // A zero wait only polls. Parts already collected are no longer valid and count as done.
    for (const auto& part : decoding_)
        if (part.valid() && part.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
    return true;
}

void Assets::DropDecoded() {
    Decoded none;
    // Called for its side effect: it waits for the workers and gathers their results, so the clear
    // below frees those too.
    TakeDecoded("", none);
    decoded_.clear();
}

// Each decoded image is handed out once; a second asker decodes its own.
bool Assets::TakeDecoded(const std::string& name, Decoded& out) {
    // Blocks until every worker is done, whichever one holds the name. get() leaves the future
    // invalid, so each result is merged once.
    for (auto& part : decoding_)
        if (part.valid())
            decoded_.merge(part.get());
    auto it = decoded_.find(name);
    if (it == decoded_.end())
        return false;
    out = std::move(it->second);
    decoded_.erase(it);
    return true;
}

const Sprite* Assets::GetSprite(const std::string& name, float pixelsPerUnit) {
    // The first request fixes pixelsPerUnit. Sprites from AddSprite are found here too, without
    // looking for a file.
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second.get();
    Decoded decoded;
    if (!LoadDecoded(name, decoded))
        return nullptr;
    int width = 0, height = 0;
    const TextureId texture = MakeTexture(std::move(decoded), width, height);
    if (width <= 0 || height <= 0)
        return nullptr;
    return Keep(name, Sprite{name, texture, 0, 0, width, height, pixelsPerUnit});
}

const Sprite* Assets::AddSprite(const std::string& name, const Image& image, float pixelsPerUnit) {
    return Keep(name, Sprite{name, textures_.CreateTexture(image), 0, 0, image.width, image.height,
                             pixelsPerUnit});
}

const Sprite* Assets::Keep(const std::string& name, Sprite fresh) {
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
    // A failed load leaves an empty entry, so the next call tries again. Once cut, the cells are
    // returned whatever size is asked for.
    std::vector<const Sprite*>& cells = sheets_[name];
    if (!cells.empty() || cellW <= 0 || cellH <= 0)
        return cells;
    Decoded decoded;
    if (!LoadDecoded(name, decoded))
        return cells;
    int width = 0, height = 0;
    const TextureId texture = MakeTexture(std::move(decoded), width, height);
    auto& store = sheetStore_[name];
    // Only whole cells are cut: a 100 x 64 image in 32 x 32 cells gives columns at 0, 32 and 64 in
    // two rows, and the last 4 pixels of width are left out.
    for (int y = 0; y + cellH <= height; y += cellH) {
        for (int x = 0; x + cellW <= width; x += cellW) {
            // The number is the count of cells so far, so those six are name_0 to name_5.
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
    // Failures are not remembered, so a later request tries the file again.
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
