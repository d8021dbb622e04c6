// Images waiting to be used are kept as runs of like pixels: unpacked, every byte is back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Image.h"

namespace {

// A panel-like image: bands of one colour with a soft edge every few rows, `noisy` rows of
// pixels that all differ.
// A size with no pixels behind it.
engine::Image Hollow(int w, int h) {
    // Only the size is set, so the width and height promise pixels that rgba does not hold.
    engine::Image image;
    image.width = w;
    image.height = h;
    return image;
}

engine::Image Bands(int w, int h, int noisy = 0) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Four bytes a pixel, row after row; the cast comes first so that the product is not
            // worked out in int.
            const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
            const bool noise = y < noisy;
            // Outside the noise red rises by one every 16 rows. In a noisy row it moves by 7 from
            // pixel to pixel, modulo 256, so no two neighbours match.
            image.rgba[i] = static_cast<std::uint8_t>(noise ? (x * 7 + y) & 255 : y / 16);
            image.rgba[i + 1] = static_cast<std::uint8_t>(noise ? x & 255 : 40);
            image.rgba[i + 2] = static_cast<std::uint8_t>(x < w / 3 ? 200 : 90);
            // The edge pixels cut each plain row into four runs. At width 512 these are x 0, 1 to
            // 169, 170 to 510, and 511.
            image.rgba[i + 3] = static_cast<std::uint8_t>(x == 0 || x == w - 1 ? 128 : 255);
        }
    }
    return image;
}

TEST(ImageRuns, PackOnlyLargeImagesWhoseRunsPay) {
    struct Case {
        const char* what;
        engine::Image image;
        bool packs;
    };
    // The refusals differ in cause: the small image has good runs but too few pixels, the noise
    // has the size but no runs, and the hollow one lacks its bytes.
    const std::vector<Case> cases{
        {"a large banded panel", Bands(512, 400), true},
        {"one colour throughout (a run over every row)", engine::Image(300, 300), true},
        {"a small image", Bands(48, 48), false},
        {"a large image of noise", Bands(256, 256, 256), false},
        {"pixels missing", Hollow(512, 512), false},
    };
    for (const Case& c : cases) {
        const std::optional<engine::PackedImage> packed = engine::Pack(c.image);
        ASSERT_EQ(packed.has_value(), c.packs) << c.what;
        if (!packed)
            continue;
        // At four bytes an entry, the runs may take up to a quarter of the pixels' bytes: 204800
        // of 819200 for the 512 by 400 panel.
        EXPECT_LE(packed->runs.size() * 4, c.image.rgba.size() / 4) << c.what;
        const engine::Image back = engine::Unpack(*packed);
        EXPECT_EQ(back.width, c.image.width) << c.what;
        EXPECT_EQ(back.height, c.image.height) << c.what;
        EXPECT_EQ(back.rgba, c.image.rgba) << c.what;
    }
}

TEST(ImageRuns, UnpackIntoRowsApartKeepsThePaddingAlone) {
    // Three noisy rows put single-pixel runs ahead of the long ones.
    const engine::Image image = Bands(400, 330, 3);
    const std::optional<engine::PackedImage> packed = engine::Pack(image);
    ASSERT_TRUE(packed.has_value());
    // Rows start 1612 bytes apart but hold 1600 bytes of pixels. Writing them end to end would put
    // row 1 into row 0's padding.
    const int pitch = 400 * 4 + 12;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(pitch) * 330, 0xAB);
    engine::UnpackInto(*packed, rows.data(), pitch);
    for (int y = 0; y < 330; ++y) {
        const auto* row = rows.data() + static_cast<std::size_t>(y) * pitch;
        ASSERT_TRUE(std::equal(row, row + 400 * 4,
                               image.rgba.begin() + static_cast<std::ptrdiff_t>(y) * 400 * 4))
            << "row " << y;
        // The 12 bytes after each row must still hold the fill value, the last row's included.
        for (int k = 400 * 4; k < pitch; ++k)
            ASSERT_EQ(row[k], 0xAB) << "row " << y;
    }
}

}  // namespace
