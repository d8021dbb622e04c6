/*
 * Steps a scale and opacity blend in Update, first counting out the delay and then the run with
 * the same timer t. Clearing enableAnimating freezes the state where it is, and setting it again
 * carries on from there, while Reset begins anew.
 */
#include "game/fx/UISpread.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/UiImage.h"

namespace tessel {

void UISpread::Start() {
    Begin();
}

void UISpread::Reset() {
    enableAnimating = true;
    Begin();
}

void UISpread::Begin() {
    if (!enableAnimating)
        return;
    t = 0;
    starting = false;
    image = node().GetComponent<engine::UiImage>();
    SetOpacity(fromOpacity);
    frSc = engine::Vec3{1, 1, 1} * fromScale;
    toSc = engine::Vec3{1, 1, 1} * toScale;
    node().localScale = frSc;
}

void UISpread::SetOpacity(float a) {
    if (image)
        image->color.a = a;
}

void UISpread::Update() {
    if (!enableAnimating)
        return;
    const float dt = engine().time.deltaTime;
    if (!starting) {
        t += dt;
        if (t >= delayStart) {
            // The timer restarts for the run, whose first step follows in this same frame.
            t = 0;
            starting = true;
        }
    }
    // A finished single run keeps t at or past Duration, which is what DoneAnimate reports.
    if (!starting || t >= Duration)
        return;
    t += dt;
    const float p = Duration > 0 ? engine::Clamp01(t / Duration) : 1.0f;
    node().localScale = frSc + (toSc - frSc) * p;
    SetOpacity(fromOpacity + (toOpacity - fromOpacity) * p);
    if (t >= Duration && repeating) {
        // The next run goes back the way this one came.
        t = 0;
        std::swap(frSc, toSc);
        std::swap(fromOpacity, toOpacity);
    }
}

}  // namespace tessel
