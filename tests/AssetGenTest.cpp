#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "../tools/Art.h"
#include "../tools/ScreenArt.h"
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

// The screens' sprites, painted once for all the tests below.
const std::map<std::string, engine::Image>& ScreenSprites() {
    static const std::map<std::string, engine::Image> sprites = [] {
        std::map<std::string, engine::Image> byName;
        for (auto& [name, image] : assetgen::ScreenSprites()) {
            EXPECT_TRUE(byName.emplace(name, std::move(image)).second) << "twice: " << name;
        }
        return byName;
    }();
    return sprites;
}

int Brightness(const engine::Image& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
    return image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2];
}

struct SpriteSize {
    std::string name;
    int w, h;
};

std::vector<SpriteSize> ExpectedScreenSprites() {
    std::vector<SpriteSize> v = {
        {"panel", 1024, 1280},       {"panel_pause", 896, 1408}, {"pane_score", 768, 384},
        {"pane_best", 640, 224},     {"icon_play", 192, 192},    {"icon_resume", 128, 128},
        {"icon_pause", 128, 128},    {"icon_rate", 128, 128},    {"icon_more", 128, 128},
        {"icon_settings", 128, 128}, {"icon_share", 128, 128},   {"icon_quit", 128, 128},
        {"icon_restart", 128, 128},  {"icon_replay", 128, 128},  {"trophy", 384, 384},
        {"trophy_glow", 512, 512},   {"new_best", 640, 224},     {"new_best_star", 256, 256},
        {"sunburst", 1024, 1024},    {"notice_pill", 512, 112},  {"banner_strip", 256, 160},
        {"app_icon", 256, 256},      {"app_icon_512", 512, 512}, {"sparkle", 256, 256},
        {"app_icon_192", 192, 192},
    };
    // The app's icon at every size a desktop asks for.
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        v.push_back({"app_icon_" + std::to_string(size), size, size});
    }
    // The pictures of the mode buttons and the lists' close mark.
    for (const char* icon : {"icon_daily", "icon_challenges", "icon_stats", "icon_close"}) {
        v.push_back({icon, 128, 128});
    }
    for (const char* tone : {"green", "blue", "amber", "violet", "red", "teal"}) {
        v.push_back({std::string("pill_") + tone, 704, 192});
        v.push_back({std::string("button_round_") + tone, 288, 288});
    }
    for (const char* set : {"", "1", "2"}) {
        v.push_back({std::string("icon_sound_on") + set, 128, 128});
        v.push_back({std::string("icon_sound_off") + set, 128, 128});
    }
    return v;
}

// Exactly the expected names, each at its size, each with something painted.
TEST(AssetGenTest, ScreenSpritesHaveTheirNamesSizesAndPaint) {
    const auto& sprites = ScreenSprites();
    std::set<std::string> expectedNames;
    for (const SpriteSize& e : ExpectedScreenSprites()) {
        SCOPED_TRACE(e.name);
        expectedNames.insert(e.name);
        const auto it = sprites.find(e.name);
        ASSERT_NE(it, sprites.end());
        const engine::Image& image = it->second;
        EXPECT_EQ(image.width, e.w);
        EXPECT_EQ(image.height, e.h);
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(e.w) * e.h * 4);
        std::uint8_t peak = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                peak = std::max(peak, Alpha(image, x, y));
            }
        }
        EXPECT_GT(peak, 80);
    }
    std::set<std::string> names;
    for (const auto& entry : sprites) {
        names.insert(entry.first);
    }
    EXPECT_EQ(names, expectedNames);
}

// Shapes sit inside their sprite with clear corners; only the banner strip is painted edge to
// edge, so it can be stretched along the screen's bottom.
TEST(AssetGenTest, ScreenSpritesHaveClearCornersExceptTheBannerStrip) {
    for (const auto& [name, image] : ScreenSprites()) {
        SCOPED_TRACE(name);
        const int r = image.width - 1, b = image.height - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {r, 0}, {0, b}, {r, b}}) {
            if (name == "banner_strip") {
                EXPECT_GT(Alpha(image, x, y), 200) << x << "," << y;
            } else {
                EXPECT_EQ(Alpha(image, x, y), 0) << x << "," << y;
            }
        }
    }
}

// Icons are white shapes (the scene may tint them) over a faint shadow.
TEST(AssetGenTest, IconsAreOpaqueWhiteGlyphs) {
    int icons = 0;
    for (const auto& [name, image] : ScreenSprites()) {
        if (name.rfind("icon_", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(name);
        ++icons;
        int opaqueWhite = 0, opaque = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (Alpha(image, x, y) == 255) {
                    ++opaque;
                    opaqueWhite += Brightness(image, x, y) == 3 * 255;
                }
            }
        }
        // A glyph covers a good part of its square, and all of it is white.
        EXPECT_GT(opaque, image.width * image.height / 12);
        EXPECT_EQ(opaqueWhite, opaque);
    }
    EXPECT_EQ(icons, 20);
    const auto& s = ScreenSprites();
    for (const char* set : {"", "1", "2"}) {
        EXPECT_NE(s.at(std::string("icon_sound_on") + set).rgba,
                  s.at(std::string("icon_sound_off") + set).rgba)
            << set;
    }
}

