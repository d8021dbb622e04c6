#include "platform/sdl/SdlRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/RenderContext.h"
#include "platform/sdl/SdlBlendedCopy.h"
#include "platform/sdl/SdlPngFile.h"

namespace platform {

namespace {

// Fonts for sizes seen in a while; a scaling animation passes through many sizes.
constexpr std::size_t kMaxAtlases = 64;
// Time a frame may spend rendering glyphs ahead of use.
constexpr std::chrono::microseconds kWarmBudget{1000};
constexpr int kMaxPixelSize = 1024;
// Frames a text size is drawn in before all its glyphs are rendered ahead of use.
constexpr std::uint32_t kSettledFrames = 20;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(const engine::Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// How SDL blits a draw of this colour: plain (0), tinted (1), faded (2) or both (3).
int TintOf(SDL_Color c) {
    return ((c.r & c.g & c.b) != 255 ? 1 : 0) | (c.a != 255 ? 2 : 0);
}

// Rec. 709 luminance, the weights the palette's gray steps use.
float Luminance(float r, float g, float b) {
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}

// The colour blended toward its own luminance by `gray`.
engine::Color Grayed(const engine::Color& c, float gray) {
    const float l = Luminance(c.r, c.g, c.b);
    return {c.r + (l - c.r) * gray, c.g + (l - c.g) * gray, c.b + (l - c.b) * gray, c.a};
}

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes read as U+FFFD.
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

void RequireFont(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw std::runtime_error("font not found: " + path + " (install fonts-dejavu-core)");
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : SdlRenderer(renderer, kRegularFont, kBoldFont) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string regularFont, std::string boldFont)
    : renderer_(renderer),
      regularFont_(std::move(regularFont)),
      boldFont_(std::move(boldFont)),
      turned_(renderer) {
    RequireFont(regularFont_);
    RequireFont(boldFont_);
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (software_) {
        // One page per way of tinting: SDL forgets (and allocates anew) how to blit a texture
        // each time its draws switch between tinted and plain.
        // A page a little over the screen's height holds a screen's worth of sprites.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const int page =
            std::max(w, h) > 1280 ? SdlScaledSprites::kPageSize : SdlScaledSprites::kPageSize / 2;
        for (std::size_t k = 0; k < scaled_.size(); ++k) {
            scaled_[k] = std::make_unique<SdlScaledSprites>(renderer_, spriteFormat_,
                                                            k == 0 ? page : page / 2);
        }
    }
    batchVertices_.reserve(1024);
    batchIndices_.reserve(1536);
    spanIndices_.reserve(4096);
}

SdlRenderer::~SdlRenderer() {
    atlases_.clear();  // fonts close before the library goes
    TTF_Quit();
}

void SdlRenderer::Present(const engine::DrawList& list) {
    WarmGlyphs();
    // An unchanged frame is neither drawn nor shown: the screen already holds it.
    if (hasFrame_ && !stale_ && engine::SameFrame(list, lastList_)) {
        lastShown_ = false;
        ++framesUnchanged_;
        return;
    }
    Draw(list, hasFrame_, hasFrame_ && !stale_);
    SDL_RenderPresent(renderer_);
    lastList_ = list;  // assignment keeps the storage: no allocation in steady play
    hasFrame_ = true;
    stale_ = false;
    lastShown_ = true;
    ++framesShown_;
}

bool SdlRenderer::Screenshot(const std::string& path) {
    if (!hasFrame_) {
        return false;
    }
    // A software target still holds the frame it showed; a window's back buffer does not.
    if (!software_) {
        Draw(lastList_, false, false);
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return false;
    }
    SdlPtr<SDL_Surface, SDL_FreeSurface> shot(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shot) {
        return false;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                             shot->pitch) != 0) {
        return false;
    }
    // A screen is opaque, whatever alpha the back buffer keeps.
    for (int y = 0; y < h; ++y) {
        auto* row =
            static_cast<Uint8*>(shot->pixels) + static_cast<std::ptrdiff_t>(y) * shot->pitch;
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 3] = 255;
        }
    }
    return SavePngFile(*shot, path);
}

engine::TextureId SdlRenderer::CreateTexture(const engine::Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        return engine::kNoTexture;
    }
    // In software the texture's pixels are kept readable: its scaled copies are made from them.
    TexturePtr tex(
        SDL_CreateTexture(renderer_, spriteFormat_,
                          software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                          image.width, image.height));
    if (!tex) {
        return engine::kNoTexture;
    }
    SdlPtr<SDL_Surface, SDL_FreeSurface> pixels;
    if (software_) {
        void* data = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tex.get(), nullptr, &data, &pitch) != 0) {
            return engine::kNoTexture;
        }
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                          image.width * 4, spriteFormat_, data, pitch);
        SDL_UnlockTexture(tex.get());
        // A software texture's pixels stay where they are; this view reads them.
        pixels.reset(SDL_CreateRGBSurfaceWithFormatFrom(data, image.width, image.height, 32, pitch,
                                                        spriteFormat_));
    } else {
        SDL_UpdateTexture(tex.get(), nullptr, image.rgba.data(), image.width * 4);
    }
    SDL_SetTextureBlendMode(tex.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex.get(), SDL_ScaleModeLinear);
    textures_.push_back(std::move(tex));
    texturePixels_.push_back(std::move(pixels));
    textureSizes_.emplace_back(static_cast<float>(image.width), static_cast<float>(image.height));
    return static_cast<engine::TextureId>(textures_.size() - 1);
}

