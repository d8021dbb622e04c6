#include "game/fx/CupShaker.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

void CupShaker::OnEnable() {
    if (rec)
        rec->localScale = {1, 1, 0};
}

void CupShaker::StartShake() {
    if (rec)
        StartTask(Grow());
}

// Eases towards the target from wherever it stands each frame; the last step lands on it.
engine::Task CupShaker::Grow() {
    rec->localScale = {1, 1, 0};
    float timer = 0;
    while (timer < durationMove) {
        timer += engine().time.deltaTime;
        const float p = engine::Clamp01(timer / durationMove);
        engine::Vec3& s = rec->localScale;
        s = {s.x + (scale - s.x) * p, s.y + (scale - s.y) * p, 0};
        co_await engine::NextFrame();
    }
    rec->localScale = {scale, scale, 0};
}

}  // namespace tessel
