#pragma once

#include <string_view>

#include "engine/Math.h"
#include "engine/Platform.h"

namespace platform {

// Gathers what happened since the last frame into one PlatformEvents, so that each press,
// release, back key and background/foreground change is seen in exactly one frame. A call
// that returns false did not fit in this frame (the finger or the app already changed in
// it); the caller keeps that event for the next frame and stops reading.
class FrameEventBuilder {
  public:
    // Starts a frame: the finger's position and hold carry over, the rest is cleared.
    void Begin();

    bool Press(engine::Vec2 at);
    // A release after this frame's move waits, so the finger is seen held where it let go.
    bool Release(engine::Vec2 at);
    // A move after this frame's press or release waits, so the press is seen where it was.
    bool Move(engine::Vec2 at);
    bool Back();
    // Typing always fits: what comes in one frame is seen in order.
    bool Type(std::string_view text);
    bool ToBackground();
    bool ToForeground();
    // A quit first sends the app to the background (as a phone app pauses before it ends).
    bool Quit();

    const engine::PlatformEvents& events() const { return events_; }
    bool inBackground() const { return inBackground_; }

  private:
    engine::PlatformEvents events_;
    bool pointerChanged_ = false;
    bool moved_ = false;
    bool appChanged_ = false;
    bool inBackground_ = false;
};

}  // namespace platform
