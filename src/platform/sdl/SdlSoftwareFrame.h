#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DirtyRegions.h"
#include "engine/RenderContext.h"
#include "platform/sdl/SdlDeleter.h"
#include "platform/sdl/SdlPainter.h"
#include "platform/sdl/SdlScaledSprites.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlTextures.h"
#include "platform/sdl/SdlTurnedSprite.h"

namespace platform {

// A frame drawn by the CPU with SDL's software renderer, made cheap by shortcuts. Each one
// keeps one rule: every pixel comes out exactly as SDL would draw the same list plainly.
//
// - Layer cache: the layers a frame shares with the last one (backdrop, board, cells) are
//   read off the screen once they are down and copied back from then on; the floor holds the
//   layers that stayed longest, an upper level those above it, so a change above the floor
//   does not draw the floor again. Frames drawn in regions start from the cache too.
// - Regions: the screen still holds the frame it showed, and most frames change only a
//   little of it (a piece under the finger, a burst, a count-up): such a frame is drawn only
//   inside the rectangles where the two lists differ.
// - Fills: an upright quad of one colour is a filled rectangle, not two triangles; an opaque
//   one is filled without blending, which leaves the same colour.
// - Mesh copies: an opaque colour mesh (a gradient backdrop) drawn in two frames running is
//   kept drawn in a texture of its own and copied from then on. The large shapes of what is
//   about to show (a card ready to open) are kept ahead, one a frame.
// - Made ahead: a frame drawn in regions is cheap, so it makes a part of what a later frame
//   would otherwise make in the middle of its draw: a layer cache texture, or, while an
//   opaque cover (the card's shade) hides the screen, mesh and scaled copies of what lies
//   under it (within a budget of pixels), so the frame the cover goes draws from copies.
// - Scaled copies: a sprite drawn at another size than its own is scaled once into a page
//   and copied unscaled; gray twins are copied the same way. Where our own loop blends them,
//   tinted copies share the page of tinted and faded ones, and a copy too large for its own
//   page goes on the plain one.
// - Glyph copies: a glyph is a copy from its atlas page rather than two triangles.
// - Blended copies: tinted or faded copies are blended into the target's pixels by our own
//   loop, which SDL's blit does a channel and a division at a time.
// - Turned copies: a turned sprite (the sunbursts) is blended by our own loop too.
//
// Nothing here knows of a window: the target is any surface the software renderer draws on,
// and what each frame changed is told in `changedRects`, for whoever shows it.
class SdlSoftwareFrame {
  public:
    // Borrows all of these, which must outlive this object; `renderer` is a software one.
    SdlSoftwareFrame(SDL_Renderer* renderer, SdlTextures& textures, SdlText& text,
                     SdlPainter& painter);

    // The software renderer's own surface (null: not known); copies are then blended straight
    // into its pixels.
    void SetTarget(SDL_Surface* target) { target_ = target; }
    SDL_Surface* target() const { return target_; }

    // Draws `list`, whose vertices the painter holds converted; `shown` is the last list
    // drawn. `keepLayers`: the list follows `shown`, so the layers it shares with it may be
    // kept; `screenHoldsLast`: the target still holds `shown` as drawn.
    void Draw(const engine::DrawList& list, const engine::DrawList& shown, bool keepLayers,
              bool screenHoldsLast, float gray);
    // What the last Draw changed on the target, in pixels.
    const std::vector<SDL_Rect>& changedRects() const { return changed_; }

    // A frame that changes a small part of the last one draws only around its changes (on by
    // default; off, every changed frame is drawn whole).
    void SetPartialRedraw(bool on) { partialRedraw_ = on; }
    // Glyphs are copied from their pages (on by default) or drawn as triangles.
    void SetGlyphCopies(bool on) { glyphCopies_ = on; }

    // Keeps one large colour mesh of `list`, which is about to show, drawn in a copy ahead of
    // its first frame; false when every one is kept already.
    bool Prepare(const engine::DrawList& list);

    // Frames drawn only around their changes.
    std::uint64_t framesPartial() const { return framesPartial_; }
    // Screen-sized textures made for the layer cache so far.
    std::uint64_t layerTexturesMade() const { return layerTexturesMade_; }
    // Copies blended by our own loop so far.
    std::uint64_t blendedCopies() const { return blendedCopies_; }
    // Colour meshes kept drawn in textures of their own.
    std::size_t meshCopies() const;
    // Colour meshes drawn into copies so far.
    std::uint64_t meshesKept() const { return meshesKept_; }
    // Colour meshes drawn as copies of ones kept so far.
    std::uint64_t meshCopiesDrawn() const { return meshCopiesDrawn_; }
    // Leading commands of the frame kept drawn in the layer cache (0: none).
    std::size_t cachedCommands() const { return std::max(layers_[0].count, layers_[1].count); }
    // The scaled copies drawn plain (0), tinted (1), faded (2) or both (3).
    const SdlScaledSprites* scaledSprites(std::size_t tint) const { return scaled_[tint].get(); }

  private:
    using TexturePtr = SdlPtr<SDL_Texture, SDL_DestroyTexture>;

    // A screen-size texture holding the frame's first `count` commands drawn (0: none).
    struct LayerCache {
        TexturePtr texture;
        int w = 0, h = 0;
        std::size_t count = 0;
    };
    // A colour mesh kept drawn: its vertices and indices (counted from its first vertex), the
    // whole-pixel box it was drawn at, and the texture holding it.
    struct MeshCopy {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        SDL_Rect box{};
        TexturePtr texture;
        std::uint64_t lastUsedFrame = 0;
    };

