#pragma once

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/Sprite.h"

namespace engine {

class TextureFactory;

// Resources by name under the asset folder: sprites/NAME.png, sounds/NAME.wav.
// Everything is loaded once and kept; pointers stay valid for the engine's life.
class Assets {
  public:
    Assets(std::string root, ImageCodec& codec, TextureFactory& textures, AudioDevice& audio);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;
    ~Assets();

    const std::string& root() const { return root_; }
    std::string PathOf(const std::string& relative) const { return root_ + "/" + relative; }

    // The whole image as one sprite; null when the file is missing or unreadable.
    const Sprite* GetSprite(const std::string& name, float pixelsPerUnit = 128.0f);
    // The image cut into cells of cellW x cellH, row by row from the top, left to right.
    const std::vector<const Sprite*>& LoadSheet(const std::string& name, int cellW, int cellH,
                                                float pixelsPerUnit = 128.0f);
    // A sprite made from pixels in memory (generated at run time); replaces one of that name.
    const Sprite* AddSprite(const std::string& name, const Image& image,
                            float pixelsPerUnit = 128.0f);
    ClipId GetClip(const std::string& name);
    // The image behind a sprite file, for code that reads pixels.
    std::optional<Image> LoadImage(const std::string& name);

    // The shared material of that name, made on first request; every mesh drawing with it sees
    // the colours set on it.
    Material& GetMaterial(const std::string& name);

    ImageCodec& codec() { return codec_; }

    // Decodes every sprite file on a worker thread (when the codec allows), so a scene built
    // later finds its pixels ready instead of decoding them inside one frame.
    void StartDecoding();
    // No decoding is under way.
    bool DecodingDone() const;
    // Decoding was begun (it is begun once).
    bool decodingStarted() const { return !decoding_.empty(); }
    // Lets go of decoded images nobody asked for.
    void DropDecoded();

  private:
    // Decoded on a worker: a large image waits in runs, which take a tenth of its pixels.
    using Decoded = std::variant<Image, PackedImage>;
    bool TakeDecoded(const std::string& name, Decoded& out);
    // The file's pixels, ready or decoded now; false when missing or unreadable.
    bool LoadDecoded(const std::string& name, Decoded& out);
    TextureId MakeTexture(Decoded&& decoded, int& width, int& height);
    // Replaces one of that name in place: whoever holds the old pointer draws the new pixels.
    const Sprite* Keep(const std::string& name, Sprite fresh);

    std::string root_;
    ImageCodec& codec_;
    TextureFactory& textures_;
    AudioDevice& audio_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::vector<std::unique_ptr<Sprite>>> sheetStore_;
    std::map<std::string, std::vector<const Sprite*>> sheets_;
    std::map<std::string, ClipId> clips_;
    std::map<std::string, std::unique_ptr<Material>> materials_;
    std::atomic<bool> stopDecoding_{false};
    std::vector<std::future<std::map<std::string, Decoded>>> decoding_;
    std::map<std::string, Decoded> decoded_;
};

}  // namespace engine
