#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A texture's pixels on the CPU side: RGBA, 8 bits a channel, row 0 at the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
};

// An image kept as runs of like pixels, for pixels that wait to be used: its panels, glows
// and bands are mostly such runs. Pairs of a run's length and its pixel (the four RGBA bytes
// as one word, in memory order), row after row.
struct PackedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> runs;
};
// The image in runs; nullopt when it is too small to be worth it or its runs would take more
// than a quarter of its pixels.
std::optional<PackedImage> Pack(const Image& image);
Image Unpack(const PackedImage& packed);
// Writes the pixels into rows `pitch` bytes apart (at least width * 4).
void UnpackInto(const PackedImage& packed, std::uint8_t* pixels, int pitch);

// PNG encode/decode, provided by the platform.
class ImageCodec {
  public:
    virtual ~ImageCodec() = default;
    virtual bool SavePng(const Image& image, const std::string& path) = 0;
    virtual std::optional<Image> LoadPng(const std::string& path) = 0;
    // LoadPng may run on another thread while this one goes on.
    virtual bool LoadsInBackground() const { return false; }
};

}  // namespace engine
