#pragma once

#include "engine/ShareSheet.h"

namespace platform {

// Android's share sheet: an ACTION_SEND intent of plain text with a subject, offered through
// the system chooser. Built only for Android; the sheet is the only thing the player sees.
class AndroidShare final : public engine::ShareSheet {
  public:
    std::string Share(const std::string& subject, const std::string& text) override;
};

}  // namespace platform
