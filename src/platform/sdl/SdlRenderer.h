#pragma once

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DirtyRegions.h"
#include "engine/Renderer.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlGlyphAtlas.h"
#include "platform/sdl/SdlScaledSprites.h"
#include "platform/sdl/SdlTurnedSprite.h"

namespace platform {

// Draws the engine's draw lists with an SDL_Renderer (window or software surface) and makes
// its textures. Text comes from DejaVu Sans glyph atlases at whole pixel sizes.
class SdlRenderer final : public engine::Renderer, public engine::TextureFactory {
  public:
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Borrows `renderer`, which must outlive this object. Throws std::runtime_error when a
    // font file is missing.
    explicit SdlRenderer(SDL_Renderer* renderer);
    SdlRenderer(SDL_Renderer* renderer, std::string regularFont, std::string boldFont);
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    ~SdlRenderer() override;

    // A software renderer drawing into `target` (its own surface, which must outlive this
    // object): sprite and glyph copies are then blended straight into the surface's pixels,
    // exactly as SDL would blend them, only quicker. Null: SDL blends them all.
    void SetSoftwareTarget(SDL_Surface* target) { target_ = software_ ? target : nullptr; }
    // Copies blended that way so far.
    std::uint64_t blendedCopies() const { return blendedCopies_; }

    // Draws and shows the list, unless it is the frame already shown.
    void Present(const engine::DrawList& list) override;
    bool Screenshot(const std::string& path) override;

    engine::TextureId CreateTexture(const engine::Image& image) override;
    engine::Vec2 TextureSize(engine::TextureId id) const override;
    // Textures made so far (their ids run from 0).
    std::size_t textureCount() const { return textures_.size(); }
    // In software, a texture's pixels as they were made; null otherwise.
    const SDL_Surface* TexturePixels(engine::TextureId id) const {
        const auto i = static_cast<std::size_t>(id);
        return id >= 0 && i < texturePixels_.size() ? texturePixels_[i].get() : nullptr;
    }

    // Glyph atlases alive now (one per face and pixel size in recent use).
    std::size_t atlasCount() const { return atlases_.size(); }
    // Where a command of the list would draw, in screen pixels; false when it draws nothing.
    bool DrawnBounds(const engine::DrawList& list, const engine::DrawCommand& cmd,
                     engine::Vec2& min, engine::Vec2& max) {
        return BoundsOf(list, cmd, list.grayScale, min, max);
    }

    // The next Present draws and shows even an unchanged frame (the window was uncovered or
    // resized).
    void Invalidate() { stale_ = true; }
    // Whether the last Present showed a frame, and how many it showed and left out.
    bool lastFrameShown() const { return lastShown_; }
    std::uint64_t framesShown() const { return framesShown_; }
    std::uint64_t framesUnchanged() const { return framesUnchanged_; }
    // In software, a frame that changes a small part of the last one draws only around its
    // changes (on by default; off, every changed frame is drawn whole).
    void SetPartialRedraw(bool on) { partialRedraw_ = on; }
    // In software, glyphs are copied from their pages (on by default) or drawn as triangles.
    void SetGlyphCopies(bool on) { glyphCopies_ = on; }
    // Frames drawn only around their changes.
    std::uint64_t framesPartial() const { return framesPartial_; }
    // Where the last frame drawn only around its changes drew.
    const engine::DirtyRegions& partialRegions() const { return regions_; }
    // Colour meshes kept drawn in textures of their own.
    std::size_t meshCopies() const;
    // Leading commands of the frame kept drawn in the layer cache (0: none).
    std::size_t cachedCommands() const { return std::max(layers_[0].count, layers_[1].count); }
    // The scaled copies drawn plain (0), tinted (1), faded (2) or both (3).
    const SdlScaledSprites* scaledSprites(std::size_t tint) const { return scaled_[tint].get(); }

  private:
    using TexturePtr = SdlPtr<SDL_Texture, SDL_DestroyTexture>;

