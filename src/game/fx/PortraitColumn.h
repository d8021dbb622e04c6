#pragma once

#include "engine/Component.h"

namespace tessel {

// Keeps its node's rect to the portrait column in the middle of a wider screen (a landscape
// window), so what sits at the rect's corners stays beside the board; on a portrait screen the
// rect covers the canvas as before. Refitted every frame, so a resized window follows at once.
class PortraitColumn : public engine::Component {
  public:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }

  private:
    void Fit();
};

}  // namespace tessel