engine::Vec2 SdlRenderer::TextureSize(engine::TextureId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= textureSizes_.size()) {
        return {};
    }
    return textureSizes_[static_cast<std::size_t>(id)];
}

SDL_Texture* SdlRenderer::TextureOf(engine::TextureId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= textures_.size()) {
        return nullptr;
    }
    return textures_[static_cast<std::size_t>(id)].get();
}

void SdlRenderer::Draw(const engine::DrawList& list, bool keepLayers, bool screenHoldsLast) {
    ++frame_;
    EvictOldAtlases();
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    screenHoldsLast = screenHoldsLast && shownW_ == outputW_ && shownH_ == outputH_;
    meshesSeen_ = meshesSeenNow_;
    meshesSeenNow_.fill(0);
    meshesSeenCount_ = 0;
    shownW_ = outputW_;
    shownH_ = outputH_;
    drawArea_ = {0, 0, outputW_, outputH_};
    const float gray = engine::Clamp01(list.grayScale);
    if (gray > 0) {
        PrepareGrayTwins(list);
    }
    ConvertVertices(list, gray);

    // The layers this frame shares with the last one shown are drawn once into a layer cache
    // and copied from it while they stay the same; the rest is drawn over the copy. The floor
    // holds the layers that stayed longest (backdrop, board, cells), the upper cache those
    // above it, so a change above the floor does not draw the floor again.
    const std::size_t shared = keepLayers ? engine::CommonPrefix(list, lastList_) : 0;
    shownCover_ = cover_;
    cover_ = LastCover(list);
    LayerCache& floor = layers_[0];
    LayerCache& upper = layers_[1];
    if (keepLayers) {
        for (LayerCache& level : layers_) {
            if (level.count > shared || level.w != outputW_ || level.h != outputH_) {
                level.count = 0;
            }
        }
        if (upper.count <= floor.count) {
            upper.count = 0;
        }
        const std::size_t steady = SteadyLayers(list, shared);
        if (software_) {
            // A software screen still holds the frame it showed, and most frames change only
            // a little of it: a piece under the finger, a burst, a count-up.
            if (screenHoldsLast && partialRedraw_ && FindChangedRegions(list)) {
                DrawRegions(list, gray);
            } else {
                DrawKeepingOnScreen(list, shared, steady, gray);
            }
            return;
        }
        // Layers under an opaque cover are not worth keeping: nothing of them shows.
        if (shared > 0 && !(cover_ > 0 && cover_ >= shared)) {
            if (floor.count == 0 && steady > 0) {
                upper.count = 0;
                Build(floor, nullptr, list, steady, gray);
            }
            if (floor.count == 0) {
                Build(upper, nullptr, list, shared, gray);
            } else if (shared > floor.count) {
                Build(upper, upper.count > 0 ? nullptr : &floor, list, shared, gray);
            }
        }
    }
    const LayerCache* top = !keepLayers       ? nullptr
                            : upper.count > 0 ? &upper
                            : floor.count > 0 ? &floor
                                              : nullptr;
    std::size_t first = 0;
    // An opaque fill over the whole screen (the full-screen advert's shade) hides all below it.
    if (cover_ > 0 && (!top || cover_ >= top->count)) {
        first = cover_;
    } else if (top) {
        SDL_RenderCopy(renderer_, top->texture.get(), nullptr, nullptr);
        first = top->count;
    } else {
        const SDL_Color clear = ToSdl(list.clearColor);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
    DrawCommands(list, first, list.commands.size(), gray);
}

// In software the layers are drawn on the screen itself and the screen read into a cache
// once they are down: every draw goes to the one surface, so SDL keeps each texture's blit
// set-up (switching targets makes it set them up, and allocate, again).
void SdlRenderer::DrawKeepingOnScreen(const engine::DrawList& list, std::size_t shared,
                                      std::size_t steady, float gray) {
    LayerCache& floor = layers_[0];
    LayerCache& upper = layers_[1];
    const LayerCache* base = upper.count > 0 ? &upper : floor.count > 0 ? &floor : nullptr;
    std::size_t at = 0;
    if (cover_ > 0 && (!base || cover_ >= base->count)) {
        at = cover_;  // an opaque fill over the whole screen hides all below it
    } else if (base) {
        SDL_RenderCopy(renderer_, base->texture.get(), nullptr, nullptr);
        at = base->count;
    } else {
        const SDL_Color clear = ToSdl(list.clearColor);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
    // Layers under an opaque cover are not worth keeping: nothing of them shows.
    if (shared > 0 && !(cover_ > 0 && cover_ >= shared)) {
        if (floor.count == 0 && steady > at) {
            DrawCommands(list, at, steady, gray);
            at = steady;
            Keep(floor, steady);
            upper.count = 0;
        }
        if (shared > at) {
            DrawCommands(list, at, shared, gray);
            at = shared;
            Keep(upper, shared);
        }
    }
    DrawCommands(list, at, list.commands.size(), gray);
}

// The screen as drawn so far, read into `level` as its first `count` commands.
void SdlRenderer::Keep(LayerCache& level, std::size_t count) {
    level.count = 0;
    if (!EnsureTexture(level)) {
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(level.texture.get(), nullptr, &pixels, &pitch) != 0) {
        return;
    }
    const bool read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    SDL_UnlockTexture(level.texture.get());
    if (read) {
        level.count = count;
    }
}

// The floor is laid up to where frames changed lately: the fewest layers any recent frame
// shared with the one before (a frame that changed nothing, or everything, says nothing).
std::size_t SdlRenderer::SteadyLayers(const engine::DrawList& list, std::size_t shared) {
    if (shared > 0 && shared < list.commands.size()) {
        recentShared_[recentNext_] = shared;
        recentNext_ = (recentNext_ + 1) % recentShared_.size();
    }
    std::size_t steady = shared;
    for (std::size_t v : recentShared_) {
        if (v > 0) {
            steady = std::min(steady, v);
        }
    }
    return steady;
}

// The last command that paints every pixel with one opaque colour, so nothing drawn before
// it shows; 0 when there is none. SDL fills such a rectangle with exactly its colour.
std::size_t SdlRenderer::LastCover(const engine::DrawList& list) const {
    for (std::size_t i = list.commands.size(); i-- > 0;) {
        const engine::DrawCommand& cmd = list.commands[i];
        if (cmd.kind != engine::DrawCommand::Kind::Triangles || cmd.texture != engine::kNoTexture ||
            cmd.count != 6) {
            continue;
        }
        const engine::VertexSpan span = engine::SpanOf(list, cmd);
        if (span.count != 4 || span.min.x > 0 || span.min.y > 0 ||
            span.max.x < static_cast<float>(outputW_) ||
            span.max.y < static_cast<float>(outputH_)) {
            continue;
        }
        const bool opaque =
            IsUprightQuad(list, cmd, span, vertices_) && vertices_[span.first].color.a == 255;
        if (opaque) {
            return i;
        }
    }
    return 0;
}

// Brings `level` up to the first `to` commands: drawn on from what it holds, or started from
// the level below it (or the clear colour).
void SdlRenderer::Build(LayerCache& level, const LayerCache* below, const engine::DrawList& list,
                        std::size_t to, float gray) {
    if (!EnsureTexture(level)) {
        level.count = 0;
        return;
    }
    if (SDL_SetRenderTarget(renderer_, level.texture.get()) != 0) {
        level.count = 0;
        return;
    }
    std::size_t from = level.count;
    if (cover_ > 0 && cover_ >= (below ? below->count : from) && cover_ < to) {
        from = cover_;  // paints every pixel: what lies under it is not needed
    } else if (below) {
        SDL_RenderCopy(renderer_, below->texture.get(), nullptr, nullptr);
        from = below->count;
    } else if (from == 0) {
        const SDL_Color clear = ToSdl(list.clearColor);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
    DrawCommands(list, from, to, gray);
    SDL_SetRenderTarget(renderer_, nullptr);
    level.count = to;
}

bool SdlRenderer::EnsureTexture(LayerCache& level) {
    if (level.texture && level.w == outputW_ && level.h == outputH_) {
        return true;
    }
    level.texture.reset();
    level.count = 0;
    if (outputW_ <= 0 || outputH_ <= 0 ||
        (!software_ && SDL_RenderTargetSupported(renderer_) != SDL_TRUE)) {
        return false;
    }
    // Software reads the screen into it; other renderers draw into it.
    level.texture.reset(SDL_CreateTexture(
        renderer_, SDL_PIXELFORMAT_ARGB8888,
        software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET, outputW_, outputH_));
    if (!level.texture) {
        return false;
    }
    // Copied as it stands: a cache is the bottom of the frame.
    SDL_SetTextureBlendMode(level.texture.get(), SDL_BLENDMODE_NONE);
    level.w = outputW_;
    level.h = outputH_;
    return true;
}

bool SdlRenderer::FindChangedRegions(const engine::DrawList& list) {
    // A new clear colour or gray amount reaches every pixel.
    if (!(list.clearColor == lastList_.clearColor) || list.grayScale != lastList_.grayScale) {
        return false;
    }
    const float gray = engine::Clamp01(list.grayScale);
    engine::UnpairedCommands(lastList_, list, shownLeft_, nextLeft_);
    regions_.Reset(outputW_, outputH_);
    // What lies under an opaque full-screen fill shows in neither frame.
    AddChangedBounds(lastList_, shownLeft_, shownCover_, gray);
    AddChangedBounds(list, nextLeft_, cover_, gray);
    // Past about half the screen, a whole frame from the layer cache costs as much.
    return regions_.Area() * 2 <= regions_.ScreenArea();
}

void SdlRenderer::AddChangedBounds(const engine::DrawList& list,
                                   const std::vector<std::uint32_t>& left, std::size_t visibleFrom,
                                   float gray) {
    for (std::uint32_t k : left) {
        if (k < visibleFrom) {
            continue;
        }
        engine::Vec2 min, max;
        if (BoundsOf(list, list.commands[k], gray, min, max)) {
            regions_.Add(min, max);
        }
    }
}

void SdlRenderer::DrawRegions(const engine::DrawList& list, float gray) {
    const LayerCache* base = layers_[1].count > 0   ? &layers_[1]
                             : layers_[0].count > 0 ? &layers_[0]
                                                    : nullptr;
    std::size_t from = 0;
    if (cover_ > 0 && (!base || cover_ >= base->count)) {
        from = cover_;  // paints the whole region itself
        base = nullptr;
    } else if (base) {
        from = base->count;
    }
    const SDL_Color clear = ToSdl(list.clearColor);
    for (const engine::PixelRect& r : regions_) {
        drawArea_ = {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(renderer_, &drawArea_);
        if (base) {
            SDL_RenderCopy(renderer_, base->texture.get(), &drawArea_, &drawArea_);
        } else if (from == 0) {
            // A clear ignores the clip; a plain fill keeps to it.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderFillRect(renderer_, &drawArea_);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        DrawCommands(list, from, list.commands.size(), gray);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawArea_ = {0, 0, outputW_, outputH_};
    ++framesPartial_;
}

bool SdlRenderer::BoundsOf(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                           engine::Vec2& min, engine::Vec2& max) {
    if (cmd.kind == engine::DrawCommand::Kind::Triangles) {
        const engine::VertexSpan span = engine::SpanOf(list, cmd);
        min = span.min;
        max = span.max;
        return span.count > 0;
    }
    TextPlacement at;
    if (!PlaceText(list, cmd, gray, at)) {
        return false;
    }
    // Every glyph quad, of the fill and of the outline around it.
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

bool SdlRenderer::Reaches(const engine::DrawList& list, const engine::DrawCommand& cmd,
                          float gray) {
    engine::Vec2 min, max;
    if (!BoundsOf(list, cmd, gray, min, max)) {
        return false;
    }
    // The same pixel of slack the regions are widened by.
    return max.x + 2 >= static_cast<float>(drawArea_.x) &&
           max.y + 2 >= static_cast<float>(drawArea_.y) &&
           min.x - 2 <= static_cast<float>(drawArea_.x + drawArea_.w) &&
           min.y - 2 <= static_cast<float>(drawArea_.y + drawArea_.h);
}

void SdlRenderer::DrawCommands(const engine::DrawList& list, std::size_t from, std::size_t to,
                               float gray) {
    const bool wholeScreen =
        drawArea_.x == 0 && drawArea_.y == 0 && drawArea_.w == outputW_ && drawArea_.h == outputH_;
    for (std::size_t i = from; i < to && i < list.commands.size(); ++i) {
        const engine::DrawCommand& cmd = list.commands[i];
        if (!wholeScreen && !Reaches(list, cmd, gray)) {
            continue;
        }
        // The UI keeps its colours; only the world goes gray.
        const bool grayed = gray > 0 && cmd.layer < engine::kUiLayerBase;
        if (cmd.kind == engine::DrawCommand::Kind::Triangles) {
            DrawTriangles(list, cmd, grayed);
        } else {
            DrawText(list, cmd, grayed ? gray : 0);
        }
    }
}

void SdlRenderer::ConvertVertices(const engine::DrawList& list, float gray) {
    vertices_.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const engine::Vertex& v = list.vertices[i];
        vertices_[i] = SDL_Vertex{{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    if (gray <= 0) {
        return;
    }
    grayVertices_ = vertices_;
    twinVertices_ = vertices_;
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const engine::Color& c = list.vertices[i].color;
        grayVertices_[i].color = ToSdl(Grayed(c, gray));
        const float l = Luminance(c.r, c.g, c.b);
        twinVertices_[i].color = ToSdl({l, l, l, c.a * gray});
    }
}

void SdlRenderer::DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& cmd,
                                bool grayed) {
    const engine::VertexSpan span = engine::SpanOf(list, cmd);
    if (span.count == 0 || vertices_.size() < list.vertices.size()) {
        return;
    }
    // Off the screen (a pooled block parked far away): nothing to draw.
    if (span.max.x < 0 || span.max.y < 0 || span.min.x > static_cast<float>(outputW_) ||
        span.min.y > static_cast<float>(outputH_)) {
        return;
    }
    SDL_Texture* texture = TextureOf(cmd.texture);
    if (software_ && !texture &&
        (DrawAsFill(list, cmd, span, grayed ? grayVertices_ : vertices_) ||
         (!grayed && DrawMeshCopy(list, cmd, span)))) {
        return;
    }
    const auto id = static_cast<std::size_t>(cmd.texture);
    auto draw = [&](SDL_Texture* from, SDL_Surface* pixels, int key,
                    const std::vector<SDL_Vertex>& vertices) {
        if (software_ && from && DrawAsCopy(list, cmd, span, vertices, from, pixels, key)) {
            return;
        }
        // A turned sprite (the sunbursts) is blended by our own loop, SDL's triangles pixel
        // for pixel at a fifth of the cost.
        if (software_ && pixels && IsQuad(list, cmd, span) &&
            turned_.Draw(vertices.data() + span.first, *pixels)) {
            return;
        }
        DrawGeometry(list, cmd, span, from, vertices);
    };
    if (!grayed) {
        draw(texture, texture ? texturePixels_[id].get() : nullptr, cmd.texture, vertices_);
        return;
    }
    SDL_Texture* twin = texture ? GrayTwinOf(cmd.texture) : nullptr;
    if (!twin) {
        // Vertex colours alone blend exactly; a texture without a twin keeps its own colours.
        draw(texture, texture ? texturePixels_[id].get() : nullptr, cmd.texture, grayVertices_);
        return;
    }
    // The colour texture, then its gray twin over it at the gray amount: exact where the
    // texture is opaque, a little darker behind its soft edges.
    draw(texture, texturePixels_[id].get(), cmd.texture, vertices_);
    draw(twin, grayTwinPixels_[id].get(), -2 - cmd.texture, twinVertices_);
}

// The software renderer draws an upright, evenly coloured sprite quad as a copy of a
// rectangle, with the same whole-pixel rectangles it would take; a copy at another size is
// scaled once and kept, so the frame only blends.
bool SdlRenderer::DrawAsCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                             const engine::VertexSpan& span,
                             const std::vector<SDL_Vertex>& vertices, SDL_Texture* texture,
                             SDL_Surface* pixels, int key) {
    if (!IsUprightQuad(list, cmd, span, vertices)) {
        return false;
    }
    const SDL_Vertex* v = vertices.data() + span.first;
    const float x0 = v[0].position.x, y0 = v[0].position.y;
    const float x2 = v[2].position.x, y2 = v[2].position.y;
    const SDL_Color c = v[0].color;
    const auto id = static_cast<std::size_t>(cmd.texture);
    const int texW = static_cast<int>(textureSizes_[id].x),
              texH = static_cast<int>(textureSizes_[id].y);
    SDL_Rect src;
    src.x = static_cast<int>(v[0].tex_coord.x * static_cast<float>(texW));
    src.y = static_cast<int>(v[0].tex_coord.y * static_cast<float>(texH));
    src.w =
        static_cast<int>(v[2].tex_coord.x * static_cast<float>(texW) - static_cast<float>(src.x));
    src.h =
        static_cast<int>(v[2].tex_coord.y * static_cast<float>(texH) - static_cast<float>(src.y));
    if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > texW ||
        src.y + src.h > texH) {
        return false;
    }
    const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x2 - x0),
                       static_cast<int>(y2 - y0)};
    if (dst.w <= 0 || dst.h <= 0 || dst.x >= outputW_ || dst.y >= outputH_ || dst.x + dst.w <= 0 ||
        dst.y + dst.h <= 0) {
        return true;  // covers no pixel
    }
    SDL_Texture* from = texture;
    const SDL_Surface* source = pixels;
    SDL_Rect place = src;
    if (src.w != dst.w || src.h != dst.h) {
        if (!pixels) {
            return false;
        }
        const auto tint = static_cast<std::size_t>(TintOf(c));
        from = scaled_[tint]->Find({key, src, dst.w, dst.h}, *pixels, place);
        if (!from) {
            return false;
        }
        source = scaled_[tint]->pageSurface();
    }
    if (BlendCopy(source, place, dst, c)) {
        return true;
    }
    SDL_SetTextureColorMod(from, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(from, c.a);
    SDL_RenderCopy(renderer_, from, &place, &dst);
    return true;
}

namespace {

// A mesh's vertices (positions and colours) and triangles, as one number.
std::uint64_t MeshSignature(const SDL_Vertex* v, std::uint32_t count, const std::uint32_t* idx,
                            std::uint32_t idxCount, std::uint32_t first) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h = (h ^ b[i]) * 1099511628211ull;
        }
    };
    for (std::uint32_t k = 0; k < count; ++k) {
        mix(&v[k].position, sizeof v[k].position);
        mix(&v[k].color, sizeof v[k].color);
    }
    for (std::uint32_t k = 0; k < idxCount; ++k) {
        const std::uint32_t local = idx[k] - first;
        mix(&local, sizeof local);
    }
    return h;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

}  // namespace

// Six indices drawing two triangles over four vertices in quad order.
bool SdlRenderer::IsQuad(const engine::DrawList& list, const engine::DrawCommand& cmd,
                         const engine::VertexSpan& span) {
    if (cmd.count != 6 || span.count != 4) {
        return false;
    }
    const std::uint32_t b = span.first;
    const std::uint32_t* idx = list.indices.data() + cmd.first;
    return idx[0] == b && idx[1] == b + 1 && idx[2] == b + 2 && idx[3] == b && idx[4] == b + 2 &&
           idx[5] == b + 3;
}

// A quad whose sides run along the screen's axes (top-left first), one colour at every corner.
bool SdlRenderer::IsUprightQuad(const engine::DrawList& list, const engine::DrawCommand& cmd,
                                const engine::VertexSpan& span,
                                const std::vector<SDL_Vertex>& vertices) {
    if (!IsQuad(list, cmd, span)) {
        return false;
    }
    const SDL_Vertex* v = vertices.data() + span.first;
    const float x0 = v[0].position.x, y0 = v[0].position.y;
    const float x2 = v[2].position.x, y2 = v[2].position.y;
    if (!(x0 < x2 && y0 < y2) || v[1].position.x != x2 || v[1].position.y != y0 ||
        v[3].position.x != x0 || v[3].position.y != y2) {
        return false;
    }
    const SDL_Color c = v[0].color;
    for (int k = 1; k < 4; ++k) {
        if (v[k].color.r != c.r || v[k].color.g != c.g || v[k].color.b != c.b ||
            v[k].color.a != c.a) {
            return false;
        }
    }
    return true;
}

// An upright quad of one colour is a filled rectangle, much quicker than two triangles.
bool SdlRenderer::DrawAsFill(const engine::DrawList& list, const engine::DrawCommand& cmd,
                             const engine::VertexSpan& span,
                             const std::vector<SDL_Vertex>& vertices) {
    if (!IsUprightQuad(list, cmd, span, vertices)) {
        return false;
    }
    const SDL_Vertex* v = vertices.data() + span.first;
    const float x0 = v[0].position.x, y0 = v[0].position.y;
    const float x2 = v[2].position.x, y2 = v[2].position.y;
    const SDL_Color c = v[0].color;
    // Whole pixels as SDL takes them from such a quad: corner and size cut to whole numbers.
    auto whole = [](float p) { return static_cast<int>(std::clamp(p, -1e8f, 1e8f)); };
    const SDL_Rect rect{whole(x0), whole(y0), whole(x2 - x0), whole(y2 - y0)};
    // SDL draws a sliver under two pixels across its own way.
    if (rect.w < 2 || rect.h < 2) {
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &rect);
    return true;
}

std::size_t SdlRenderer::meshCopies() const {
    return static_cast<std::size_t>(
        std::count_if(meshCopies_.begin(), meshCopies_.end(),
                      [](const MeshCopy& m) { return m.texture != nullptr; }));
}

bool SdlRenderer::DrawMeshCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                               const engine::VertexSpan& span) {
    // Quads are cheap enough as they are; a mesh of many shades is not.
    if (span.count <= 4 || cmd.count < 6) {
        return false;
    }
    const SDL_Vertex* v = vertices_.data() + span.first;
    const std::uint32_t* idx = list.indices.data() + cmd.first;
    auto matches = [&](const MeshCopy& m) {
        if (m.vertices.size() != span.count || m.indices.size() != cmd.count) {
            return false;
        }
        for (std::uint32_t k = 0; k < span.count; ++k) {
            if (!SameVertex(m.vertices[k], v[k])) {
                return false;
            }
        }
        for (std::uint32_t k = 0; k < cmd.count; ++k) {
            if (m.indices[k] != static_cast<int>(idx[k] - span.first)) {
                return false;
            }
        }
        return true;
    };
    MeshCopy* copy = nullptr;
    for (MeshCopy& m : meshCopies_) {
        if (m.texture && matches(m)) {
            copy = &m;
        }
    }
    if (!copy) {
        // Kept once it is drawn in two frames running: a mesh moving with the camera is not.
        const std::uint64_t sig = MeshSignature(v, span.count, idx, cmd.count, span.first);
        const auto seenNow = meshesSeenNow_.begin() + static_cast<std::ptrdiff_t>(meshesSeenCount_);
        if (meshesSeenCount_ < meshesSeenNow_.size() &&
            std::find(meshesSeenNow_.begin(), seenNow, sig) == seenNow) {
            meshesSeenNow_[meshesSeenCount_++] = sig;
        }
        if (std::find(meshesSeen_.begin(), meshesSeen_.end(), sig) == meshesSeen_.end()) {
            return false;
        }
        // Drawn into a small region only (lights over a still backdrop), it costs less as it
        // is than drawn whole into a copy.
        const float meshArea = (span.max.x - span.min.x) * (span.max.y - span.min.y);
        if (static_cast<float>(drawArea_.w) * static_cast<float>(drawArea_.h) * 2 < meshArea) {
            return false;
        }
        copy = &*std::min_element(
            meshCopies_.begin(), meshCopies_.end(),
            [](const MeshCopy& a, const MeshCopy& b) { return a.lastUsedFrame < b.lastUsedFrame; });
        if (!KeepMesh(*copy, list, cmd, span)) {
            return false;
        }
    }
    copy->lastUsedFrame = frame_;
    SDL_RenderCopy(renderer_, copy->texture.get(), nullptr, &copy->box);
    return true;
}

// Draws the mesh into a texture of its whole-pixel box, moved by whole pixels so every pixel
// comes out as it would on the screen.
bool SdlRenderer::KeepMesh(MeshCopy& m, const engine::DrawList& list,
                           const engine::DrawCommand& cmd, const engine::VertexSpan& span) {
    m.texture.reset();
    const int x0 = std::max(0, static_cast<int>(std::floor(span.min.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(span.min.y)) - 1);
    const int x1 = std::min(outputW_, static_cast<int>(std::ceil(span.max.x)) + 1);
    const int y1 = std::min(outputH_, static_cast<int>(std::ceil(span.max.y)) + 1);
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    m.box = {x0, y0, x1 - x0, y1 - y0};
    m.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      m.box.w, m.box.h));
    if (!m.texture) {
        return false;
    }
    SDL_SetTextureBlendMode(m.texture.get(), SDL_BLENDMODE_BLEND);
    const SDL_Vertex* v = vertices_.data() + span.first;
    m.vertices.assign(v, v + span.count);
    m.indices.resize(cmd.count);
    for (std::uint32_t k = 0; k < cmd.count; ++k) {
        m.indices[k] = static_cast<int>(list.indices[cmd.first + k] - span.first);
    }
    std::vector<SDL_Vertex> moved = m.vertices;
    for (SDL_Vertex& p : moved) {
        p.position.x -= static_cast<float>(x0);
        p.position.y -= static_cast<float>(y0);
    }
    SDL_Rect clip{};
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) {
        SDL_RenderGetClipRect(renderer_, &clip);
    }
    bool drawn = SDL_SetRenderTarget(renderer_, m.texture.get()) == 0;
    if (drawn) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // The colours as they are, alpha and all: the copy blends them as the mesh would.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        drawn = SDL_RenderGeometry(renderer_, nullptr, moved.data(), static_cast<int>(moved.size()),
                                   m.indices.data(), static_cast<int>(m.indices.size())) == 0;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    // A new target forgets the clip; the region being drawn needs it back.
    SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
    if (!drawn) {
        m.texture.reset();
    }
    return drawn;
}

