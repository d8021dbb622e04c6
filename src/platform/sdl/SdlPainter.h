#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "engine/RenderContext.h"
#include "platform/sdl/SdlGlyphAtlas.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlTextures.h"

namespace platform {

// Draws a list's commands one at a time with SDL's own calls: triangles as geometry, glyphs
// as quads batched by page. Holds the list's vertices in SDL's form.
class SdlPainter {
  public:
    // Borrows all three, which must outlive this object.
    SdlPainter(SDL_Renderer* renderer, SdlTextures& textures, SdlText& text);

    // The list's vertices in SDL's form; while world draws go gray (`gray` > 0) also blended
    // toward gray, and the ones that lay a texture's gray twin over it.
    void Convert(const engine::DrawList& list, float gray);
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    bool Converted(const engine::DrawList& list) const {
        return vertices_.size() >= list.vertices.size();
    }

    // One draw of a triangle command: a texture (or none) under these vertex colours, with
    // its readable pixels where kept and a key naming it among copies (a gray twin has its own).
    struct Layer {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        int key = 0;
        const std::vector<SDL_Vertex>* vertices = nullptr;
    };
    // The draws a triangle command makes: one, or while it goes gray and its texture has a
    // gray twin, the colour texture and the twin over it at the gray amount.
    int LayersOf(const engine::DrawCommand& cmd, bool grayed, std::array<Layer, 2>& out) const;

    // The screen bounds of what a command draws; false when it draws nothing.
    bool Bounds(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                engine::Vec2& min, engine::Vec2& max);
    // Whether a command lies wholly off the screen (a pooled block parked far away).
    static bool OffScreen(const engine::VertexSpan& span, int w, int h);

    // Plain draws of whole commands. The UI keeps its colours; only the world goes gray.
    void DrawCommand(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray,
                     int outputW, int outputH);
    void DrawTriangles(const engine::DrawList& list, const engine::DrawCommand& cmd, bool grayed,
                       int outputW, int outputH);
    void DrawText(const engine::DrawList& list, const engine::DrawCommand& cmd, float gray);
    // One draw of a triangle command's own vertices.
    void DrawGeometry(const engine::DrawList& list, const engine::DrawCommand& cmd,
                      const engine::VertexSpan& span, const Layer& layer);
    // A glyph quad, batched with the ones before it from the same page.
    void AddGlyph(const SdlGlyphAtlas::Glyph& g, float x, float y, SDL_Color color);
    // Draws the batched glyphs.
    void Flush();

  private:
    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    SdlText& text_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Vertex> grayVertices_;
    std::vector<SDL_Vertex> twinVertices_;
    std::vector<int> spanIndices_;  // one command's indices, counted from its first vertex
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    SDL_Texture* batchTexture_ = nullptr;
};

}  // namespace platform
