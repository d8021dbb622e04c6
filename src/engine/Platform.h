#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

class Renderer;
class AudioDevice;
class TextureFactory;

// What the outside world delivered since the last frame.
struct PlatformEvents {
    bool quit = false;          // the loop ends after this frame
    bool toBackground = false;  // app sent away (minimised, focus lost, quit request)
    bool toForeground = false;
    bool backKey = false;
    bool pointerHeld = false;
    bool pointerPressed = false;
    bool pointerReleased = false;
    Vec2 pointer;  // screen pixels
    // Text typed this frame (UTF-8); '\b' stands for a backspace and '\n' for Enter.
    std::string typed;
};

// Window, clock, input and output devices. SDL and headless implement it.
class Platform {
  public:
    virtual ~Platform() = default;
    virtual void PollEvents(PlatformEvents& out) = 0;
    // Output size in pixels.
    virtual Vec2 ScreenSize() const = 0;
    // Seconds the frame that just ended took (fixed when headless); paces to the target rate.
    virtual double EndFrame(int targetFrameRate) = 0;
    virtual Renderer& renderer() = 0;
    virtual AudioDevice& audio() = 0;
    virtual TextureFactory& textures() = 0;
    virtual void OpenURL(const std::string& url) = 0;
};

}  // namespace engine
