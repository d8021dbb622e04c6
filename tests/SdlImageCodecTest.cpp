#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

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

// Every sprite the game ships, and files without alpha or with a palette, decode to the
// pixels SDL's own surface conversion gives.
TEST(SdlImageCodecTest, FilesDecodeAsSdlConvertsThem) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(std::string(TESSEL_ASSET_DIR) + "/sprites"))
        if (entry.path().extension() == ".png")
            paths.push_back(entry.path().string());
    ASSERT_GT(paths.size(), 20u);
    // Made here: three pixels without alpha, and the same through a palette.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(rgb, nullptr);
    const Uint8 px[9] = {250, 10, 20, 30, 240, 40, 50, 60, 230};
    std::copy(px, px + 9, static_cast<Uint8*>(rgb->pixels));
    SDL_Surface* indexed = SDL_ConvertSurfaceFormat(rgb, SDL_PIXELFORMAT_INDEX8, 0);
    ASSERT_NE(indexed, nullptr);
    for (SDL_Surface* made : {rgb, indexed}) {
        const std::string path = TempPng("made" + std::to_string(paths.size()));
        ASSERT_EQ(IMG_SavePNG(made, path.c_str()), 0) << IMG_GetError();
        paths.push_back(path);
    }
    SDL_FreeSurface(indexed);
    SDL_FreeSurface(rgb);
    platform::SdlImageCodec codec;
    for (const std::string& path : paths) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << path;
        SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(want, nullptr) << path;
        const std::optional<engine::Image> got = codec.LoadPng(path);
        ASSERT_TRUE(got.has_value()) << path;
        ASSERT_EQ(got->width, want->w) << path;
        ASSERT_EQ(got->height, want->h) << path;
        for (int y = 0; y < want->h; ++y) {
            const auto* row = static_cast<const Uint8*>(want->pixels) + y * want->pitch;
            ASSERT_TRUE(
                std::equal(row, row + want->w * 4,
                           got->rgba.begin() + static_cast<std::ptrdiff_t>(y) * want->w * 4))
                << path << " row " << y;
        }
        SDL_FreeSurface(want);
        if (path.rfind(fs::temp_directory_path().string(), 0) == 0)
            fs::remove(path);
    }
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
