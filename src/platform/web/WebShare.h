#pragma once

#include <string>
#include <vector>

#include "engine/ShareSheet.h"

namespace platform {

// The browser's share: the system's sheet (Web Share) where the browser has one, else the
// clipboard with the same notice as the desktop.
class WebShare final : public engine::ShareSheet {
  public:
    static constexpr const char* kNotice = "Link copied";
    std::string Share(const std::string& subject, const std::string& text) override;

    // The texts handed to the sheet or the clipboard since the last call (for the automation
    // state, as headless reports them).
    std::vector<std::string> TakeShared();

  private:
    std::vector<std::string> shared_;
};

}  // namespace platform
