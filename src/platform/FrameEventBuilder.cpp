/*
 * Folds input calls into one frame's events, with flags that tell what has already changed since
 * Begin. A refused call leaves the state as it was, so it can be repeated after the next Begin.
 * Once a quit is in, the frame takes no more pointer, text or back events.
 */
#include "platform/FrameEventBuilder.h"

namespace platform {

// inBackground_ is not reset, since it outlasts the frame while appChanged_ covers only this one.
void FrameEventBuilder::Begin() {
    const bool held = events_.pointerHeld;
    const engine::Vec2 at = events_.pointer;
    events_ = {};
    events_.pointerHeld = held;
    events_.pointer = at;
    pointerChanged_ = false;
    moved_ = false;
    appChanged_ = false;
}

bool FrameEventBuilder::Press(engine::Vec2 at) {
    if (events_.quit || pointerChanged_) {
        return false;
    }
    events_.pointer = at;
    // A press with the finger already down only updates the position and makes no second pressed
    // event.
    if (!events_.pointerHeld) {
        events_.pointerHeld = true;
        events_.pointerPressed = true;
        pointerChanged_ = true;
    }
    return true;
}

bool FrameEventBuilder::Release(engine::Vec2 at) {
    if (events_.quit || pointerChanged_ || (moved_ && events_.pointerHeld)) {
        return false;
    }
    events_.pointer = at;
    if (events_.pointerHeld) {
        events_.pointerHeld = false;
        events_.pointerReleased = true;
        pointerChanged_ = true;
    }
    return true;
}

bool FrameEventBuilder::Move(engine::Vec2 at) {
    if (events_.quit || pointerChanged_) {
        return false;
    }
    // Staying on the same spot does not count, so it does not hold back a release.
    moved_ = moved_ || !(at == events_.pointer);
    events_.pointer = at;
    return true;
}

bool FrameEventBuilder::Type(std::string_view text) {
    if (events_.quit) {
        return false;
    }
    events_.typed += text;
    return true;
}

bool FrameEventBuilder::Back() {
    if (events_.quit || events_.backKey) {
        return false;
    }
    events_.backKey = true;
    return true;
}

bool FrameEventBuilder::ToBackground() {
    if (inBackground_) {
        return true;  // a second notice of the same change
    }
    if (events_.quit || appChanged_) {
        return false;
    }
    inBackground_ = true;
    events_.toBackground = true;
    appChanged_ = true;
    return true;
}

bool FrameEventBuilder::ToForeground() {
    if (!inBackground_) {
        return true;  // a second notice of the same change
    }
    if (events_.quit || appChanged_) {
        return false;
    }
    inBackground_ = false;
    events_.toForeground = true;
    appChanged_ = true;
    return true;
}

bool FrameEventBuilder::Quit() {
    if (events_.quit) {
        return true;
    }
    // This comes before the quit flag is set, as ToBackground refuses afterwards. If the app came
    // to the foreground in this frame, the quit waits too.
    if (!inBackground_ && !ToBackground()) {
        return false;
    }
    events_.quit = true;
    return true;
}

}  // namespace platform