    // The layer cache.
    void DrawKeepingOnScreen(const engine::DrawList& list, std::size_t shared, std::size_t steady,
                             float gray);
    void Keep(LayerCache& level, std::size_t count);
    bool EnsureTexture(LayerCache& level);
    std::size_t SteadyLayers(const engine::DrawList& list, std::size_t shared);
    std::size_t LastCover(const engine::DrawList& list) const;
    bool LayersLagBehind(std::size_t shared, std::size_t steady) const;
    const LayerCache* TopLayer() const;
    void Clear(const engine::DrawList& list);

    // Regions. FindChangedRegions is false when the changes are too much of the screen (or
    // cannot be told) and the frame is better drawn whole.
    bool FindChangedRegions(const engine::DrawList& list, const engine::DrawList& shown);
    void AddChangedBounds(const engine::DrawList& list, const std::vector<std::uint32_t>& left,
                          std::size_t visibleFrom, float gray);
    void DrawRegions(const engine::DrawList& list, float gray);
    // Whether a command may touch the draw area.
    bool Reaches(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray);

    void DrawCommands(const engine::DrawList& list, std::size_t from, std::size_t to, float gray);
    void DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& cmd, bool grayed);
    void DrawText(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray);

    // Fills and mesh copies; false: not such a command.
    bool DrawAsFill(const engine::DrawList& list, const engine::DrawCommand& cmd,
                    const engine::VertexSpan& span, const std::vector<SDL_Vertex>& vertices);
    bool DrawMeshCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                      const engine::VertexSpan& span);
    // `v`: the mesh's vertices, from its first.
    MeshCopy* FindMeshCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                           const engine::VertexSpan& span, const SDL_Vertex* v);
    MeshCopy& LeastRecentMeshCopy();
    bool KeepMesh(MeshCopy& m, const engine::DrawList& list, const engine::DrawCommand& cmd,
                  const engine::VertexSpan& span, const SDL_Vertex* v);
    // What later frames need (the layer textures; what lies under an opaque cover), made
    // ahead a piece a frame.
    void MakeAhead(const engine::DrawList& list, float gray);
    bool MakeMeshAhead(const engine::DrawList& list, const engine::DrawCommand& cmd,
                       const engine::VertexSpan& span, float screenArea);
    // Where a sprite quad copies from and to, in whole pixels as SDL takes them, and its
    // colour; false: not an upright quad of one colour.
    struct CopyPlace {
        SDL_Rect source{}, target{};
        SDL_Color color{};
    };
    bool PlaceCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                   const engine::VertexSpan& span, const SdlPainter::Layer& layer,
                   CopyPlace& out) const;
    // Which page of scaled copies holds a copy of this colour and size.
    std::size_t ScaledPageFor(SDL_Color color, int width, int height) const;
    // A sprite quad drawn as a copy of a rectangle, scaled once; false: not such a quad.
    bool DrawAsCopy(const engine::DrawList& list, const engine::DrawCommand& cmd,
                    const engine::VertexSpan& span, const SdlPainter::Layer& layer);
    // A glyph copied from its page; false: left to the painter's triangles.
    bool CopyGlyph(const SdlGlyphAtlas::Glyph& g, float x, float y, SDL_Color color);
    // A copy of `from` in `source` at `to`, tinted and faded by `color`, blended into the
    // target by our own loop; false when SDL is to draw it.
    bool BlendCopy(const SDL_Surface* source, const SDL_Rect& from, const SDL_Rect& to,
                   SDL_Color color);
    // Whether copies are blended into the target by our own loop rather than by SDL.
    bool BlendsByHand() const;

    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    SdlText& text_;
    SdlPainter& painter_;
    SDL_Surface* target_ = nullptr;
    int outputW_ = 0, outputH_ = 0;
    int shownW_ = 0, shownH_ = 0;  // the output size of the frame on the screen
    std::uint64_t frame_ = 0;
    std::vector<SDL_Rect> changed_;

    LayerCache layers_[2];                         // the floor, and the layers kept above it
    std::array<std::size_t, 120> recentShared_{};  // layers shared, the last two seconds of changes
    std::size_t recentNext_ = 0;
    std::size_t cover_ = 0;       // this frame's last opaque full-screen fill (0: none)
    std::size_t shownCover_ = 0;  // the same in the frame on the screen

    bool partialRedraw_ = true;
    engine::DirtyRegions regions_;
    std::vector<std::uint32_t> shownLeft_, nextLeft_;  // commands only one of two frames has
    SDL_Rect drawArea_{};  // where the commands being drawn can show (the screen, or a region)
    std::uint64_t framesPartial_ = 0;
    std::uint64_t layerTexturesMade_ = 0;

    // Room for the scene's own meshes and the large shapes of a card made ahead.
    static constexpr std::size_t kMeshCopies = 8;
    std::array<MeshCopy, kMeshCopies> meshCopies_;
    std::array<std::uint64_t, 8> meshesSeen_{},
        meshesSeenNow_{};  // signatures, this and last frame
    std::size_t meshesSeenCount_ = 0;
    std::vector<SDL_Vertex> aheadVertices_;
    // Scaled copies under a cover, this and last frame: one is made once it keeps its size.
    static constexpr std::size_t kAheadKeys = 256;
    std::vector<SdlScaledSprites::Key> aheadKeys_, aheadKeysNow_;
    bool aheadStartedOver_ = false;  // the page of copies started over under this cover
    std::uint64_t meshesKept_ = 0;
    std::uint64_t meshCopiesDrawn_ = 0;

    // One page per way of tinting: SDL forgets (and allocates anew) how to blit a texture
    // each time its draws switch between tinted and plain (see ScaledPageFor).
    std::array<std::unique_ptr<SdlScaledSprites>, 4> scaled_;
    SdlTurnedSprite turned_;
    bool glyphCopies_ = true;
    std::uint64_t blendedCopies_ = 0;
};

}  // namespace platform
