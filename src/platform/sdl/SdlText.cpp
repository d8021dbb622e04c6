#include "platform/sdl/SdlText.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace platform {

namespace {

// Fonts for sizes seen in a while; a scaling animation passes through many sizes.
constexpr std::size_t kMaxAtlases = 64;
// The pages of atlases not drawn from lately are let go past about a screen and a half of
// pixels: the sizes a scaling pane passes through would otherwise fill dozens of pages.
constexpr std::size_t kScreensOfPages = 2;  // in halves of a screen
constexpr std::size_t kMinPageBytes = std::size_t{4} << 20;
// Atlases drawn from this recently stay, whatever they hold.
constexpr std::uint64_t kRecentFrames = 2;
// Time a frame may spend rendering glyphs ahead of use.
constexpr std::chrono::microseconds kWarmBudget{1000};
constexpr int kMaxPixelSize = 1024;
// Frames a text size is drawn in before all its glyphs are rendered ahead of use.
constexpr std::uint32_t kSettledFrames = 20;

void RequireFont(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw std::runtime_error("font not found: " + path + " (install fonts-dejavu-core)");
    }
}

}  // namespace

char32_t NextCodepoint(const char* s, std::size_t end, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) {
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= end || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

SdlText::SdlText(SDL_Renderer* renderer, std::string regularFont, std::string boldFont)
    : renderer_(renderer), regularFont_(std::move(regularFont)), boldFont_(std::move(boldFont)) {
    RequireFont(regularFont_);
    RequireFont(boldFont_);
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
}

SdlText::~SdlText() {
    atlases_.clear();  // fonts close before the library goes
    TTF_Quit();
}

void SdlText::BeginFrame() {
    ++frame_;
    EvictOldAtlases();
}

bool SdlText::Place(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                    Placement& out) {
    if (cmd.count == 0 || static_cast<std::size_t>(cmd.first) + cmd.count > list.text.size()) {
        return false;
    }
    const int size = std::clamp(static_cast<int>(std::lround(cmd.pixelSize)), 0, kMaxPixelSize);
    if (size <= 0) {
        return false;
    }
    out.fill = ToSdl(Grayed(cmd.color, gray));
    out.atlas = &Atlas(cmd.bold, size, TintOf(out.fill));
    const char* s = list.text.data() + cmd.first;
    float width = 0;
    for (std::size_t i = 0; i < cmd.count;) {
        width += out.atlas->Get(NextCodepoint(s, cmd.count, i)).advance;
    }
    float left = cmd.anchor.x;
    if (cmd.align == engine::TextAlign::Center) {
        left -= width * 0.5f;
    } else if (cmd.align == engine::TextAlign::Right) {
        left -= width;
    }
    // Whole-pixel placement keeps the glyphs as sharp as they were rendered.
    out.left = std::round(left);
    out.top = std::round(cmd.anchor.y - (out.atlas->ascent() + out.atlas->descent()) * 0.5f);
    return true;
}

bool SdlText::Bounds(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                     engine::Vec2& min, engine::Vec2& max) {
    Placement at;
    if (!Place(list, cmd, gray, at)) {
        return false;
    }
    const float o =
        cmd.outlinePixels > 0 && cmd.outlineColor.a > 0 ? std::ceil(cmd.outlinePixels) : 0;
    bool any = false;
    const char* s = list.text.data() + cmd.first;
    float x = at.left;
    for (std::size_t i = 0; i < cmd.count;) {
        const SdlGlyphAtlas::Glyph& g = at.atlas->Get(NextCodepoint(s, cmd.count, i));
        if (g.page) {
            const engine::Vec2 lo{x + g.offsetX - o, at.top - o};
            const engine::Vec2 hi{x + g.offsetX + g.width + o, at.top + g.height + o};
            min = any ? engine::Vec2{std::min(min.x, lo.x), std::min(min.y, lo.y)} : lo;
            max = any ? engine::Vec2{std::max(max.x, hi.x), std::max(max.y, hi.y)} : hi;
            any = true;
        }
        x += g.advance;
    }
    return any;
}

// Glyphs drawn plain and tinted come from separate atlases, as the scaled copies do: SDL
// forgets a texture's blit set-up whenever its draws switch between the two.
SdlGlyphAtlas& SdlText::Atlas(bool bold, int pixelSize, int tint) {
    const int key = (pixelSize * 2 + (bold ? 1 : 0)) * 4 + tint;
    auto it = atlases_.find(key);
    if (it == atlases_.end()) {
        it = atlases_
                 .emplace(key, std::make_unique<SdlGlyphAtlas>(
                                   renderer_, bold ? boldFont_ : regularFont_, pixelSize))
                 .first;
        warmPending_ = true;
    }
    SdlGlyphAtlas& atlas = *it->second;
    if (atlas.lastUsedFrame != frame_ && ++atlas.framesUsed == kSettledFrames) {
        warmPending_ = true;  // settled: worth every glyph
    }
    atlas.lastUsedFrame = frame_;
    return atlas;
}

// A little of each frame renders the glyphs the atlases do not hold yet, so text that
// changes in play (scores, pop-ups) finds its glyphs there and renders none while it plays.
// A size a scaling pane only passes through gets its numerals, not the whole set.
void SdlText::Warm() {
    if (!warmPending_) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    warmPending_ = false;
    for (auto& [key, atlas] : atlases_) {
        while (std::chrono::steady_clock::now() - start < kWarmBudget) {
            if (!atlas->WarmNext(atlas->framesUsed < kSettledFrames)) {
                break;
            }
        }
        if (std::chrono::steady_clock::now() - start >= kWarmBudget) {
            warmPending_ = true;
            return;
        }
    }
}

void SdlText::EvictOldAtlases() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const std::size_t budget = std::max(
        kMinPageBytes, static_cast<std::size_t>(std::max(0, w)) *
                           static_cast<std::size_t>(std::max(0, h)) * 4 * kScreensOfPages / 2);
    std::size_t bytes = pageBytes();
    while (!atlases_.empty()) {
        auto oldest = std::min_element(atlases_.begin(), atlases_.end(), [](auto& a, auto& b) {
            return a.second->lastUsedFrame < b.second->lastUsedFrame;
        });
        const bool tooMany = atlases_.size() > kMaxAtlases;
        const bool tooLarge =
            bytes > budget && oldest->second->lastUsedFrame + kRecentFrames < frame_;
        if (!tooMany && !tooLarge) {
            break;
        }
        bytes -= oldest->second->bytes();
        atlases_.erase(oldest);
    }
}

std::size_t SdlText::pageBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, atlas] : atlases_) {
        bytes += atlas->bytes();
    }
    return bytes;
}

}  // namespace platform
