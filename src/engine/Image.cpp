/*
 * Converts single pixels between stored bytes and colour channels from 0 to 1.
 */
#include "engine/Image.h"

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

Color Image::GetPixel(int x, int y) const {
    // The caller keeps x and y inside the image. At width 10, pixel (3, 2) starts at byte 92.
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
