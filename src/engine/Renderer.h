#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct Vertex {
    Vec2 position;  // screen pixels, y down
    Color color;
    Vec2 uv;  // normalised texture coordinates
};

// One primitive in screen space. Commands are drawn in list order after a stable sort by layer.
struct DrawCommand {
    enum class Kind { Triangles, Text } kind = Kind::Triangles;
    int layer = 0;                   // world sorting order; UI uses a layer above every world one
    std::uint32_t sequence = 0;      // submission order, set while sorting
    TextureId texture = kNoTexture;  // kNoTexture: vertex colours only
    std::uint32_t first = 0;         // Triangles: first index into DrawList::indices
    std::uint32_t count = 0;         // Triangles: index count; Text: byte count into DrawList::text
    // Text
    Vec2 anchor;          // screen pixels
    float pixelSize = 0;  // text height in pixels
    Color color;
    Color outlineColor{0, 0, 0, 0};
    float outlinePixels = 0;
    TextAlign align = TextAlign::Center;
    bool bold = true;
};

// What one frame draws. Reused frame to frame, so steady play does not allocate.
struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
    std::string text;
    Color clearColor{0.04f, 0.05f, 0.12f, 1};
    // How far world draws (below the UI layers) blend toward their luminance, 0 to 1.
    float grayScale = 0;

    void Clear();
    // A textured or plain quad given by its four corners (top-left, top-right, bottom-right,
    // bottom-left).
    void AddQuad(int layer, TextureId texture, const Vec2 corners[4], const Vec2 uv[4],
                 Color color);
    void AddText(int layer, std::string_view s, Vec2 anchor, float pixelSize, Color color,
                 TextAlign align, bool bold, Color outline = {0, 0, 0, 0}, float outlinePixels = 0);
    // Triangles with their own vertex colours.
    void AddMesh(int layer, TextureId texture, const Vertex* verts, std::size_t vertCount,
                 const std::uint32_t* idx, std::size_t idxCount);
    // Sorts commands by layer, keeping submission order within a layer.
    void SortByLayer();
};

// The vertices one triangles command reaches, and their screen bounds.
struct VertexSpan {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    Vec2 min, max;
};
VertexSpan SpanOf(const DrawList& list, const DrawCommand& cmd);

// How many leading commands of two sorted lists draw exactly the same pixels.
std::size_t CommonPrefix(const DrawList& a, const DrawList& b);
// Both lists would draw the same frame.
bool SameFrame(const DrawList& a, const DrawList& b);
// The commands of `shown` and of `next` left over when equal commands of the two are paired
// in order (a command added, dropped or changed is left over in one list or both). A pixel
// that no left-over command reaches is drawn the same by both lists. Fills the two vectors
// with command indices; their storage is reused.
void UnpairedCommands(const DrawList& shown, const DrawList& next,
                      std::vector<std::uint32_t>& shownLeft, std::vector<std::uint32_t>& nextLeft);

// Draws a finished draw list to the output.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void Present(const DrawList& list) = 0;
    // Writes what the last Present showed to a PNG file.
    virtual bool Screenshot(const std::string& path) = 0;
};

// Turns images into GPU (or software) textures.
class TextureFactory {
  public:
    virtual ~TextureFactory() = default;
    virtual TextureId CreateTexture(const Image& image) = 0;
    // The same from pixels in runs; a factory that can keep them so does.
    virtual TextureId CreatePackedTexture(PackedImage&& packed) {
        return CreateTexture(Unpack(packed));
    }
    virtual Vec2 TextureSize(TextureId id) const = 0;
};

}  // namespace engine
