/*
 * Turns the node about y a little every frame, scaled by the frame time, after an optional random
 * choice of direction on enabling.
 */
#include "game/fx/RotateY.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

void RotateY::OnEnable() {
    if (randomDirect)
        rotateRight = engine().random.Value() > 0.5f ? -1 : 1;
}

void RotateY::Update() {
    float& angle = node().localEuler.y;
    angle += -speed * static_cast<float>(rotateRight) * engine().time.deltaTime;
    angle = std::fmod(angle, 360.0f);  // a long spin keeps its precision
}

}  // namespace tessel
