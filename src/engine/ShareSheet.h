#pragma once

#include <string>

namespace engine {

// Hands a text to the system for sharing with other apps.
class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // Returns a short line the game shows the player (e.g. that the link was copied), or an
    // empty one when the system shows its own sheet or nothing could be done.
    virtual std::string Share(const std::string& subject, const std::string& text) = 0;
};

}  // namespace engine
