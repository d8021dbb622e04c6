#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "../tools/Art.h"
#include "../tools/Sounds.h"
#include "../tools/Wav.h"

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + at, b.begin() + at + 4);
}

TEST(AssetGenTest, WavHeaderDescribesMono16BitPcm) {
    for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{4410}}) {
        const std::vector<std::uint8_t> wav = assetgen::EncodeWav(assetgen::Samples(n, 0.25));
        ASSERT_EQ(wav.size(), 44 + 2 * n);
        EXPECT_EQ(Tag(wav, 0), "RIFF");
        EXPECT_EQ(U32(wav, 4), 36 + 2 * n);
        EXPECT_EQ(Tag(wav, 8), "WAVE");
        EXPECT_EQ(Tag(wav, 12), "fmt ");
        EXPECT_EQ(U32(wav, 16), 16u);
        EXPECT_EQ(U16(wav, 20), 1);  // PCM
        EXPECT_EQ(U16(wav, 22), 1);  // mono
        EXPECT_EQ(U32(wav, 24), 44100u);
        EXPECT_EQ(U32(wav, 28), 88200u);
        EXPECT_EQ(U16(wav, 32), 2);
        EXPECT_EQ(U16(wav, 34), 16);
        EXPECT_EQ(Tag(wav, 36), "data");
        EXPECT_EQ(U32(wav, 40), 2 * n);
    }
}

TEST(AssetGenTest, WavSamplesAreScaledAndClipped) {
    struct Case {
        double in;
        std::int16_t out;
    };
    const Case cases[] = {{0.0, 0},       {1.0, 32767}, {-1.0, -32767}, {0.5, 16384},
                          {-0.25, -8192}, {3.0, 32767}, {-3.0, -32767}};
    assetgen::Samples samples;
    for (const Case& c : cases) {
        samples.push_back(c.in);
    }
    const std::vector<std::uint8_t> wav = assetgen::EncodeWav(samples);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(static_cast<std::int16_t>(U16(wav, 44 + 2 * i)), cases[i].out) << cases[i].in;
    }
}

// Every sound id has its file; each is short, peaks near -6 dBFS and starts and ends silent.
TEST(AssetGenTest, SoundsCoverEveryIdAndEndWithoutClicks) {
    const std::vector<std::string> ids = {
        "SoundBG",          "SoundScore",   "SoundClick",   "SoundLose",    "SoundStop",
        "SoundCollect",     "SoundPutFall", "SoundBoom",    "SoundBop",     "SoundPopup",
        "SoundFinishVideo", "SounCollect1", "SounCollect2", "SounCollect3", "SounReady",
        "SounCollect4",     "SounCollect5", "SoundOverBest"};
    const auto sounds = assetgen::MakeSounds();
    std::set<std::string> names;
    for (const auto& [name, samples] : sounds) {
        SCOPED_TRACE(name);
        names.insert(name);
        ASSERT_FALSE(samples.empty());
        EXPECT_LE(samples.size(), assetgen::SamplesFor(3.0));
        double peak = 0;
        for (const double s : samples) {
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_NEAR(peak, assetgen::kPeak, 1e-9);
        EXPECT_LT(std::abs(samples.front()), 0.01);
        EXPECT_LT(std::abs(samples.back()), 0.01);
    }
    EXPECT_EQ(names, std::set<std::string>(ids.begin(), ids.end()));
}

TEST(AssetGenTest, ScoreTickLoopsSeamlessly) {
    for (const auto& [name, samples] : assetgen::MakeSounds()) {
        if (name != "SoundScore") {
            continue;
        }
        EXPECT_NEAR(samples.size() / static_cast<double>(assetgen::kSampleRate), 0.12, 0.005);
        // The wrap from the last sample to the first is as small as any step inside.
        EXPECT_LT(std::abs(samples.front() - samples.back()), 1e-3);
        return;
    }
    FAIL() << "no SoundScore";
}

std::uint8_t Alpha(const engine::Image& image, int x, int y) {
    return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
}

TEST(AssetGenTest, BlocksHaveClearCornersAndAnOpaqueFace) {
    for (const std::uint32_t jewel : assetgen::kJewels) {
        const engine::Image block = assetgen::Block(jewel);
        ASSERT_EQ(block.width, 128);
        ASSERT_EQ(block.height, 128);
        for (const auto& [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}, {2, 2}}) {
            EXPECT_EQ(Alpha(block, x, y), 0) << std::hex << jewel << " at " << x << "," << y;
        }
        EXPECT_EQ(Alpha(block, 64, 64), 255);
        // Lit top left, shaded bottom right.
        const engine::Color lit = block.GetPixel(12, 20), shaded = block.GetPixel(115, 108);
        EXPECT_GT(lit.r + lit.g + lit.b, shaded.r + shaded.g + shaded.b) << std::hex << jewel;
    }
}

TEST(AssetGenTest, PaletteHuesAreDistinct) {
    std::set<int> hues;
    for (const std::uint32_t jewel : assetgen::kJewels) {
        const assetgen::Rgba c = assetgen::Hex(jewel);
        const double hue = std::atan2(std::sqrt(3.0) * (c.g - c.b), 2 * c.r - c.g - c.b);
        hues.insert(static_cast<int>(std::lround(hue * 180 / 3.14159265 / 15)));  // 15° bins
    }
    EXPECT_EQ(hues.size(), assetgen::kJewels.size());
}

}  // namespace