void SdlRenderer::DrawGeometry(const engine::DrawList& list, const engine::DrawCommand& cmd,
                               const engine::VertexSpan& span, SDL_Texture* texture,
                               const std::vector<SDL_Vertex>& vertices) {
    // Only the command's own vertices: SDL looks at every vertex it is handed.
    spanIndices_.resize(cmd.count);
    for (std::uint32_t i = 0; i < cmd.count; ++i) {
        spanIndices_[i] = static_cast<int>(list.indices[cmd.first + i] - span.first);
    }
    const SDL_Vertex* v = vertices.data() + span.first;
    SDL_RenderGeometryRaw(renderer_, texture, &v->position.x, sizeof(SDL_Vertex), &v->color,
                          sizeof(SDL_Vertex), &v->tex_coord.x, sizeof(SDL_Vertex),
                          static_cast<int>(span.count), spanIndices_.data(),
                          static_cast<int>(cmd.count), sizeof(int));
}

void SdlRenderer::PrepareGrayTwins(const engine::DrawList& list) {
    if (grayTwins_.size() < textures_.size()) {
        grayTwins_.resize(textures_.size());
        grayTwinPixels_.resize(textures_.size());
        grayTwinTried_.resize(textures_.size(), false);
    }
    for (const engine::DrawCommand& cmd : list.commands) {
        if (cmd.kind != engine::DrawCommand::Kind::Triangles || cmd.layer >= engine::kUiLayerBase ||
            !TextureOf(cmd.texture)) {
            continue;
        }
        const auto id = static_cast<std::size_t>(cmd.texture);
        if (!grayTwinTried_[id]) {
            grayTwinTried_[id] = true;
            grayTwins_[id] = MakeGrayTwin(cmd.texture);
        }
    }
}

