#pragma once

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

class Camera;
class Canvas;

// Handed to every active component's Render hook while a frame's draw list is built.
struct RenderContext {
    DrawList& list;
    const Camera* camera = nullptr;  // main camera: world to screen
    const Canvas* canvas = nullptr;  // UI reference to screen
    Vec2 screen;
    float uiAlpha = 1;  // product of the alpha groups above the node being drawn
};

// UI draws above every world layer.
constexpr int kUiLayerBase = 1 << 20;

}  // namespace engine
