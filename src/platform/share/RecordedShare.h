#pragma once

#include <string>
#include <vector>

#include "engine/ShareSheet.h"

namespace platform {

// Headless share: nothing leaves the process; the texts are kept for the automation state.
// Answers like the desktop, so the game's notice shows.
class RecordedShare final : public engine::ShareSheet {
  public:
    struct Entry {
        std::string subject;
        std::string text;
    };
    std::string Share(const std::string& subject, const std::string& text) override;

    const std::vector<Entry>& shared() const { return shared_; }
    // The texts shared since the last call.
    std::vector<std::string> TakeShared();

  private:
    std::vector<Entry> shared_;
    std::size_t reported_ = 0;
};

}  // namespace platform
