#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class Node;
struct SceneLoad;
}  // namespace engine

namespace tessel {

// The loading scene: five lights come on one after another while the main scene loads,
// then the main scene may replace this one.
class Loading : public engine::Component {
  public:
    static constexpr int kLights = 5;

    float delayStart = 0.2f;
    float delayLoop = 0.3f;
    float delay = 0.2f;
    std::vector<engine::Node*> image;  // the lights; the first five are used
    engine::SceneLoad* async = nullptr;

    void Start() override;
    engine::Task LoadScene();
};

}  // namespace tessel
