/*
 * Places UI rects by walking from a node up to its canvas and resolving each rect inside its
 * parent's. The result stays in canvas units, y up, until ScreenBox turns it into pixels, y down.
 * Contains tests against that same box, so hits match where the rect is placed.
 */
#include "engine/UiRect.h"

#include <cmath>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SpriteQuad.h"

namespace engine {

namespace {

// A node's rect and how its local space sits on the canvas (reference units, y up).
struct Frame {
    Vec2 origin;  // the node's pivot on the canvas
    float rotation = 0;
    Vec2 scale{1, 1};
    Vec2 rectMin;  // in the node's local space
    Vec2 rectSize;

    Vec2 Map(Vec2 local) const {
        return origin + RotateDegrees({local.x * scale.x, local.y * scale.y}, rotation);
    }
};

// The search starts at the node itself; the scene's canvas, which may be null, is the fallback.
const Canvas* CanvasAbove(const Node& n) {
    for (const Node* p = &n; p; p = p->parent())
        if (const auto* c = p->GetComponent<Canvas>())
            return c;
    return n.scene().canvas;
}

Frame FrameOf(const Node& n, const Canvas* canvas, Vec2 canvasSize) {
    // The canvas node ends the walk and its rect is the whole canvas, with the origin at the
    // bottom-left.
    if (canvas && &canvas->node() == &n)
        return Frame{{}, 0, {1, 1}, {}, canvasSize};
    const UiRect* rect = n.GetComponent<UiRect>();
    const Node* parent = n.parent();
    const Frame up =
        parent ? FrameOf(*parent, canvas, canvasSize) : Frame{{}, 0, {1, 1}, {}, canvasSize};
    if (!rect)
        return up;  // a plain node in between passes its parent's rect on

    const Vec2 aMin =
        up.rectMin + Vec2{rect->anchorMin.x * up.rectSize.x, rect->anchorMin.y * up.rectSize.y};
    const Vec2 aMax =
        up.rectMin + Vec2{rect->anchorMax.x * up.rectSize.x, rect->anchorMax.y * up.rectSize.y};
    // Anchors 0 and 1 in a 400-wide parent with a sizeDelta of -20 give a width of 380; equal
    // anchors leave just sizeDelta.
    const Vec2 size = (aMax - aMin) + rect->sizeDelta;
    const Vec2 span = aMax - aMin;
    const Vec2 pivotInParent =
        aMin + Vec2{span.x * rect->pivot.x, span.y * rect->pivot.y} + rect->anchoredPosition;

    Frame f;
    f.origin = up.Map(pivotInParent);
    f.rotation = up.rotation + n.localEuler.z;
    f.scale = {up.scale.x * n.localScale.x * CosDegrees(n.localEuler.y),
               up.scale.y * n.localScale.y};
    // The pivot is the local origin, so Map scales and turns the rect about it. A width of 100
    // with pivot 0.5 starts at -50.
    f.rectMin = {-rect->pivot.x * size.x, -rect->pivot.y * size.y};
    f.rectSize = size;
    return f;
}

}  // namespace

UiRect::Box UiRect::ScreenBox() const {
    const Canvas* canvas = CanvasAbove(node());
    const Vec2 canvasSize = canvas ? canvas->Size() : engine().ScreenSize();
    const float k = canvas ? canvas->ScaleFactor() : 1.0f;
    const Frame f = FrameOf(node(), canvas, canvasSize);
    const Vec2 c = f.Map(f.rectMin + f.rectSize * 0.5f);
    Box box;
    // The flip uses the height in canvas units, so it has to happen before scaling by k.
    box.center = {c.x * k, (canvasSize.y - c.y) * k};
    box.size = {std::abs(f.rectSize.x * f.scale.x) * k, std::abs(f.rectSize.y * f.scale.y) * k};
    box.rotation = f.rotation;
    box.scale = f.scale;
    return box;
}

bool UiRect::Contains(Vec2 screenPixels) const {
    const Box box = ScreenBox();
    const Vec2 d = screenPixels - box.center;
    // Flips the offset to y up and undoes the box's turn, leaving a plain half-size test in which
    // the edges count as inside.
    const Vec2 local = RotateDegrees({d.x, -d.y}, -box.rotation);
    return std::abs(local.x) <= box.size.x * 0.5f && std::abs(local.y) <= box.size.y * 0.5f;
}

}  // namespace engine