    // `keepLayers`: the list follows the last one shown, so the layers it shares with it
    // may be kept in (or taken from) the layer cache.
    void Draw(const engine::DrawList& list, bool keepLayers, bool screenHoldsLast);
    void DrawCommands(const engine::DrawList& list, std::size_t from, std::size_t to, float gray);
    // Gathers where `list` differs from the frame on the screen; false when that is too much
    // of the screen (or cannot be told) and the frame is better drawn whole.
    bool FindChangedRegions(const engine::DrawList& list);
    void AddChangedBounds(const engine::DrawList& list, const std::vector<std::uint32_t>& left,
                          std::size_t visibleFrom, float gray);
    // Draws the frame inside each changed region only, over what the screen holds.
    void DrawRegions(const engine::DrawList& list, float gray);
    // The screen bounds of what a command draws; false when it draws nothing.
    bool BoundsOf(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                  engine::Vec2& min, engine::Vec2& max);
    // Whether a command may touch the draw area.
    bool Reaches(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray);
    // A screen-size texture holding the frame's first `count` commands drawn (0: none).
    struct LayerCache {
        SdlPtr<SDL_Texture, SDL_DestroyTexture> texture;
        int w = 0, h = 0;
        std::size_t count = 0;
    };
    void Build(LayerCache& level, const LayerCache* below, const engine::DrawList& list,
               std::size_t to, float gray);
    bool EnsureTexture(LayerCache& level);
    void DrawKeepingOnScreen(const engine::DrawList& list, std::size_t shared, std::size_t steady,
                             float gray);
    void Keep(LayerCache& level, std::size_t count);
    std::size_t SteadyLayers(const engine::DrawList& list, std::size_t shared);
    std::size_t LastCover(const engine::DrawList& list) const;
    void ConvertVertices(const engine::DrawList& list, float gray);
    void DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& cmd, bool grayed);
    void DrawGeometry(const engine::DrawList& list, const engine::DrawCommand& cmd,
                      const engine::VertexSpan& span, SDL_Texture* texture,
                      const std::vector<SDL_Vertex>& vertices);
    // A sprite quad drawn as a copy of a rectangle, scaled once; false: not such a quad.
    // `key` names the texture among the scaled copies (a gray twin has its own).
    bool DrawAsCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                    const engine::VertexSpan& span, const std::vector<SDL_Vertex>& vertices,
                    SDL_Texture* texture, SDL_Surface* pixels, int key);
    void DrawText(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray);
    // Software: an opaque colour mesh (a gradient backdrop) drawn in two frames running is
    // kept drawn in a texture of its own and copied from then on; false: not such a mesh.
    bool DrawMeshCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                      const engine::VertexSpan& span);
    struct MeshCopy;
    static bool IsQuad(const engine::DrawList& list, const engine::DrawCommand& cmd,
                       const engine::VertexSpan& span);
    static bool IsUprightQuad(const engine::DrawList& list, const engine::DrawCommand& cmd,
                              const engine::VertexSpan& span,
                              const std::vector<SDL_Vertex>& vertices);
    bool DrawAsFill(const engine::DrawList& list, const engine::DrawCommand& cmd,
                    const engine::VertexSpan& span, const std::vector<SDL_Vertex>& vertices);
    bool KeepMesh(MeshCopy& m, const engine::DrawList& list, const engine::DrawCommand& cmd,
                  const engine::VertexSpan& span);
    // Where a text command's glyphs go: the atlas, colour and pen start; false: nothing drawn.
    struct TextPlacement {
        SdlGlyphAtlas* atlas = nullptr;
        SDL_Color fill{};
        float left = 0, top = 0;
    };
    bool PlaceText(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                   TextPlacement& out);
    // Gray blend of world draws: each texture drawn gray gets a luminance twin, made the first
    // time it is needed, before the frame starts drawing.
    void PrepareGrayTwins(const engine::DrawList& list);
    TexturePtr MakeGrayTwin(engine::TextureId id);
    SDL_Texture* GrayTwinOf(engine::TextureId id) const;
    SdlGlyphAtlas& Atlas(bool bold, int pixelSize, int tint);
    void EvictOldAtlases();
    void WarmGlyphs();
    SDL_Texture* TextureOf(engine::TextureId id) const;
    void AddGlyph(const SdlGlyphAtlas::Glyph& g, float x, float y, SDL_Color color);
    // A copy of `from` in `source` at `to`, tinted and faded by `color`, blended into the
    // software target by our own loop; false when SDL is to draw it.
    bool BlendCopy(const SDL_Surface* source, const SDL_Rect& from, const SDL_Rect& to,
                   SDL_Color color);
    void Flush();

    SDL_Renderer* renderer_;
    bool software_ = false;          // pixels drawn by the CPU: scaled sprites are worth keeping
    SDL_Surface* target_ = nullptr;  // the software renderer's own surface, when known
    std::uint64_t blendedCopies_ = 0;
    int outputW_ = 0, outputH_ = 0;
    // The sprites' pixel layout. The output's own (ARGB8888) was measured no faster and blends
    // a step or two differently, so sprites keep the layout they are made in.
    Uint32 spriteFormat_ = SDL_PIXELFORMAT_RGBA32;
    std::string regularFont_;
    std::string boldFont_;
    std::vector<TexturePtr> textures_;
    std::vector<engine::Vec2> textureSizes_;
    // Software only: each texture's pixels, read to make its scaled copies.
    std::vector<SdlPtr<SDL_Surface, SDL_FreeSurface>> texturePixels_;
    std::array<std::unique_ptr<SdlScaledSprites>, 4> scaled_;
    std::vector<int> spanIndices_;  // one command's indices, counted from its first vertex
    std::map<int, std::unique_ptr<SdlGlyphAtlas>> atlases_;
    bool warmPending_ = false;  // some atlas still has glyphs to render ahead of use
    std::uint64_t frame_ = 0;

    std::vector<SDL_Vertex> vertices_;  // the list's vertices in SDL form
    // While world draws go gray: the vertices blended toward gray, and the ones that lay a
    // texture's gray twin over it.
    std::vector<SDL_Vertex> grayVertices_;
    std::vector<SDL_Vertex> twinVertices_;
    std::vector<TexturePtr> grayTwins_;  // by texture id; null until needed
    std::vector<SdlPtr<SDL_Surface, SDL_FreeSurface>> grayTwinPixels_;  // software only
    std::vector<bool> grayTwinTried_;
    // Glyph quads waiting to be drawn with one texture.
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    SDL_Texture* batchTexture_ = nullptr;

    // The last frame, drawn again for a screenshot (a window's back buffer is gone once shown).
    engine::DrawList lastList_;
    bool hasFrame_ = false;
    bool stale_ = false;
    bool lastShown_ = false;
    std::uint64_t framesShown_ = 0;
    std::uint64_t framesUnchanged_ = 0;

    LayerCache layers_[2];                         // the floor, and the layers kept above it
    std::array<std::size_t, 120> recentShared_{};  // layers shared, the last two seconds of changes
    std::size_t recentNext_ = 0;
    std::size_t cover_ = 0;       // this frame's last opaque full-screen fill (0: none)
    std::size_t shownCover_ = 0;  // the same in the frame on the screen

    // A colour mesh kept drawn: its vertices and indices (counted from its first vertex), the
    // whole-pixel box it was drawn at, and the texture holding it.
    struct MeshCopy {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Rect box{};
        TexturePtr texture;
        std::uint64_t lastUsedFrame = 0;
    };
    static constexpr std::size_t kMeshCopies = 4;
    std::array<MeshCopy, kMeshCopies> meshCopies_;
    std::array<std::uint64_t, 8> meshesSeen_{},
        meshesSeenNow_{};  // signatures, this and last frame
    std::size_t meshesSeenCount_ = 0;

    SdlTurnedSprite turned_;
    bool partialRedraw_ = true;
    bool glyphCopies_ = true;
    engine::DirtyRegions regions_;
    std::vector<std::uint32_t> shownLeft_, nextLeft_;  // commands only one of two frames has
    SDL_Rect drawArea_{};  // where the commands being drawn can show (the screen, or a region)
    std::uint64_t framesPartial_ = 0;
    int shownW_ = 0, shownH_ = 0;  // the output size of the frame on the screen
};

}  // namespace platform
