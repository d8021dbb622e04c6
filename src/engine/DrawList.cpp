/*
 * Gathers a frame's quads, meshes and texts as commands over shared vertex, index and text arrays,
 * orders the commands by layer, and compares two lists. A command holds only a range into those
 * arrays, so commands can be moved while the data stays put. The comparisons look at what a range
 * holds and not at where it starts, so a command still matches after earlier ones have shifted its
 * offsets. SpanOf finds the vertices behind a command and serves the triangle comparison.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "engine/Renderer.h"

namespace engine {

// Only the arrays are emptied; clearColor and grayScale keep their values until the caller sets
// them.
void DrawList::Clear() {
    // clear() keeps capacity, so a steady frame reuses last frame's storage.
    vertices.clear();
    indices.clear();
    commands.clear();
    text.clear();
}

// The corners must go round the quad in order, since both triangles share the diagonal from corner
// 0 to corner 2.
void DrawList::AddQuad(int layer, TextureId texture, const Vec2 corners[4], const Vec2 uv[4],
                       Color color) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back({corners[i], color, uv[i]});
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.layer = layer;
    cmd.texture = texture;
    // Read before the indices go in, so it marks where this command's range starts.
    cmd.first = static_cast<std::uint32_t>(indices.size());
    cmd.count = 6;
    cmd.color = color;
    // With 8 vertices stored before this quad, base is 8 and the indices become 8, 9, 10, 8, 10,
    // 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    commands.push_back(cmd);
}

void DrawList::AddText(int layer, std::string_view s, Vec2 anchor, float pixelSize, Color color,
                       TextAlign align, bool bold, Color outline, float outlinePixels) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.layer = layer;
    // A byte offset stays right when the text storage grows and moves, which a pointer would not.
    cmd.first = static_cast<std::uint32_t>(text.size());
    cmd.count = static_cast<std::uint32_t>(s.size());
    cmd.anchor = anchor;
    cmd.pixelSize = pixelSize;
    cmd.color = color;
    cmd.outlineColor = outline;
    cmd.outlinePixels = outlinePixels;
    cmd.align = align;
    cmd.bold = bold;
    text.append(s);
    commands.push_back(cmd);
}

// The indices in idx count from 0 at verts and are shifted by base here. Each must be below
// vertCount, or it would reach outside this mesh. verts must not point into this list's own
// vertices, as the insert may move them.
void DrawList::AddMesh(int layer, TextureId texture, const Vertex* verts, std::size_t vertCount,
                       const std::uint32_t* idx, std::size_t idxCount) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts, verts + vertCount);
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.layer = layer;
    cmd.texture = texture;
    cmd.first = static_cast<std::uint32_t>(indices.size());
    cmd.count = static_cast<std::uint32_t>(idxCount);
    for (std::size_t i = 0; i < idxCount; ++i)
        indices.push_back(base + idx[i]);
    commands.push_back(cmd);
}

void DrawList::SortByLayer() {
    const auto byLayer = [](const DrawCommand& a, const DrawCommand& b) {
        return a.layer < b.layer;
    };
    // Most frames arrive already in order.
    if (std::is_sorted(commands.begin(), commands.end(), byLayer))
        return;
    // Submission order breaks ties, so an in-place sort gives the stable order without the
    // scratch buffer stable_sort would take every frame.
    for (std::size_t i = 0; i < commands.size(); ++i)
        commands[i].sequence = static_cast<std::uint32_t>(i);
    // Layers 2, 1, 1 get sequences 0, 1, 2 and end up in the order 1, 2, 0.
    std::sort(commands.begin(), commands.end(), [](const DrawCommand& a, const DrawCommand& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.sequence < b.sequence;
    });
}

}  // namespace engine

namespace engine {

namespace {

bool SameText(const DrawList& a, const DrawCommand& ca, const DrawList& b, const DrawCommand& cb) {
    return ca.anchor == cb.anchor && ca.pixelSize == cb.pixelSize && ca.color == cb.color &&
           ca.outlineColor == cb.outlineColor && ca.outlinePixels == cb.outlinePixels &&
           ca.align == cb.align && ca.bold == cb.bold &&
           std::string_view(a.text).substr(ca.first, ca.count) ==
               std::string_view(b.text).substr(cb.first, cb.count);
}

bool SameVertex(const Vertex& a, const Vertex& b) {
    return a.position == b.position && a.color == b.color && a.uv == b.uv;
}

// The same triangles over the same vertices; the indices may sit at other offsets.
bool SameTriangles(const DrawList& a, const DrawCommand& ca, const DrawList& b,
                   const DrawCommand& cb) {
    // Widened before adding, so that a large first and count do not wrap round in 32 bits.
    if (static_cast<std::size_t>(ca.first) + ca.count > a.indices.size() ||
        static_cast<std::size_t>(cb.first) + cb.count > b.indices.size())
        return false;
    const VertexSpan sa = SpanOf(a, ca), sb = SpanOf(b, cb);
    if (sa.count != sb.count)
        return false;
    // Indices are compared relative to the lowest one: 4, 5, 6 and 10, 11, 12 both read as 0, 1,
    // 2. One loop bound serves both lists because SameCommand has already found the counts equal.
    for (std::uint32_t i = 0; i < ca.count; ++i)
        if (a.indices[ca.first + i] - sa.first != b.indices[cb.first + i] - sb.first)
            return false;
    // Covers the whole span, so a difference in a vertex that no index names also counts as a
    // change.
    for (std::uint32_t i = 0; i < sa.count; ++i)
        if (!SameVertex(a.vertices[sa.first + i], b.vertices[sb.first + i]))
            return false;
    return true;
}

bool SameCommand(const DrawList& a, const DrawCommand& ca, const DrawList& b,
                 const DrawCommand& cb) {
    // The cheap fields go first, and the equal count is what SameTriangles relies on. The sequence
    // is left out, as it only records a position in the list.
    if (ca.kind != cb.kind || ca.layer != cb.layer || ca.texture != cb.texture ||
        ca.count != cb.count)
        return false;
    return ca.kind == DrawCommand::Kind::Text ? SameText(a, ca, b, cb)
                                              : SameTriangles(a, ca, b, cb);
}

}  // namespace

// Finds the run of vertices from the lowest to the highest index used, and the box around it.
// Indices 8, 9, 10, 8, 10, 11 give first 8 and count 4. Text, an empty command or a range outside
// the arrays gives a default span.
VertexSpan SpanOf(const DrawList& list, const DrawCommand& cmd) {
    VertexSpan span;
    if (cmd.kind != DrawCommand::Kind::Triangles || cmd.count == 0 ||
        static_cast<std::size_t>(cmd.first) + cmd.count > list.indices.size())
        return span;
    std::uint32_t lo = UINT32_MAX, hi = 0;
    for (std::uint32_t i = 0; i < cmd.count; ++i) {
        const std::uint32_t k = list.indices[cmd.first + i];
        lo = std::min(lo, k);
        hi = std::max(hi, k);
    }
    // hi is the largest index, so this one check covers them all before any vertex is read.
    if (hi >= list.vertices.size())
        return span;
    span.first = lo;
    span.count = hi - lo + 1;
    span.min = span.max = list.vertices[lo].position;
    for (std::uint32_t k = lo; k <= hi; ++k) {
        const Vec2 p = list.vertices[k].position;
        span.min = {std::min(span.min.x, p.x), std::min(span.min.y, p.y)};
        span.max = {std::max(span.max.x, p.x), std::max(span.max.y, p.y)};
    }
    return span;
}

// Counts the leading commands that are equal in both lists: A, B, C against A, B, D gives 2.
std::size_t CommonPrefix(const DrawList& a, const DrawList& b) {
    // The whole frame blends toward gray or is cleared differently: nothing below is the same.
    if (!(a.clearColor == b.clearColor) || a.grayScale != b.grayScale)
        return 0;
    const std::size_t n = std::min(a.commands.size(), b.commands.size());
    std::size_t i = 0;
    while (i < n && SameCommand(a, a.commands[i], b, b.commands[i]))
        ++i;
    return i;
}

// The sizes must agree too, or a list would match a longer one that merely begins with it.
bool SameFrame(const DrawList& a, const DrawList& b) {
    return a.commands.size() == b.commands.size() && CommonPrefix(a, b) == a.commands.size();
}

// Walks both lists together and returns, in ascending order, the positions of commands left
// without a partner. Shown A, B, C, D against next A, C, D leaves position 1 in shownLeft and
// nothing in nextLeft. The pairing is greedy, so it need not be the smallest possible difference.
void UnpairedCommands(const DrawList& shown, const DrawList& next,
                      std::vector<std::uint32_t>& shownLeft, std::vector<std::uint32_t>& nextLeft) {
    // How far ahead a command is looked for when the two lists part: a burst's particles or
    // a pop-up come and go in runs shorter than this.
    constexpr std::size_t kLookAhead = 48;
    shownLeft.clear();
    nextLeft.clear();
    const auto& a = shown.commands;
    const auto& b = next.commands;
    const auto same = [&](std::size_t i, std::size_t j) {
        return SameCommand(shown, a[i], next, b[j]);
    };
    const auto leave = [](std::vector<std::uint32_t>& out, std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            out.push_back(static_cast<std::uint32_t>(k));
    };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (same(i, j)) {
            ++i;
            ++j;
            continue;
        }
        // The nearest place the lists meet again: commands dropped from the shown one, or
        // commands added in the next one.
        std::size_t dropped = 0, added = 0;
        // Distances start at 1, so 0 can stand for not found.
        for (std::size_t d = 1; d <= kLookAhead && (dropped == 0 || added == 0); ++d) {
            if (dropped == 0 && i + d < a.size() && same(i + d, j))
                dropped = d;
            if (added == 0 && j + d < b.size() && same(i, j + d))
                added = d;
        }
        if (dropped != 0 && (added == 0 || dropped <= added)) {
            leave(shownLeft, i, i + dropped);
            i += dropped;
        } else if (added != 0) {
            leave(nextLeft, j, j + added);
            j += added;
        } else {
            // No meeting point within reach: both commands are left over and both lists step on.
            // A, X, B against A, Y, B leaves position 1 in each, then B pairs again.
            shownLeft.push_back(static_cast<std::uint32_t>(i++));
            nextLeft.push_back(static_cast<std::uint32_t>(j++));
        }
    }
    // At least one list is used up here, so whatever remains of the other has no partner.
    leave(shownLeft, i, a.size());
    leave(nextLeft, j, b.size());
}

}  // namespace engine