// Button faces are lit like the blocks: brighter at the top-left of the face than at its
// bottom-right, opaque in the middle, and the sprite's centre is the face's centre.
TEST(AssetGenTest, ButtonFacesAreLitTopLeftAndCentred) {
    struct Probe {
        std::string prefix;
        int litX, litY, shadedX, shadedY;  // just inside the face's top-left and bottom-right
        int topY, bottomY;                 // the face's top and bottom edge on the centre line
    };
    const Probe probes[] = {{"pill_", 40, 56, 664, 136, 32, 160},
                            {"button_round_", 72, 72, 216, 216, 29, 259}};
    for (const auto& [tone, rgb] : assetgen::ButtonTones()) {
        for (const Probe& probe : probes) {
            const std::string name = probe.prefix + tone;
            SCOPED_TRACE(name);
            const engine::Image& face = ScreenSprites().at(name);
            const int cx = face.width / 2, cy = face.height / 2;
            EXPECT_EQ(Alpha(face, cx, cy), 255);
            EXPECT_GT(Brightness(face, probe.litX, probe.litY),
                      Brightness(face, probe.shadedX, probe.shadedY));
            // Opaque face just inside both edges; above the face clear, below it the lip.
            EXPECT_EQ(Alpha(face, cx, probe.topY + 2), 255);
            EXPECT_EQ(Alpha(face, cx, probe.bottomY - 2), 255);
            EXPECT_EQ(Alpha(face, cx, probe.topY - 3), 0);
            EXPECT_EQ(Alpha(face, cx, probe.bottomY + 4), 255);
            EXPECT_LT(Brightness(face, cx, probe.bottomY + 4), Brightness(face, cx, cy));
        }
    }
}

// Panels: nearly opaque bodies inside a fixed margin, their shadow falling below them.
TEST(AssetGenTest, PanelsHaveAnOpaqueBodyAndAShadowBelow) {
    const int margin = static_cast<int>(assetgen::kPanelMargin);
    for (const char* name : {"panel", "panel_pause", "pane_score", "pane_best"}) {
        SCOPED_TRACE(name);
        const engine::Image& panel = ScreenSprites().at(name);
        const int cx = panel.width / 2;
        EXPECT_GE(Alpha(panel, cx, panel.height / 2), 240);
        EXPECT_GE(Alpha(panel, margin + 2, panel.height / 2), 240);
        EXPECT_GE(Alpha(panel, cx, margin + 2), 240);
        // Outside the body: clear above, shaded below.
        EXPECT_LT(Alpha(panel, cx, margin - 8), 20);
        EXPECT_GT(Alpha(panel, cx, panel.height - margin + 8), 60);
        // The lit top edge is lighter than the middle, the bottom edge darker.
        const int mid = Brightness(panel, cx, panel.height / 2);
        EXPECT_GT(Brightness(panel, cx, margin + 2), mid);
        EXPECT_LT(Brightness(panel, cx, panel.height - margin - 2), mid);
    }
    // A pane stands out from the panel it is set on.
    EXPECT_GT(Brightness(ScreenSprites().at("pane_score"), 384, 192),
              Brightness(ScreenSprites().at("panel"), 512, 192));
}

TEST(AssetGenTest, ArcsHaveRoundEndsAndKeepToTheirSweep) {
    // A quarter arc from 3 o'clock clockwise to 6 o'clock, radius 10, stroke 1 either side.
    const assetgen::Sdf arc = assetgen::Arc({0, 0}, 10, 0, std::numbers::pi / 2, 1);
    EXPECT_NEAR(arc({10, 0}), -1, 1e-9);
    EXPECT_NEAR(arc({0, 10}), -1, 1e-9);
    EXPECT_NEAR(arc({7.0710678, 7.0710678}), -1, 1e-6);
    EXPECT_NEAR(arc({0, -10}), std::sqrt(200.0) - 1, 1e-9);  // nearest end at (10, 0)
    EXPECT_NEAR(arc({10, -3}), 2, 1e-9);                     // round cap past the start
    EXPECT_NEAR(arc({0, 0}), 9, 1e-9);
}

// Each palette colour's glyph is its own shape: the masks differ pairwise by a good many pixels,
// stay inside the block's middle, and leave its rim clear.
TEST(AssetGenTest, BlockGlyphsAreNineDistinctShapesInTheBlocksMiddle) {
    std::vector<engine::Image> glyphs;
    for (std::size_t i = 0; i < assetgen::kJewels.size(); ++i)
        glyphs.push_back(assetgen::BlockGlyph(i));
    ASSERT_EQ(glyphs.size(), 9u);
    for (std::size_t a = 0; a < glyphs.size(); ++a) {
        const engine::Image& g = glyphs[a];
        int painted = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const bool edge = x < 16 || y < 16 || x >= g.width - 16 || y >= g.height - 16;
                painted += Alpha(g, x, y) > 128;
                if (edge) {
                    EXPECT_EQ(Alpha(g, x, y), 0) << a << " at " << x << "," << y;
                }
            }
        EXPECT_GT(painted, g.width * g.height / 40) << a;
        for (std::size_t b = a + 1; b < glyphs.size(); ++b) {
            int differ = 0;
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x)
                    differ += (Alpha(g, x, y) > 128) != (Alpha(glyphs[b], x, y) > 128);
            EXPECT_GT(differ, 200) << a << " and " << b;
        }
    }
}

}  // namespace
