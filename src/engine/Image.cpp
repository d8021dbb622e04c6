/*
 * Packs RGBA pixels into runs of equal neighbours and spreads them out again, and reads or writes
 * single pixels as float colours. Pack gives up with nullopt when runs would not pay, so its
 * caller keeps the plain image. Unpack sizes a fresh image and lets UnpackInto fill it with
 * tightly packed rows.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Smaller images cost little either way.
constexpr std::size_t kPackFromBytes = std::size_t{16} << 10;
constexpr std::size_t kPackedShare = 2;
}  // namespace

std::optional<PackedImage> Pack(const Image& image) {
    const std::size_t count = static_cast<std::size_t>(std::max(0, image.width)) *
                              static_cast<std::size_t>(std::max(0, image.height));
    // A negative side counts as 0 and ends here too; 64 x 64 pixels (16384 bytes) is just enough
    // to go on.
    if (count * 4 < kPackFromBytes || image.rgba.size() < count * 4) {
        return std::nullopt;
    }
    PackedImage packed{image.width, image.height, {}};
    std::vector<std::uint32_t>& runs = packed.runs;
    // Each run takes two words, so 4096 pixels may use 2048 words, or 1024 runs.
    const std::size_t limit = count / kPackedShare;  // in words, as a pixel is one
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = 0;
        std::memcpy(&p, image.rgba.data() + i * 4, 4);
        // The empty test comes first: last starts at 0, which a first pixel may equal with no run
        // to extend. A full counter starts a new run.
        if (!runs.empty() && p == last && runs[runs.size() - 2] < UINT32_MAX) {
            ++runs[runs.size() - 2];
            continue;
        }
        if (runs.size() + 2 > limit) {
            return std::nullopt;
        }
        runs.push_back(1);
        runs.push_back(p);
        last = p;
    }
    runs.shrink_to_fit();
    return packed;
}

void UnpackInto(const PackedImage& packed, std::uint8_t* pixels, int pitch) {
    const int w = packed.width;
    std::uint8_t* row = pixels;
    int x = 0, y = 0;
    for (std::size_t k = 0; k + 1 < packed.runs.size() && y < packed.height; k += 2) {
        const std::uint32_t p = packed.runs[k + 1];
        for (std::uint32_t left = packed.runs[k]; left > 0 && y < packed.height;) {
            // Runs ignore row ends, so each is cut at the edge: with w 10 and x 8, a run of 5
            // writes 2 pixels, then 3 on the next row.
            const int n =
                static_cast<int>(std::min<std::uint32_t>(left, static_cast<std::uint32_t>(w - x)));
            for (int i = 0; i < n; ++i) {
                std::memcpy(row + static_cast<std::size_t>(x + i) * 4, &p, 4);
            }
            left -= static_cast<std::uint32_t>(n);
            x += n;
            if (x == w) {
                x = 0;
                ++y;
                // Bytes between the row's end and the pitch stay untouched.
                row += pitch;
            }
        }
    }
}

Image Unpack(const PackedImage& packed) {
    Image image(packed.width, packed.height);
    UnpackInto(packed, image.rgba.data(), packed.width * 4);
    return image;
}

Color Image::GetPixel(int x, int y) const {
    // Unchecked: x and y must satisfy Contains.
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

void Image::SetPixel(int x, int y, const Color& c) {
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    rgba[i] = ToByte(c.r);
    rgba[i + 1] = ToByte(c.g);
    rgba[i + 2] = ToByte(c.b);
    rgba[i + 3] = ToByte(c.a);
}

}  // namespace engine