SDL_Texture* SdlRenderer::GrayTwinOf(engine::TextureId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= grayTwins_.size()) {
        return nullptr;
    }
    return grayTwins_[static_cast<std::size_t>(id)].get();
}

// Reads the texture back through a render target (its pixels are not kept) and stores its
// luminance in a new texture of the same size. Null when the renderer cannot read back.
SdlRenderer::TexturePtr SdlRenderer::MakeGrayTwin(engine::TextureId id) {
    SDL_Texture* source = TextureOf(id);
    const engine::Vec2 size = TextureSize(id);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (!source || w <= 0 || h <= 0 || SDL_RenderTargetSupported(renderer_) != SDL_TRUE) {
        return {};
    }
    TexturePtr target(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!target) {
        return {};
    }
    std::vector<Uint8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    bool read = false;
    if (SDL_SetRenderTarget(renderer_, target.get()) == 0) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, source, nullptr, nullptr);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                    w * 4) == 0;
    }
    SDL_SetRenderTarget(renderer_, previous);
    if (!read) {
        return {};
    }
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        const Uint8 l = ToByte(Luminance(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f);
        pixels[i] = pixels[i + 1] = pixels[i + 2] = l;
    }
    TexturePtr twin(SDL_CreateTexture(
        renderer_, spriteFormat_,
        software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h));
    if (!twin) {
        return {};
    }
    if (software_) {
        // Readable like the colour texture, for its scaled copies.
        void* data = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(twin.get(), nullptr, &data, &pitch) != 0) {
            return {};
        }
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4, spriteFormat_, data,
                          pitch);
        SDL_UnlockTexture(twin.get());
        grayTwinPixels_[static_cast<std::size_t>(id)].reset(
            SDL_CreateRGBSurfaceWithFormatFrom(data, w, h, 32, pitch, spriteFormat_));
    } else {
        SDL_UpdateTexture(twin.get(), nullptr, pixels.data(), w * 4);
    }
    SDL_SetTextureBlendMode(twin.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(twin.get(), SDL_ScaleModeLinear);
    return twin;
}

