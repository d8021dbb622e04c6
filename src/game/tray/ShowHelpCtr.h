#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace tessel {

class CubeUnit;

// Hint markers on the one place the last usable piece fits.
class ShowHelpCtr : public engine::Component {
  public:
    // Authored in the scene: the marker, whose look the code never changes.
    engine::Prefab groundTemplate;

    std::vector<engine::Node*> listBlockDisable;
    std::vector<engine::Node*> listBlockActive;

    void ShowHelp(const std::vector<CubeUnit*>& listBlock, engine::Vec2 posValid);
    void HideAllBlock();
    engine::Node& GetBlock();
    void SetBlock(engine::Node& block);
};

}  // namespace tessel
