/*
 * Draws the commands of a list through SDL's geometry calls. Convert must run first for the list
 * in hand, because triangle draws read the vertex arrays it fills. DrawCommand decides whether the
 * command goes gray, then sends triangles through LayersOf and DrawGeometry, and text through
 * AddGlyph and Flush. The glyph batch is shared state that DrawText empties before it returns, so
 * commands keep their order on the screen.
 */
#include "platform/sdl/SdlPainter.h"

#include "platform/sdl/SdlColor.h"

namespace platform {

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlTextures& textures, SdlText& text)
    : renderer_(renderer), textures_(textures), text_(text) {
    // Room for 256 glyph quads, at four vertices and six indices each, before a batch has to grow.
    batchVertices_.reserve(1024);
    batchIndices_.reserve(1536);
    spanIndices_.reserve(4096);
}

void SdlPainter::Convert(const engine::DrawList& list, float gray) {
    vertices_.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const engine::Vertex& v = list.vertices[i];
        vertices_[i] = SDL_Vertex{{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
    }
    // With no gray the other two arrays are left as they were, so they must not be read for this
    // list.
    if (gray <= 0) {
        return;
    }
    // Whole copies carry over positions and texture coordinates; the loop below then replaces only
    // the colours.
    grayVertices_ = vertices_;
    twinVertices_ = vertices_;
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const engine::Color& c = list.vertices[i].color;
        grayVertices_[i].color = ToSdl(Grayed(c, gray));
        const float l = Luminance(c.r, c.g, c.b);
        // The twin's alpha is scaled by the gray amount: at alpha 1 and gray 0.25 the result is
        // three quarters colour and one quarter luminance.
        twinVertices_[i].color = ToSdl({l, l, l, c.a * gray});
    }
}

// The layers point into this object's vertex arrays, so their contents change with the next
// Convert. Entries of out beyond the returned count are not written.
int SdlPainter::LayersOf(const engine::DrawCommand& cmd, bool grayed,
                         std::array<Layer, 2>& out) const {
    SDL_Texture* texture = textures_.Texture(cmd.texture);
    SDL_Surface* pixels = textures_.Pixels(cmd.texture);
    if (!grayed) {
        out[0] = {texture, pixels, cmd.texture, &vertices_};
        return 1;
    }
    SDL_Texture* twin = texture ? textures_.GrayTwin(cmd.texture) : nullptr;
    if (!twin) {
        // Vertex colours alone blend exactly; a texture without a twin keeps its own colours.
        out[0] = {texture, pixels, cmd.texture, &grayVertices_};
        return 1;
    }
    // The colour texture, then its gray twin over it at the gray amount: exact where the
    // texture is opaque, a little darker behind its soft edges.
    out[0] = {texture, pixels, cmd.texture, &vertices_};
    // Texture 0 gives key -2 and texture 3 gives -5, so for handles of zero or more a twin's key
    // never equals a texture's own.
    out[1] = {twin, textures_.GrayTwinPixels(cmd.texture), -2 - cmd.texture, &twinVertices_};
    return 2;
}

bool SdlPainter::Bounds(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                        engine::Vec2& min, engine::Vec2& max) {
    if (cmd.kind == engine::DrawCommand::Kind::Triangles) {
        const engine::VertexSpan span = engine::SpanOf(list, cmd);
        min = span.min;
        max = span.max;
        return span.count > 0;
    }
    return text_.Bounds(list, cmd, gray, min, max);
}

// Touching an edge still counts as on screen: at width 800 a span starting at 800 is kept and one
// starting at 801 is dropped.
bool SdlPainter::OffScreen(const engine::VertexSpan& span, int w, int h) {
    return span.max.x < 0 || span.max.y < 0 || span.min.x > static_cast<float>(w) ||
           span.min.y > static_cast<float>(h);
}

void SdlPainter::DrawCommand(const engine::DrawList& list, const engine::DrawCommand& cmd,
                             float gray, int outputW, int outputH) {
    const bool grayed = gray > 0 && cmd.layer < engine::kUiLayerBase;
    if (cmd.kind == engine::DrawCommand::Kind::Triangles) {
        DrawTriangles(list, cmd, grayed, outputW, outputH);
    } else {
        DrawText(list, cmd, grayed ? gray : 0);
    }
}

