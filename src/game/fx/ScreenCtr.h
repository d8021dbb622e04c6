#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace tessel {

// Fits the game camera to the board's width once, then stretches the backdrop over the view.
// With `refit` it fits again whenever the screen changes size (a phone turned, a browser's bars,
// a window resized), as a fresh start at the new size would.
class ScreenCtr : public engine::Component {
  public:
    engine::Camera* cam = nullptr;
    float orthographicSizeMin = 5;
    float distanceEdge = 1;  // both side margins together, world units
    engine::Node* BG = nullptr;
    int row = 0;
    int col = 0;
    bool refit = false;

    void Fix(int row, int col);
    void ScaleToFitBg();
    void Update() override;

  private:
    engine::Vec2 fittedTo_;
};

}  // namespace tessel
