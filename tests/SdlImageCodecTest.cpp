#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include "platform/sdl/SdlImageCodec.h"

namespace {

namespace fs = std::filesystem;

std::string TempPng(const std::string& stem) {
    return (fs::temp_directory_path() /
            ("tessel_codec_" + std::to_string(::getpid()) + "_" + stem + ".png"))
        .string();
}

TEST(SdlImageCodecTest, PngRoundTripKeepsChannelsAndRows) {
    // Every pixel different in every channel, alpha included, so a swapped channel or a
    // flipped row shows.
    engine::Image image(3, 2);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        image.rgba[i] = static_cast<std::uint8_t>(10 + i * 9);
    }
    const std::string path = TempPng("roundtrip");
    platform::SdlImageCodec codec;
    ASSERT_TRUE(codec.SavePng(image, path));
    const std::optional<engine::Image> back = codec.LoadPng(path);
    fs::remove(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, image.rgba);
}

TEST(SdlImageCodecTest, FailuresAreReported) {
    platform::SdlImageCodec codec;
    EXPECT_FALSE(codec.LoadPng(TempPng("missing")).has_value());
    engine::Image broken(2, 2);
    broken.rgba.resize(3);  // fewer bytes than its size says
    EXPECT_FALSE(codec.SavePng(broken, TempPng("broken")));
    EXPECT_FALSE(codec.SavePng(engine::Image(), TempPng("empty")));
    EXPECT_FALSE(codec.SavePng(engine::Image(1, 1), "/nonexistent-dir/for/sure/x.png"));
}

// Pixels that do not compress, so the file is far larger than the limit below.
engine::Image Noise(int side) {
    engine::Image image(side, side);
    std::mt19937 random(7);
    for (auto& byte : image.rgba)
        byte = static_cast<std::uint8_t>(random());
    return image;
}

TEST(SdlImageCodecTest, AFullDiskIsAFailure) {
    platform::SdlImageCodec codec;
    EXPECT_FALSE(codec.SavePng(Noise(16), "/dev/full"));
}

// The disk takes the first few kilobytes and refuses the rest: nothing cut off is left behind.
TEST(SdlImageCodecTest, AFileCutOffIsAFailureAndRemoved) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string path = TempPng("cutoff");
    platform::SdlImageCodec codec;
    const bool saved = codec.SavePng(Noise(64), path);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(fs::exists(path)) << "a cut-off PNG was left at " << path;
    fs::remove(path);
}

}  // namespace