bool SdlRenderer::PlaceText(const engine::DrawList& list, const engine::DrawCommand& cmd,
                            float gray, TextPlacement& out) {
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

void SdlRenderer::DrawText(const engine::DrawList& list, const engine::DrawCommand& cmd,
                           float gray) {
    TextPlacement at;
    if (!PlaceText(list, cmd, gray, at)) {
        return;
    }
    const char* s = list.text.data() + cmd.first;
    const std::size_t n = cmd.count;
    const float left = at.left, top = at.top;
    const SDL_Color fill = at.fill;
    SdlGlyphAtlas& atlas = *at.atlas;
    const int size = atlas.pixelSize();

    auto emit = [&](SdlGlyphAtlas& from, float dx, float dy, SDL_Color color) {
        float x = left + dx;
        for (std::size_t i = 0; i < n;) {
            const SdlGlyphAtlas::Glyph& g = from.Get(NextCodepoint(s, n, i));
            AddGlyph(g, x, top + dy, color);
            x += g.advance;
        }
    };
    if (cmd.outlinePixels > 0 && cmd.outlineColor.a > 0) {
        const SDL_Color oc = ToSdl(Grayed(cmd.outlineColor, gray));
        SdlGlyphAtlas& outline = Atlas(cmd.bold, size, TintOf(oc));
        const float o = cmd.outlinePixels;
        constexpr float d = 0.70710678f;
        const std::array<engine::Vec2, 8> dirs{
            {{1, 0}, {d, d}, {0, 1}, {-d, d}, {-1, 0}, {-d, -d}, {0, -1}, {d, -d}}};
        for (const engine::Vec2& dir : dirs) {
            // On whole pixels too: a glyph at a part-pixel place comes out squashed by one.
            emit(outline, std::round(dir.x * o), std::round(dir.y * o), oc);
        }
    }
    emit(atlas, 0, 0, fill);
    Flush();
}

void SdlRenderer::AddGlyph(const SdlGlyphAtlas::Glyph& g, float x, float y, SDL_Color color) {
    if (!g.page) {
        return;
    }
    const float x0 = x + g.offsetX, y0 = y;
    const float x1 = x0 + g.width, y1 = y0 + g.height;
    if (software_ && glyphCopies_ && std::abs(x0) < 1e8f && std::abs(y0) < 1e8f) {
        // In software a glyph is a copy from its page, at the whole pixels SDL takes for the
        // same quad (corner and size cut to whole numbers, so a glyph at a part-pixel place
        // may come out a pixel narrower): far quicker than its two triangles.
        const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                           static_cast<int>(y1 - y0)};
        if (dst.w >= 2 && dst.h >= 2) {
            Flush();  // glyphs waiting as triangles go first: outlines overlap
            if (BlendCopy(g.pixels, g.rect, dst, color)) {
                return;
            }
            SDL_SetTextureColorMod(g.page, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(g.page, color.a);
            SDL_RenderCopy(renderer_, g.page, &g.rect, &dst);
            return;
        }
    }
    if (g.page != batchTexture_) {
        Flush();
        batchTexture_ = g.page;
    }
    const int base = static_cast<int>(batchVertices_.size());
    const float u0 = g.uv.x, v0 = g.uv.y, u1 = g.uv.x + g.uv.w, v1 = g.uv.y + g.uv.h;
    batchVertices_.push_back({{x0, y0}, color, {u0, v0}});
    batchVertices_.push_back({{x1, y0}, color, {u1, v0}});
    batchVertices_.push_back({{x1, y1}, color, {u1, v1}});
    batchVertices_.push_back({{x0, y1}, color, {u0, v1}});
    for (int k : {0, 1, 2, 0, 2, 3}) {
        batchIndices_.push_back(base + k);
    }
}

bool SdlRenderer::BlendCopy(const SDL_Surface* source, const SDL_Rect& from, const SDL_Rect& to,
                            SDL_Color color) {
    if (!target_ || !source || SDL_GetRenderTarget(renderer_)) {
        return false;
    }
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect area{};
    SDL_RenderGetViewport(renderer_, &area);
    if (scaleX != 1 || scaleY != 1 || area.x != 0 || area.y != 0) {
        return false;
    }
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area)) {
            return true;  // nothing of it can show
        }
    }
    // What SDL still holds queued lands first: the copy blends over it.
    SDL_RenderFlush(renderer_);
    if (!DrawBlendedCopy(*target_, &area, *source, from, to, color)) {
        return false;
    }
    ++blendedCopies_;
    return true;
}

void SdlRenderer::Flush() {
    if (!batchIndices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
    }
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

// Glyphs drawn plain and tinted come from separate atlases, as the scaled copies do: SDL
// forgets a texture's blit set-up whenever its draws switch between the two.
SdlGlyphAtlas& SdlRenderer::Atlas(bool bold, int pixelSize, int tint) {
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
void SdlRenderer::WarmGlyphs() {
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

void SdlRenderer::EvictOldAtlases() {
    while (atlases_.size() > kMaxAtlases) {
        auto oldest = std::min_element(atlases_.begin(), atlases_.end(), [](auto& a, auto& b) {
            return a.second->lastUsedFrame < b.second->lastUsedFrame;
        });
        atlases_.erase(oldest);
    }
}

}  // namespace platform
