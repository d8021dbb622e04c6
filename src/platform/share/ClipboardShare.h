#pragma once

#include "engine/ShareSheet.h"

namespace platform {

// The desktop's share: the text goes to the clipboard and the game says so.
// Needs SDL's video part (the window) to be up.
class ClipboardShare final : public engine::ShareSheet {
  public:
    static constexpr const char* kNotice = "Link copied";
    std::string Share(const std::string& subject, const std::string& text) override;
};

}  // namespace platform
