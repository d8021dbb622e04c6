/*
 * Advances one Euler angle of the node every frame, picked by the member pointer axis_. At speed
 * 30 and rotateRight 1, half a second adds -15 degrees.
 */
#include "game/fx/Spin.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

void Spin::OnEnable() {
    if (randomDirect)
        rotateRight = engine().random.Value() > 0.5f ? -1 : 1;
}

void Spin::Update() {
    float& angle = node().localEuler.*axis_;
    angle += -speed * static_cast<float>(rotateRight) * engine().time.deltaTime;
    angle = std::fmod(angle, 360.0f);  // a long spin keeps its precision
}

}  // namespace tessel
