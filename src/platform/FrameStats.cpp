/*
 * Tallies frames in nested counts: a moved frame is also a held one and a held one is in the
 * total, so the three must not be added up.
 */
#include "platform/FrameStats.h"

namespace platform {

namespace {

void Add(FrameStats::Counts& c, bool shown) {
    ++c.run;
    if (shown)
        ++c.shown;
}

std::string Share(const FrameStats::Counts& c) {
    return std::to_string(c.run) + " run, " + std::to_string(c.shown) + " shown";
}

}  // namespace

void FrameStats::Count(const engine::PlatformEvents& events, bool shown) {
    Add(all_, shown);
    if (events.pointerHeld) {
        Add(held_, shown);
        // The press lands the finger; only what it does afterwards is a move.
        if (!events.pointerPressed && hasLast_ && !(events.pointer == last_))
            Add(moved_, shown);
    }
    // Stored after the comparison and with the finger up too, so the next call compares with the
    // frame just before.
    last_ = events.pointer;
    hasLast_ = true;
}

std::string FrameStats::Summary() const {
    return "frames: " + Share(all_) + ", " + std::to_string(all_.run - all_.shown) +
           " unchanged; held: " + Share(held_) + "; moving: " + Share(moved_);
}

}  // namespace platform
