// tessel_assetgen OUTDIR: paints every sprite and synthesises every sound of the game into
// OUTDIR/sprites/NAME.png and OUTDIR/sounds/NAME.wav. Deterministic: same bytes every build.

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Art.h"
#include "LevelArt.h"
#include "ScreenArt.h"
#include "Sounds.h"
#include "Wav.h"
#include "game/board/ColorControl.h"
#include "platform/sdl/SdlImageCodec.h"

namespace assetgen {
namespace {

// Builds the game's art and sound files in one run: main hands its argument to Generate, which
// creates the folders, paints each sprite in memory and saves it as a PNG, then encodes the
// sounds. Words take a longer path: a point size is fitted, SDL_ttf renders the text into coverage
// masks, and these are layered on a Canvas as shadow, outline and fill. That path needs a live
// TtfSession, and its fonts must be closed before the session ends. Failures travel as exceptions
// to main, and files written before one stay on disk.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct CloseFont {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, CloseFont>;

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// SDL_ttf for as long as the generator runs.
class TtfSession {
  public:
    TtfSession() {
        // If this throws, the destructor does not run, so TTF_Quit is only called after a
        // successful TTF_Init.
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        }
    }
    ~TtfSession() { TTF_Quit(); }
    // A copy would call TTF_Quit a second time.
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
};

// Glyph coverage of a line of text, 0 to 1 a pixel.
struct Mask {
    int w = 0, h = 0;
    std::vector<double> a;
    double At(int x, int y) const {
        // Anything outside the mask reads as 0, which lets Blur slide its window over the edges
        // without checks of its own.
        return x >= 0 && y >= 0 && x < w && y < h ? a[static_cast<std::size_t>(y) * w + x] : 0.0;
    }
};

Font OpenFont(int points) {
    Font font(TTF_OpenFont(kFontPath, points));
    if (!font) {
        throw std::runtime_error(std::string("cannot open font ") + kFontPath + ": " +
                                 TTF_GetError());
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return font;
}

// `outline` > 0 gives the text grown by that many pixels on every side (and that much bigger).
Mask TextMask(TTF_Font* font, const std::string& text, int outline) {
    TTF_SetFontOutline(font, outline);
    Surface rendered(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    // The outline is a setting that stays on the font, so it is put back before the failure check
    // and later calls start from plain glyphs.
    TTF_SetFontOutline(font, 0);
    if (!rendered) {
        throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    }
    // RGBA32 means the bytes R, G, B, A in memory on either endianness, so the offset 3 below is
    // alpha. The text is white throughout, and alpha alone carries its shape.
    Surface rgba(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        throw std::runtime_error(std::string("cannot convert text: ") + SDL_GetError());
    }
    Mask m{rgba->w, rgba->h, std::vector<double>(static_cast<std::size_t>(rgba->w) * rgba->h)};
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < m.h; ++y) {
        for (int x = 0; x < m.w; ++x) {
            m.a[static_cast<std::size_t>(y) * m.w + x] = px[y * rgba->pitch + x * 4 + 3] / 255.0;
        }
    }
    return m;
}

// Three box passes: close to a gaussian, for soft shadows.
Mask Blur(Mask m, int radius) {
    // Each pass averages along the rows, then along the columns. With radius 2, a lone 1.0 becomes
    // five values of 0.2 in its row, then 0.04 over a 5 x 5 square. The divisor stays 2 * radius +
    // 1 at the edges, so coverage fades there, and the mask keeps its size.
    for (int pass = 0; pass < 3; ++pass) {
        for (const bool horizontal : {true, false}) {
            // Results go into a second mask, so values already averaged do not feed into their
            // neighbours.
            Mask out = m;
            for (int y = 0; y < m.h; ++y) {
                for (int x = 0; x < m.w; ++x) {
                    double sum = 0;
                    for (int k = -radius; k <= radius; ++k) {
                        sum += horizontal ? m.At(x + k, y) : m.At(x, y + k);
                    }
                    out.a[static_cast<std::size_t>(y) * m.w + x] = sum / (2 * radius + 1);
                }
            }
            m = std::move(out);
        }
    }
    return m;
}

// The largest point size at which `longest` (with its outline) fits in w x h.
int FitPoints(const std::string& longest, int w, int h, double outlineShare) {
    // Tries 120 down to 10 in steps of two, opening the font anew for each; 8 is returned
    // unmeasured when none of them fits.
    for (int points = 120; points > 8; points -= 2) {
        Font font = OpenFont(points);
        int tw = 0, th = 0;
        TTF_SizeUTF8(font.get(), longest.c_str(), &tw, &th);
        const int o = static_cast<int>(points * outlineShare);
        // The outline counts on both sides, and the line height only at nine tenths. At 90 points
        // with a share of 0.07, o is 6, so the bare text may be at most w - 12 wide.
        if (tw + 2 * o <= w && th * 0.9 + 2 * o <= h) {
            return points;
        }
    }
    return 8;
}

using Paint = std::function<Rgba(P)>;

// A bold word: soft shadow, dark outline, then the fill painted by `fill` over a faint top shine.
engine::Image Word(const std::string& text, int w, int h, int points, double outlineShare,
                   Rgba outlineColour, const Paint& fill) {
    Font font = OpenFont(points);
    const int o = std::max(2, static_cast<int>(points * outlineShare));
    const Mask body = TextMask(font.get(), text, 0);
    const Mask outline = TextMask(font.get(), text, o);
    const Mask shadow = Blur(outline, std::max(2, o / 2));
    Canvas c(w, h);
    // The outlined mask is the larger one, so it is what gets centred. A mask bigger than the
    // canvas gives negative offsets, and FillMask drops the pixels that fall outside.
    const int ox = (w - outline.w) / 2, oy = (h - outline.h) / 2;
    const int drop = std::max(3, o);
    c.FillMask(shadow.a, shadow.w, shadow.h, ox, oy + drop, [](P) { return Rgba{0, 0, 0, 0.5}; });
    c.FillMask(outline.a, outline.w, outline.h, ox, oy, [&](P) { return outlineColour; });
    // The plain text starts o pixels inside the outlined mask, which puts it in the middle of its
    // outline. It is painted last so that it covers the dark inside of that mask.
    c.FillMask(body.a, body.w, body.h, ox + o, oy + o, fill);
    return c.ToImage();
}

engine::Image Praise(const std::string& text, int points) {
    const int h = 160;
    return Word(text, 512, h, points, 0.07, Hex(0x4A1606), [&](P p) {
        // Runs from 0 at y = 40 to 1 at y = 120 on the 160 pixel canvas; Mix clamps t beyond those
        // rows.
        const double t = (p.y - h * 0.25) / (h * 0.5);
        Rgba c = Mix(Hex(0xFFE45C), Hex(0xFF7A1A), t);
        // With its edges given high to low, Smooth falls instead of rising: full shine down to t =
        // 0.3 (y = 64), none from t = 0.5 (y = 80).
        return Lighten(c, 0.35 * Smooth(0.5, 0.3, t));  // shine along the top
    });
}

engine::Image Logo() {
    const int w = 512, h = 160;
    const int points = FitPoints("TESSEL", w - 24, h - 16, 0.06);
    // Letter by letter through the jewel tones.
    const std::uint32_t ramp[] = {kJewels[0], kJewels[1], kJewels[2], kJewels[3],
                                  kJewels[5], kJewels[6], kJewels[7]};
    return Word("TESSEL", w, h, points, 0.06, Hex(0x0B0F2C), [&](P p) {
        // Seven colours make six spans, so u goes from 0 to 6 over the middle 84% of the width.
        // The middle, x = 256, gives u = 3 and so exactly ramp[3].
        const double u = std::clamp((p.x - w * 0.08) / (w * 0.84), 0.0, 1.0) * 6.0;
        // At the right end u is 6; the cap at 5 keeps ramp[i + 1] inside the array, and u - i = 1
        // then gives the last colour.
        const int i = std::min(static_cast<int>(u), 5);
        const Rgba c = Mix(Hex(ramp[i]), Hex(ramp[i + 1]), u - i);
        return Lighten(c, 0.3 * Smooth(h * 0.5, h * 0.3, p.y));
    });
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the single check below covers a failed open,
    // write or flush.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void Generate(const std::filesystem::path& outDir) {
    const std::filesystem::path sprites = outDir / "sprites";
    const std::filesystem::path sounds = outDir / "sounds";
    std::filesystem::create_directories(sprites);
    std::filesystem::create_directories(sounds);

    platform::SdlImageCodec codec;
    auto save = [&](const std::string& name, const engine::Image& image) {
        const std::string path = (sprites / (name + ".png")).string();
        if (!codec.SavePng(image, path)) {
            throw std::runtime_error("cannot write " + path + ": " + SDL_GetError());
        }
    };

    // The palette and its gray ladder, cut by the game's own sheet generator.
    std::vector<engine::Image> blocks;
    for (std::size_t i = 0; i < kJewels.size(); ++i) {
        // Kept in palette order, as the index ties block_N and glyph_N to the same colour and the
        // palette sheet takes the same list.
        blocks.push_back(Block(kJewels[i]));
        save("block_" + std::to_string(i), blocks.back());
        save("glyph_" + std::to_string(i), BlockGlyph(i));
    }
    tessel::ColorControl palette;
    palette.spriteTexs = blocks;
    palette.preload = 6;
    // Matches the default size of Block, which painted these images.
    palette.width = 128;
    palette.height = 128;
    palette.dataFolder = sprites.string();
    palette.codec = &codec;
    if (!palette.CreateAliasBlock()) {
        throw std::runtime_error("cannot write " + (sprites / "BlockAlias.png").string());
    }

    save("cell_empty", CellEmpty());
    save("board_panel", BoardPanel());
    save("backdrop", Backdrop());
    save("shadow", Shadow());
    save("hint", Hint());
    save("particle", Particle());
    save("finger", Finger());
    save("crown", Crown());
    save("pause_button", PauseButton());
    save("light_on", Light(true));
    save("light_off", Light(false));
    save("round_button", RoundButton());
    save("icon_home", IconHome());
    // The names come with the images; one that repeats an earlier name would overwrite that PNG.
    for (const auto& [name, image] : ScreenSprites()) {
        save(name, image);
    }
    for (const auto& [name, image] : LevelSprites()) {
        save(name, image);
    }

    {
        // The block ends SDL_ttf once the words are done. FitPoints and Word close their own fonts
        // before returning, so none outlives the session.
        TtfSession ttf;
        // One size for all three words, so they read as a set.
        const int points = FitPoints("Excellent!", 512 - 24, 160 - 16, 0.07);
        save("praise_good", Praise("Good!", points));
        save("praise_excellent", Praise("Excellent!", points));
        save("praise_perfect", Praise("Perfect!", points));
        save("logo", Logo());
    }

    for (const auto& [name, samples] : MakeSounds()) {
        WriteFile(sounds / (name + ".wav"), EncodeWav(samples));
    }
}

}  // namespace
}  // namespace assetgen

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tessel_assetgen OUTDIR\n";
        // Wrong usage exits with 2, a failed run with 1, so a build script can tell them apart.
        return 2;
    }
    try {
        assetgen::Generate(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "tessel_assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
