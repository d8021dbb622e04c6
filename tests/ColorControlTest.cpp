/*
 * Checks how the block palette hands out sprites and how it builds the sheet of gray steps behind
 * them. The lookup tests fill the palette by hand, then compare sprite addresses, so a wrong entry
 * or step shows even though the sprites hold no picture. The sheet tests go the other way: small
 * source images pass through the control to a codec that keeps the result in memory, where single
 * pixels are compared with worked values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "game/board/ColorControl.h"

namespace {

// A palette of `entries` colours with `preload` gray steps each, every step its own sprite,
// filled in as Load would from a sheet.
struct Palette {
    // The control keeps pointers into sheet, so sheet gets its full size before the first address
    // is taken. Resizing it later would leave those pointers dangling, and a copied Palette would
    // still point into the original's sheet.
    Palette(int entries, int preload) {
        control.preload = preload;
        sheet.resize(static_cast<std::size_t>(entries) * (preload + 1));
        for (std::size_t k = 0; k < sheet.size(); ++k) {
            sheet[k].name = "BlockAlias_" + std::to_string(k);
        }
        for (int i = 0; i < entries; ++i) {
            std::vector<const engine::Sprite*> ladder;
            for (int j = 0; j <= preload; ++j) {
                ladder.push_back(&Step(i, j));
            }
            control.preloadSprite.push_back(ladder);
            control.sprites.push_back(tessel::SpriteData{ladder[0], i});
        }
    }
    // Sprites lie entry by entry with preload + 1 steps each, step 0 being full colour. With
    // preload 4, entry 2 step 3 is index 2 * 5 + 3 = 13.
    const engine::Sprite& Step(int entry, int step) const {
        return sheet[static_cast<std::size_t>(entry) * (control.preload + 1) + step];
    }
    std::vector<engine::Sprite> sheet;
    tessel::ColorControl control;
};

// The entry is count modulo the palette size, while count itself keeps growing. From 25 the first
// entry is 25 % 9 = 7, then 8, then 0, and after 11 calls count is 36. Eleven calls pass the end
// of nine entries from any start.
TEST(ColorControlTest, RandSpriteDataRotatesFromCountAndWraps) {
    for (const int start : {0, 4, 8, 25}) {
        Palette p(9, 4);
        p.control.count = start;
        for (int call = 0; call < 11; ++call) {
            // The peek must come before the draw, because drawing advances count and a later peek
            // would show the following entry.
            const tessel::SpriteData next = p.control.GetNextSpriteData();
            const tessel::SpriteData taken = p.control.GetRandSpriteData();
            const int expected = (start + call) % 9;
            EXPECT_EQ(taken.ID, expected) << "start " << start << " call " << call;
            EXPECT_EQ(taken.sprite, &p.Step(expected, 0));
            EXPECT_EQ(next.ID, taken.ID);
            EXPECT_EQ(next.sprite, taken.sprite);
        }
        EXPECT_EQ(p.control.count, start + 11);
    }
}

TEST(ColorControlTest, NextSpriteDataDoesNotAdvance) {
    Palette p(9, 4);
    p.control.count = 3;
    EXPECT_EQ(p.control.GetNextSpriteData().ID, 3);
    EXPECT_EQ(p.control.GetNextSpriteData().ID, 3);
    EXPECT_EQ(p.control.count, 3);
}

TEST(ColorControlTest, GetSpriteDataIsThePaletteEntry) {
    Palette p(9, 4);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(p.control.GetSpriteData(i).ID, i);
        EXPECT_EQ(p.control.GetSpriteData(i).sprite, &p.Step(i, 0));
    }
}

// Exact halves go to the even step: 4 * 0.125 = 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. Rounding
// halves up would give 1 and 3 for the first and last. The cap then holds t = 1 and even 1.2 at
// step 3.
TEST(ColorControlTest, GetSpriteRoundsHalfToEvenAndStopsBeforeFullGray) {
    struct Case {
        float t;
        int step;
    };
    // preload 4: step = round(4t), at most 3.
    const Case cases[] = {{0.0f, 0},   {0.125f, 0}, {0.375f, 2}, {0.5f, 2},
                          {0.625f, 2}, {0.8f, 3},   {1.0f, 3},   {1.2f, 3}};
    Palette p(9, 4);
    for (const Case& c : cases) {
        for (const int id : {0, 5, 8}) {
            EXPECT_EQ(p.control.GetSprite(id, c.t), &p.Step(id, c.step)) << "t " << c.t;
        }
    }
}

// Uses the same rounding as GetSprite but without the cap at preload - 1: 4 * 0.875 = 3.5 rounds
// to 4, the fully gray step. One sprite per palette entry comes back, in palette order.
TEST(ColorControlTest, GrayscaleSpritesReachFullGray) {
    struct Case {
        float t;
        int step;
    };
    const Case cases[] = {{0.0f, 0}, {0.625f, 2}, {0.875f, 4}, {1.0f, 4}};
    Palette p(9, 4);
    for (const Case& c : cases) {
        const std::vector<const engine::Sprite*> all = p.control.GrayscaleSprites(c.t);
        ASSERT_EQ(all.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(all[i], &p.Step(i, c.step)) << "t " << c.t << " entry " << i;
        }
    }
}

// Remembers what it was asked to write.
class RecordingCodec final : public engine::ImageCodec {
  public:
    // What SavePng answers, so a test can play a failed write without touching the disk.
    bool result = true;
    std::string path;
    std::optional<engine::Image> saved;
    // Stores a copy of the image, so the test can inspect it after the caller's own image is gone.
    // Path and image are recorded even when the reported result is false.
    bool SavePng(const engine::Image& image, const std::string& p) override {
        saved = image;
        path = p;
        return result;
    }
    std::optional<engine::Image> LoadPng(const std::string&) override { return std::nullopt; }
};

struct Rgba8 {
    int r, g, b, a;
};

// Pixels are given row by row: index 2 is x 0, y 1. The 0 to 255 values are scaled to the 0 to 1
// range that SetPixel is given, and the array reference accepts exactly four pixels.
engine::Image Source(const Rgba8 (&px)[4]) {
    engine::Image image(2, 2);
    for (int k = 0; k < 4; ++k) {
        image.SetPixel(k % 2, k / 2,
                       {px[k].r / 255.0f, px[k].g / 255.0f, px[k].b / 255.0f, px[k].a / 255.0f});
    }
    return image;
}

// Four bytes a pixel, rows one after another: pixel (5, 3) of a sheet 6 wide starts at (3 * 6 + 5)
// * 4 = 92.
Rgba8 At(const engine::Image& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

TEST(ColorControlTest, AliasSheetBlendsEachStepTowardsLuminance) {
    // Two 2x2 sources, two gray steps: a sheet 3 x 2 wide and 2 x 2 high.
    const Rgba8 first[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 255, 128}, {0, 0, 0, 0}};
    const Rgba8 second[4] = {
        {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}};
    tessel::ColorControl control;
    control.spriteTexs = {Source(first), Source(second)};
    control.preload = 2;
    control.width = 2;
    control.height = 2;
    control.dataFolder = "/out/sprites";
    RecordingCodec codec;
    control.codec = &codec;

    ASSERT_TRUE(control.CreateAliasBlock());
    EXPECT_EQ(codec.path, "/out/sprites/BlockAlias.png");
    ASSERT_TRUE(codec.saved.has_value());
    const engine::Image& sheet = *codec.saved;
    ASSERT_EQ(sheet.width, 6);
    ASSERT_EQ(sheet.height, 4);

    // Luminance: red 0.2126, green 0.7152, blue 0.0722, white 1. Step j mixes by j / 2.
    struct Case {
        int x, y;
        Rgba8 expected;
    };
    // A sheet pixel is at x = step * 2 + source x and y = source index * 2 + source y, so (3, 0)
    // is the green pixel at step 1. Each channel moves towards luminance: red half way is (1 +
    // 0.2126) / 2 = 0.6063, or about 155 of 255.
    const Case cases[] = {
        {0, 0, {255, 0, 0, 255}},      // red, step 0
        {2, 0, {155, 27, 27, 255}},    // red half way: 0.6063, 0.1063
        {4, 0, {54, 54, 54, 255}},     // red fully gray: 0.2126
        {3, 0, {91, 219, 91, 255}},    // green half way: 0.3576, 0.8576
        {5, 0, {182, 182, 182, 255}},  // green fully gray: 0.7152
        {4, 1, {255, 255, 255, 128}},  // white stays white, alpha copied
        {5, 1, {0, 0, 0, 0}},          // clear stays clear
        {0, 2, {0, 0, 255, 255}},      // second source on the second band
        {5, 3, {18, 18, 18, 255}},     // blue fully gray: 0.0722
    };
    for (const Case& c : cases) {
        const Rgba8 got = At(sheet, c.x, c.y);
        SCOPED_TRACE("pixel " + std::to_string(c.x) + "," + std::to_string(c.y));
        // One level of slack lets the conversion to bytes either round or truncate. Alpha is not
        // blended, so it must match exactly.
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        EXPECT_EQ(got.a, c.expected.a);
    }
}

TEST(ColorControlTest, SaveReportsWhatTheCodecReports) {
    tessel::ColorControl control;
    control.dataFolder = "dir";
    engine::Image image(1, 1);
    EXPECT_FALSE(control.SaveTextureToFile(image, "none")) << "no codec and no engine";
    RecordingCodec codec;
    codec.result = false;
    control.codec = &codec;
    EXPECT_FALSE(control.SaveTextureToFile(image, "x"));
    // The path is the folder, a slash, the name and the .png ending, and it reaches the codec even
    // though this write reports failure.
    EXPECT_EQ(codec.path, "dir/x.png");
    codec.result = true;
    EXPECT_TRUE(control.SaveTextureToFile(image, "y"));
}

}  // namespace
