#pragma once

#include <cstdint>

namespace engine {

// Frame time. deltaTime = unscaledDeltaTime x timeScale; time is scaled time since start.
struct Time {
    double time = 0;
    double realtime = 0;  // unscaled seconds since start
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int targetFrameRate = 60;
    std::uint64_t frameCount = 0;
};

}  // namespace engine
