#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace app {

// What the automation commands drive: the platform's scripted finger and app events.
struct AutomationTarget {
    std::function<void(engine::Vec2)> press, move;
    std::function<void()> release, back, background, foreground;
    std::function<std::vector<std::string>()> takeSounds;
};

// Reads commands one a line and answers each with one line. Returns when input ends,
// on `quit`, or when the game quits.
void RunAutomation(engine::Engine& engine, AutomationTarget& target, std::istream& in, std::ostream& out);

}  // namespace app
