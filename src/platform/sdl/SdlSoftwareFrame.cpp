#include "platform/sdl/SdlSoftwareFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlBlendedCopy.h"
#include "platform/sdl/SdlColor.h"

namespace platform {

namespace {

// Six indices drawing two triangles over four vertices in quad order.
bool IsQuad(const engine::DrawList& list, const engine::DrawCommand& cmd,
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
bool IsUprightQuad(const engine::DrawList& list, const engine::DrawCommand& cmd,
                   const engine::VertexSpan& span, const std::vector<SDL_Vertex>& vertices) {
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

SdlSoftwareFrame::SdlSoftwareFrame(SDL_Renderer* renderer, SdlTextures& textures, SdlText& text,
                                   SdlPainter& painter)
    : renderer_(renderer), textures_(textures), text_(text), painter_(painter), turned_(renderer) {
    // A page a little over the screen's height holds a screen's worth of sprites. On a tall
    // phone screen half the pixels of the largest page still hold the board and a card beside
    // it (their copies are the tallest), and spare 8 MB.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    constexpr int kTallPage = 1448;  // about kPageSize / sqrt(2)
    const int page = std::max(w, h) > 1280 ? kTallPage : SdlScaledSprites::kPageSize / 2;
    for (std::size_t k = 0; k < scaled_.size(); ++k) {
        scaled_[k] = std::make_unique<SdlScaledSprites>(renderer_, SdlTextures::kFormat,
                                                        k == 0 ? page : page / 4);
    }
    aheadKeys_.reserve(kAheadKeys);
    aheadKeysNow_.reserve(kAheadKeys);
}

void SdlSoftwareFrame::Draw(const engine::DrawList& list, const engine::DrawList& shown,
                            bool keepLayers, bool screenHoldsLast, float gray) {
    ++frame_;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    screenHoldsLast = screenHoldsLast && shownW_ == outputW_ && shownH_ == outputH_;
    shownW_ = outputW_;
    shownH_ = outputH_;
    meshesSeen_ = meshesSeenNow_;
    meshesSeenNow_.fill(0);
    meshesSeenCount_ = 0;
    drawArea_ = {0, 0, outputW_, outputH_};
    changed_.assign(1, drawArea_);

    const std::size_t shared = keepLayers ? engine::CommonPrefix(list, shown) : 0;
    shownCover_ = cover_;
    cover_ = LastCover(list);
    if (cover_ == 0) {
        aheadStartedOver_ = false;
    }
    if (!keepLayers) {
        // An opaque fill over the whole screen (the full-screen advert's shade) hides all below.
        if (cover_ == 0) {
            Clear(list);
        }
        DrawCommands(list, cover_, list.commands.size(), gray);
        return;
    }
    for (LayerCache& level : layers_) {
        if (level.count > shared || level.w != outputW_ || level.h != outputH_) {
            level.count = 0;
        }
    }
    if (layers_[1].count <= layers_[0].count) {
        layers_[1].count = 0;
    }
    const std::size_t steady = SteadyLayers(list, shared);
    // Frames drawn in regions lay no layers: when those kept lag far behind the ones that
    // stay, one whole frame lays them again, and the regions start from there.
    if (LayersLagBehind(shared, steady)) {
        layers_[0].count = 0;
        layers_[1].count = 0;
        DrawKeepingOnScreen(list, shared, steady, gray);
        return;
    }
    if (screenHoldsLast && partialRedraw_ && FindChangedRegions(list, shown)) {
        DrawRegions(list, gray);
        // A frame drawn in regions is cheap: it makes ahead what a frame drawn whole would
        // otherwise make in the middle of its draw.
        MakeAhead(list, gray);
    } else {
        DrawKeepingOnScreen(list, shared, steady, gray);
    }
}

bool SdlSoftwareFrame::LayersLagBehind(std::size_t shared, std::size_t steady) const {
    // Commands a region may draw again rather than lay the layers anew.
    constexpr std::size_t kLag = 32;
    if (cover_ > 0 && cover_ >= shared) {
        return false;  // nothing under an opaque cover is kept
    }
    const LayerCache* top = TopLayer();
    return steady > std::max(top ? top->count : 0, cover_) + kLag;
}

const SdlSoftwareFrame::LayerCache* SdlSoftwareFrame::TopLayer() const {
    return layers_[1].count > 0 ? &layers_[1] : layers_[0].count > 0 ? &layers_[0] : nullptr;
}

void SdlSoftwareFrame::Clear(const engine::DrawList& list) {
    const SDL_Color clear = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// The layers are drawn on the screen itself and the screen read into a cache once they are
// down: every draw goes to the one surface, so SDL keeps each texture's blit set-up
// (switching targets makes it set them up, and allocate, again).
void SdlSoftwareFrame::DrawKeepingOnScreen(const engine::DrawList& list, std::size_t shared,
                                           std::size_t steady, float gray) {
    LayerCache& floor = layers_[0];
    LayerCache& upper = layers_[1];
    const LayerCache* base = TopLayer();
    std::size_t at = 0;
    if (cover_ > 0 && (!base || cover_ >= base->count)) {
        at = cover_;  // an opaque fill over the whole screen hides all below it
    } else if (base) {
        SDL_RenderCopy(renderer_, base->texture.get(), nullptr, nullptr);
        at = base->count;
    } else {
        Clear(list);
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
void SdlSoftwareFrame::Keep(LayerCache& level, std::size_t count) {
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

bool SdlSoftwareFrame::EnsureTexture(LayerCache& level) {
    if (level.texture && level.w == outputW_ && level.h == outputH_) {
        return true;
    }
    level.texture.reset();
    level.count = 0;
    if (outputW_ <= 0 || outputH_ <= 0) {
        return false;
    }
    level.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STREAMING, outputW_, outputH_));
    if (!level.texture) {
        return false;
    }
    ++layerTexturesMade_;
    // Copied as it stands: a cache is the bottom of the frame.
    SDL_SetTextureBlendMode(level.texture.get(), SDL_BLENDMODE_NONE);
    level.w = outputW_;
    level.h = outputH_;
    return true;
}

// The floor is laid up to where frames changed lately: the fewest layers any recent frame
// shared with the one before (a frame that changed nothing, or everything, says nothing).
std::size_t SdlSoftwareFrame::SteadyLayers(const engine::DrawList& list, std::size_t shared) {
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
std::size_t SdlSoftwareFrame::LastCover(const engine::DrawList& list) const {
    const std::vector<SDL_Vertex>& vertices = painter_.vertices();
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
        if (IsUprightQuad(list, cmd, span, vertices) && vertices[span.first].color.a == 255) {
            return i;
        }
    }
    return 0;
}

bool SdlSoftwareFrame::FindChangedRegions(const engine::DrawList& list,
                                          const engine::DrawList& shown) {
    // A new clear colour or gray amount reaches every pixel.
    if (!(list.clearColor == shown.clearColor) || list.grayScale != shown.grayScale) {
        return false;
    }
    const float gray = engine::Clamp01(list.grayScale);
    engine::UnpairedCommands(shown, list, shownLeft_, nextLeft_);
    regions_.Reset(outputW_, outputH_);
    // What lies under an opaque full-screen fill shows in neither frame.
    AddChangedBounds(shown, shownLeft_, shownCover_, gray);
    AddChangedBounds(list, nextLeft_, cover_, gray);
    // Past about half the screen, a whole frame from the layer cache costs as much.
    return regions_.Area() * 2 <= regions_.ScreenArea();
}

void SdlSoftwareFrame::AddChangedBounds(const engine::DrawList& list,
                                        const std::vector<std::uint32_t>& left,
                                        std::size_t visibleFrom, float gray) {
    for (std::uint32_t k : left) {
        if (k < visibleFrom) {
            continue;
        }
        engine::Vec2 min, max;
        if (painter_.Bounds(list, list.commands[k], gray, min, max)) {
            regions_.Add(min, max);
        }
    }
}

// Draws the frame inside each changed region only, over what the screen holds.
void SdlSoftwareFrame::DrawRegions(const engine::DrawList& list, float gray) {
    const LayerCache* base = TopLayer();
    std::size_t from = 0;
    if (cover_ > 0 && (!base || cover_ >= base->count)) {
        from = cover_;  // paints the whole region itself
        base = nullptr;
    } else if (base) {
        from = base->count;
    }
    const SDL_Color clear = ToSdl(list.clearColor);
    changed_.clear();
    for (const engine::PixelRect& r : regions_) {
        drawArea_ = {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        changed_.push_back(drawArea_);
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

bool SdlSoftwareFrame::Reaches(const engine::DrawList& list, const engine::DrawCommand& cmd,
                               float gray) {
    engine::Vec2 min, max;
    if (!painter_.Bounds(list, cmd, gray, min, max)) {
        return false;
    }
    // The same pixel of slack the regions are widened by.
    return max.x + 2 >= static_cast<float>(drawArea_.x) &&
           max.y + 2 >= static_cast<float>(drawArea_.y) &&
           min.x - 2 <= static_cast<float>(drawArea_.x + drawArea_.w) &&
           min.y - 2 <= static_cast<float>(drawArea_.y + drawArea_.h);
}

void SdlSoftwareFrame::DrawCommands(const engine::DrawList& list, std::size_t from, std::size_t to,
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

void SdlSoftwareFrame::DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& cmd,
                                     bool grayed) {
    const engine::VertexSpan span = engine::SpanOf(list, cmd);
    if (span.count == 0 || !painter_.Converted(list) ||
        SdlPainter::OffScreen(span, outputW_, outputH_)) {
        return;
    }
    std::array<SdlPainter::Layer, 2> layers;
    const int n = painter_.LayersOf(cmd, grayed, layers);
    if (!layers[0].texture && (DrawAsFill(list, cmd, span, *layers[0].vertices) ||
                               (!grayed && DrawMeshCopy(list, cmd, span)))) {
        return;
    }
    for (int k = 0; k < n; ++k) {
        const SdlPainter::Layer& layer = layers[static_cast<std::size_t>(k)];
        if (layer.texture && DrawAsCopy(list, cmd, span, layer)) {
            continue;
        }
        // A turned sprite (the sunbursts) is blended by our own loop, SDL's triangles pixel
        // for pixel at a fifth of the cost.
        if (layer.pixels && IsQuad(list, cmd, span) &&
            turned_.Draw(layer.vertices->data() + span.first, *layer.pixels)) {
            continue;
        }
        painter_.DrawGeometry(list, cmd, span, layer);
    }
}

void SdlSoftwareFrame::DrawText(const engine::DrawList& list, const engine::DrawCommand& cmd,
                                float gray) {
    text_.ForEachGlyph(list, cmd, gray,
                       [this](const SdlGlyphAtlas::Glyph& g, float x, float y, SDL_Color c) {
                           if (!CopyGlyph(g, x, y, c)) {
                               painter_.AddGlyph(g, x, y, c);
                           }
                       });
    painter_.Flush();
}

// An upright quad of one colour is a filled rectangle, much quicker than two triangles.
bool SdlSoftwareFrame::DrawAsFill(const engine::DrawList& list, const engine::DrawCommand& cmd,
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
    if (c.a == 255) {
        // Blending an opaque colour leaves just that colour, at a fraction of the cost.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &rect);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        SDL_RenderFillRect(renderer_, &rect);
    }
    return true;
}

std::size_t SdlSoftwareFrame::meshCopies() const {
    return static_cast<std::size_t>(
        std::count_if(meshCopies_.begin(), meshCopies_.end(),
                      [](const MeshCopy& m) { return m.texture != nullptr; }));
}

bool SdlSoftwareFrame::DrawMeshCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                                    const engine::VertexSpan& span) {
    // Quads are cheap enough as they are; a mesh of many shades is not.
    if (span.count <= 4 || cmd.count < 6) {
        return false;
    }
    const SDL_Vertex* v = painter_.vertices().data() + span.first;
    const std::uint32_t* idx = list.indices.data() + cmd.first;
    MeshCopy* copy = FindMeshCopy(list, cmd, span, v);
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
        copy = &LeastRecentMeshCopy();
        if (!KeepMesh(*copy, list, cmd, span, v)) {
            return false;
        }
    }
    copy->lastUsedFrame = frame_;
    SDL_RenderCopy(renderer_, copy->texture.get(), nullptr, &copy->box);
    ++meshCopiesDrawn_;
    return true;
}

SdlSoftwareFrame::MeshCopy* SdlSoftwareFrame::FindMeshCopy(const engine::DrawList& list,
                                                           const engine::DrawCommand& cmd,
                                                           const engine::VertexSpan& span,
                                                           const SDL_Vertex* v) {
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
    for (MeshCopy& m : meshCopies_) {
        if (m.texture && matches(m)) {
            return &m;
        }
    }
    return nullptr;
}

SdlSoftwareFrame::MeshCopy& SdlSoftwareFrame::LeastRecentMeshCopy() {
    return *std::min_element(
        meshCopies_.begin(), meshCopies_.end(),
        [](const MeshCopy& a, const MeshCopy& b) { return a.lastUsedFrame < b.lastUsedFrame; });
}

// A part a frame: one of the layer cache's textures (a screen-sized texture is slow to make
// the first time), else, while an opaque cover hides the screen, what the screen below needs
// the frame the cover goes: copies of large meshes and scaled sprites, about half a screen's
// worth of pixels a frame (a mesh's triangles counted at four times their pixels). Only what
// stays is made, or it would be made for nothing: a mesh this frame draws as the last one did,
// a scaled copy of a size the last frame drew too (where it goes does not matter, so a panel
// that slides gets its copy). The page of copies may start over once under a cover: nothing
// on the screen then uses it. Called after FindChangedRegions, which tells the changed
// commands.
void SdlSoftwareFrame::MakeAhead(const engine::DrawList& list, float gray) {
    for (LayerCache& level : layers_) {
        if (!level.texture || level.w != outputW_ || level.h != outputH_) {
            EnsureTexture(level);
            return;
        }
    }
    std::swap(aheadKeys_, aheadKeysNow_);
    aheadKeysNow_.clear();
    if (cover_ == 0 || !painter_.Converted(list)) {
        return;
    }
    const float screenArea = static_cast<float>(outputW_) * static_cast<float>(outputH_);
    float budget = screenArea / 2;
    auto changed = nextLeft_.begin();
    for (std::size_t i = 0; i < cover_ && i < list.commands.size(); ++i) {
        while (changed != nextLeft_.end() && *changed < i) {
            ++changed;
        }
        const engine::DrawCommand& cmd = list.commands[i];
        if (cmd.kind != engine::DrawCommand::Kind::Triangles) {
            continue;
        }
        const engine::VertexSpan span = engine::SpanOf(list, cmd);
        if (span.count == 0 || SdlPainter::OffScreen(span, outputW_, outputH_)) {
            continue;
        }
        const bool grayed = gray > 0 && cmd.layer < engine::kUiLayerBase;
        std::array<SdlPainter::Layer, 2> layers;
        const int n = painter_.LayersOf(cmd, grayed, layers);
        if (!layers[0].texture) {
            const bool steady = changed == nextLeft_.end() || *changed != i;
            if (budget > 0 && steady && !grayed && MakeMeshAhead(list, cmd, span, screenArea)) {
                budget -= 4 * (span.max.x - span.min.x) * (span.max.y - span.min.y);
            }
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const SdlPainter::Layer& layer = layers[static_cast<std::size_t>(k)];
            CopyPlace at;
            if (!layer.pixels || !PlaceCopy(list, cmd, span, layer, at) ||
                (at.source.w == at.target.w && at.source.h == at.target.h)) {
                continue;
            }
            const SdlScaledSprites::Key key{layer.key, at.source, at.target.w, at.target.h};
            if (aheadKeysNow_.size() < kAheadKeys) {
                aheadKeysNow_.push_back(key);
            }
            if (budget <= 0 ||
                std::find(aheadKeys_.begin(), aheadKeys_.end(), key) == aheadKeys_.end()) {
                continue;
            }
            SdlScaledSprites& page = *scaled_[ScaledPageFor(at.color, key.width, key.height)];
            const std::uint64_t startedOver = page.startedOver();
            if (page.MakeAhead(key, *layer.pixels, !aheadStartedOver_)) {
                budget -= static_cast<float>(key.width) * static_cast<float>(key.height);
            }
            aheadStartedOver_ = aheadStartedOver_ || page.startedOver() != startedOver;
        }
    }
}

// A large colour mesh with no copy yet is drawn into one.
bool SdlSoftwareFrame::MakeMeshAhead(const engine::DrawList& list, const engine::DrawCommand& cmd,
                                     const engine::VertexSpan& span, float screenArea) {
    const float area = (span.max.x - span.min.x) * (span.max.y - span.min.y);
    if (span.count <= 4 || cmd.count < 6 || area * 32 < screenArea) {
        return false;
    }
    const SDL_Vertex* v = painter_.vertices().data() + span.first;
    if (FindMeshCopy(list, cmd, span, v)) {
        return false;
    }
    MeshCopy& copy = LeastRecentMeshCopy();
    if (!KeepMesh(copy, list, cmd, span, v)) {
        return false;
    }
    copy.lastUsedFrame = frame_;
    return true;
}

// Only shapes large enough to cost a frame are made ahead: a small one is quick to draw.
bool SdlSoftwareFrame::Prepare(const engine::DrawList& list) {
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    const float screenArea = static_cast<float>(outputW_) * static_cast<float>(outputH_);
    for (const engine::DrawCommand& cmd : list.commands) {
        if (cmd.kind != engine::DrawCommand::Kind::Triangles || cmd.texture != engine::kNoTexture) {
            continue;
        }
        const engine::VertexSpan span = engine::SpanOf(list, cmd);
        const float area = (span.max.x - span.min.x) * (span.max.y - span.min.y);
        if (span.count <= 4 || cmd.count < 6 || area * 32 < screenArea ||
            SdlPainter::OffScreen(span, outputW_, outputH_)) {
            continue;
        }
        aheadVertices_.resize(span.count);
        for (std::uint32_t k = 0; k < span.count; ++k) {
            const engine::Vertex& e = list.vertices[span.first + k];
            aheadVertices_[k] =
                SDL_Vertex{{e.position.x, e.position.y}, ToSdl(e.color), {e.uv.x, e.uv.y}};
        }
        if (FindMeshCopy(list, cmd, span, aheadVertices_.data())) {
            continue;
        }
        MeshCopy& copy = LeastRecentMeshCopy();
        if (!KeepMesh(copy, list, cmd, span, aheadVertices_.data())) {
            return false;
        }
        // Counted as used now, so the next ones made ahead do not push it out.
        copy.lastUsedFrame = frame_;
        return true;
    }
    return false;
}

// Draws the mesh into a texture of its whole-pixel box, moved by whole pixels so every pixel
// comes out as it would on the screen.
bool SdlSoftwareFrame::KeepMesh(MeshCopy& m, const engine::DrawList& list,
                                const engine::DrawCommand& cmd, const engine::VertexSpan& span,
                                const SDL_Vertex* v) {
    const int x0 = std::max(0, static_cast<int>(std::floor(span.min.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(span.min.y)) - 1);
    const int x1 = std::min(outputW_, static_cast<int>(std::ceil(span.max.x)) + 1);
    const int y1 = std::min(outputH_, static_cast<int>(std::ceil(span.max.y)) + 1);
    if (x1 <= x0 || y1 <= y0) {
        m.texture.reset();
        return false;
    }
    // A texture of the same size is drawn over again rather than made anew.
    const bool sameSize = m.texture && m.box.w == x1 - x0 && m.box.h == y1 - y0;
    m.box = {x0, y0, x1 - x0, y1 - y0};
    if (!sameSize) {
        m.texture.reset();  // the old one goes first: never both at once
        m.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, m.box.w, m.box.h));
    }
    if (!m.texture) {
        return false;
    }
    SDL_SetTextureBlendMode(m.texture.get(), SDL_BLENDMODE_BLEND);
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
        return false;
    }
    ++meshesKept_;
    return true;
}

// An upright, evenly coloured sprite quad is drawn as a copy of a rectangle, with the same
// whole-pixel rectangles SDL would take; a copy at another size is scaled once and kept, so
// the frame only blends.
bool SdlSoftwareFrame::PlaceCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                                 const engine::VertexSpan& span, const SdlPainter::Layer& layer,
                                 CopyPlace& out) const {
    if (!IsUprightQuad(list, cmd, span, *layer.vertices)) {
        return false;
    }
    const SDL_Vertex* v = layer.vertices->data() + span.first;
    const float x0 = v[0].position.x, y0 = v[0].position.y;
    const float x2 = v[2].position.x, y2 = v[2].position.y;
    out.color = v[0].color;
    const engine::Vec2 size = textures_.Size(cmd.texture);
    const int texW = static_cast<int>(size.x), texH = static_cast<int>(size.y);
    SDL_Rect& src = out.source;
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
    out.target = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x2 - x0),
                  static_cast<int>(y2 - y0)};
    return true;
}

std::size_t SdlSoftwareFrame::ScaledPageFor(SDL_Color color, int width, int height) const {
    auto tint = static_cast<std::size_t>(TintOf(color));
    // The pages per tint spare SDL's blit set-up, which our own loop does not need: where it
    // blends, the few tinted copies share the page of the tinted and faded ones, and a copy
    // too large for its own page goes on the plain one.
    if (tint != 0 && BlendsByHand()) {
        if (tint == 1) {
            tint = 3;
        }
        if (!scaled_[tint]->Fits(width, height)) {
            return 0;
        }
    }
    return tint;
}

bool SdlSoftwareFrame::DrawAsCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                                  const engine::VertexSpan& span, const SdlPainter::Layer& layer) {
    CopyPlace at;
    if (!PlaceCopy(list, cmd, span, layer, at)) {
        return false;
    }
    const SDL_Rect& src = at.source;
    const SDL_Rect& dst = at.target;
    const SDL_Color c = at.color;
    if (dst.w <= 0 || dst.h <= 0 || dst.x >= outputW_ || dst.y >= outputH_ || dst.x + dst.w <= 0 ||
        dst.y + dst.h <= 0) {
        return true;  // covers no pixel
    }
    SDL_Texture* from = layer.texture;
    const SDL_Surface* source = layer.pixels;
    SDL_Rect place = src;
    if (src.w != dst.w || src.h != dst.h) {
        if (!layer.pixels) {
            return false;
        }
        const std::size_t tint = ScaledPageFor(c, dst.w, dst.h);
        from = scaled_[tint]->Find({layer.key, src, dst.w, dst.h}, *layer.pixels, place);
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

// A glyph is a copy from its page, at the whole pixels SDL takes for the same quad (corner
// and size cut to whole numbers, so a glyph at a part-pixel place may come out a pixel
// narrower): far quicker than its two triangles.
bool SdlSoftwareFrame::CopyGlyph(const SdlGlyphAtlas::Glyph& g, float x, float y, SDL_Color color) {
    if (!g.page) {
        return true;  // nothing to draw
    }
    const float x0 = x + g.offsetX, y0 = y;
    const float x1 = x0 + g.width, y1 = y0 + g.height;
    if (!glyphCopies_ || std::abs(x0) >= 1e8f || std::abs(y0) >= 1e8f) {
        return false;
    }
    const SDL_Rect dst{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                       static_cast<int>(y1 - y0)};
    if (dst.w < 2 || dst.h < 2) {
        return false;
    }
    painter_.Flush();  // glyphs waiting as triangles go first: outlines overlap
    if (BlendCopy(g.pixels, g.rect, dst, color)) {
        return true;
    }
    SDL_SetTextureColorMod(g.page, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(g.page, color.a);
    SDL_RenderCopy(renderer_, g.page, &g.rect, &dst);
    return true;
}

bool SdlSoftwareFrame::BlendsByHand() const {
    if (!target_ || SDL_GetRenderTarget(renderer_)) {
        return false;
    }
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Rect area{};
    SDL_RenderGetViewport(renderer_, &area);
    return scaleX == 1 && scaleY == 1 && area.x == 0 && area.y == 0;
}

bool SdlSoftwareFrame::BlendCopy(const SDL_Surface* source, const SDL_Rect& from,
                                 const SDL_Rect& to, SDL_Color color) {
    if (!source || !BlendsByHand()) {
        return false;
    }
    SDL_Rect area{};
    SDL_RenderGetViewport(renderer_, &area);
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

}  // namespace platform