void SdlPainter::DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& cmd,
                               bool grayed, int outputW, int outputH) {
    const engine::VertexSpan span = engine::SpanOf(list, cmd);
    // Converted compares sizes only. It keeps the reads within the array but cannot tell one list
    // from another.
    if (span.count == 0 || !Converted(list) || OffScreen(span, outputW, outputH)) {
        return;
    }
    std::array<Layer, 2> layers;
    const int n = LayersOf(cmd, grayed, layers);
    for (int k = 0; k < n; ++k) {
        DrawGeometry(list, cmd, span, layers[static_cast<std::size_t>(k)]);
    }
}

void SdlPainter::DrawText(const engine::DrawList& list, const engine::DrawCommand& cmd,
                          float gray) {
    text_.ForEachGlyph(list, cmd, gray,
                       [this](const SdlGlyphAtlas::Glyph& g, float x, float y, SDL_Color c) {
                           AddGlyph(g, x, y, c);
                       });
    // Sends out the last page's glyphs now; left in the batch they would be drawn after later
    // commands.
    Flush();
}

void SdlPainter::DrawGeometry(const engine::DrawList& list, const engine::DrawCommand& cmd,
                              const engine::VertexSpan& span, const Layer& layer) {
    // Only the command's own vertices: SDL looks at every vertex it is handed.
    spanIndices_.resize(cmd.count);
    for (std::uint32_t i = 0; i < cmd.count; ++i) {
        // Indices are rebased to the span: with span.first 40, the indices 40, 41, 42 become 0, 1,
        // 2, matching the vertex pointer moved forward below.
        spanIndices_[i] = static_cast<int>(list.indices[cmd.first + i] - span.first);
    }
    const SDL_Vertex* v = layer.vertices->data() + span.first;
    // Position, colour and texture coordinate lie interleaved in SDL_Vertex, so all three share
    // one stride.
    SDL_RenderGeometryRaw(renderer_, layer.texture, &v->position.x, sizeof(SDL_Vertex), &v->color,
                          sizeof(SDL_Vertex), &v->tex_coord.x, sizeof(SDL_Vertex),
                          static_cast<int>(span.count), spanIndices_.data(),
                          static_cast<int>(cmd.count), sizeof(int));
}

void SdlPainter::AddGlyph(const SdlGlyphAtlas::Glyph& g, float x, float y, SDL_Color color) {
    if (!g.page) {
        return;
    }
    // One geometry call takes one texture, so a glyph from another page first sends out what is
    // waiting.
    if (g.page != batchTexture_) {
        Flush();
        batchTexture_ = g.page;
    }
    const float x0 = x + g.offsetX, y0 = y;
    const float x1 = x0 + g.width, y1 = y0 + g.height;
    const int base = static_cast<int>(batchVertices_.size());
    const float u0 = g.uv.x, v0 = g.uv.y, u1 = g.uv.x + g.uv.w, v1 = g.uv.y + g.uv.h;
    batchVertices_.push_back({{x0, y0}, color, {u0, v0}});
    batchVertices_.push_back({{x1, y0}, color, {u1, v0}});
    batchVertices_.push_back({{x1, y1}, color, {u1, v1}});
    batchVertices_.push_back({{x0, y1}, color, {u0, v1}});
    // Two triangles over the four corners: the second quad has base 4 and adds 4, 5, 6, 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        batchIndices_.push_back(base + k);
    }
}

// Harmless on an empty batch. Clearing keeps the vectors' capacity, so later batches reuse the
// memory.
void SdlPainter::Flush() {
    if (!batchIndices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, batchVertices_.data(),
                           static_cast<int>(batchVertices_.size()), batchIndices_.data(),
                           static_cast<int>(batchIndices_.size()));
    }
    batchVertices_.clear();
    batchIndices_.clear();
    batchTexture_ = nullptr;
}

}  // namespace platform
