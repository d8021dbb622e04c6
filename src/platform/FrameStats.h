#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Platform.h"

namespace platform {

// How many frames ran and how many the screen showed, overall and while the finger was down:
// a drag must show every frame in which the finger moved, however idle the rest of the game is.
class FrameStats {
  public:
    struct Counts {
        std::uint64_t run = 0;
        std::uint64_t shown = 0;
    };

    // One frame that ended: its events and whether the renderer showed it.
    void Count(const engine::PlatformEvents& events, bool shown);

    const Counts& all() const { return all_; }
    // Frames with the finger down (the press's frame too, not the release's).
    const Counts& held() const { return held_; }
    // Frames with the finger down that moved it since the frame before.
    const Counts& moved() const { return moved_; }

    // One line: "frames: N run, M shown, U unchanged; held: ...; moving: ...".
    std::string Summary() const;

  private:
    Counts all_, held_, moved_;
    engine::Vec2 last_;
    bool hasLast_ = false;
};

}  // namespace platform
