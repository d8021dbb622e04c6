#pragma once

#include "engine/Component.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace tessel {

// Fits the game camera to the board's width once, then stretches the backdrop over the view.
class ScreenCtr : public engine::Component {
  public:
    engine::Camera* cam = nullptr;
    float orthographicSizeMin = 5;
    float distanceEdge = 1;  // both side margins together, world units
    engine::Node* BG = nullptr;
    int row = 0;
    int col = 0;

    void Fix(int row, int col);
    void ScaleToFitBg();
};

}  // namespace tessel
