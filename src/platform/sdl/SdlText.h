#pragma once

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/RenderContext.h"
#include "platform/sdl/SdlColor.h"
#include "platform/sdl/SdlGlyphAtlas.h"

namespace platform {

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes read as U+FFFD.
char32_t NextCodepoint(const char* s, std::size_t end, std::size_t& i);

// The text of draw lists laid out in glyphs from DejaVu Sans atlases at whole pixel sizes:
// one atlas per face, size and way of tinting in recent use, filled a little each frame
// ahead of use.
class SdlText {
  public:
    // Borrows `renderer`, which must outlive this object. Throws std::runtime_error when a
    // font file is missing or SDL_ttf cannot start.
    SdlText(SDL_Renderer* renderer, std::string regularFont, std::string boldFont);
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;
    ~SdlText();

    // A frame starts: atlases long unused go.
    void BeginFrame();
    // Renders glyphs the atlases do not hold yet, within a small budget of time.
    void Warm();
    std::size_t atlasCount() const { return atlases_.size(); }
    // The pixels the atlases' pages hold.
    std::size_t pageBytes() const;

    // Where a text command's glyphs go: the atlas, colour and pen start.
    struct Placement {
        SdlGlyphAtlas* atlas = nullptr;
        SDL_Color fill{};
        float left = 0, top = 0;
    };
    // False: the command draws nothing.
    bool Place(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
               Placement& out);
    // The screen bounds of every glyph quad, outline included; false when it draws nothing.
    bool Bounds(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                engine::Vec2& min, engine::Vec2& max);
    // Hands `emit(glyph, x, y, colour)` each glyph quad of the command in drawing order: the
    // outline's eight copies first, then the fill.
    template <class Emit>
    void ForEachGlyph(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                      Emit&& emit);

  private:
    SdlGlyphAtlas& Atlas(bool bold, int pixelSize, int tint);
    void EvictOldAtlases();

    SDL_Renderer* renderer_;
    std::string regularFont_;
    std::string boldFont_;
    std::map<int, std::unique_ptr<SdlGlyphAtlas>> atlases_;
    bool warmPending_ = false;  // some atlas still has glyphs to render ahead of use
    std::uint64_t frame_ = 0;
};

template <class Emit>
void SdlText::ForEachGlyph(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                           Emit&& emit) {
    Placement at;
    if (!Place(list, cmd, gray, at)) {
        return;
    }
    const char* s = list.text.data() + cmd.first;
    const std::size_t n = cmd.count;
    auto run = [&](SdlGlyphAtlas& from, float dx, float dy, SDL_Color color) {
        float x = at.left + dx;
        for (std::size_t i = 0; i < n;) {
            const SdlGlyphAtlas::Glyph& g = from.Get(NextCodepoint(s, n, i));
            emit(g, x, at.top + dy, color);
            x += g.advance;
        }
    };
    if (cmd.outlinePixels > 0 && cmd.outlineColor.a > 0) {
        const SDL_Color oc = ToSdl(Grayed(cmd.outlineColor, gray));
        SdlGlyphAtlas& outline = Atlas(cmd.bold, at.atlas->pixelSize(), TintOf(oc));
        const float o = cmd.outlinePixels;
        constexpr float d = 0.70710678f;
        const std::array<engine::Vec2, 8> dirs{
            {{1, 0}, {d, d}, {0, 1}, {-d, d}, {-1, 0}, {-d, -d}, {0, -1}, {d, -d}}};
        for (const engine::Vec2& dir : dirs) {
            // On whole pixels too: a glyph at a part-pixel place comes out squashed by one.
            run(outline, std::round(dir.x * o), std::round(dir.y * o), oc);
        }
    }
    run(*at.atlas, 0, 0, at.fill);
}

}  // namespace platform
