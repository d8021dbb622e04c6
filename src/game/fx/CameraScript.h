#pragma once

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Task.h"

namespace tessel {

// Glides the game camera in at a game start and out at game over.
class CameraScript : public engine::Component {
  public:
    engine::Curve acMoveIn = engine::Curve::EaseInOut();
    engine::Curve acMoveOut = engine::Curve::EaseInOut();
    float durationMoveIn = 0.5f;
    // With reduced motion the camera goes straight to where the glide would end.
    bool reducedMotion = false;
    float durationMoveOut = 0.5f;
    engine::Vec3 normalPos;
    engine::Vec3 pos1;
    engine::Vec3 pos2;

    void Start() override;
    void StartNoAnim() { MoveIn(); }
    void StartAnim() { MoveIn(); }
    void MoveIn();
    void MoveOut();
    engine::Task StartMoveIn();
    engine::Task StartMoveOut();
};

}  // namespace tessel
