/*
 * Starts loading MainScene at once but withholds its activation until the lights have come on, so
 * a fast load cannot cut the sequence short.
 */
#include "game/flow/Loading.h"

#include "engine/Engine.h"
#include "engine/Node.h"

namespace tessel {

void Loading::Start() {
    StartTask(LoadScene());
}

engine::Task Loading::LoadScene() {
    async = &engine().LoadSceneAsync("MainScene");
    async->allowSceneActivation = false;
    // With the default delays activation is allowed after 0.2 + 0.2 + 4 * 0.2 + 0.3 = 1.5 seconds.
    co_await engine::Wait(delayStart);
    for (int i = 0; i < kLights; ++i)
        image[i]->SetActive(false);
    co_await engine::Wait(delay);
    for (int i = 0; i < kLights - 1; ++i) {
        image[i]->SetActive(true);
        co_await engine::Wait(delay);
    }
    image[kLights - 1]->SetActive(true);
    co_await engine::Wait(delayLoop);
    async->allowSceneActivation = true;
}

}  // namespace tessel
