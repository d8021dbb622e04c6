/*
 * Appends each share to a list that keeps its earlier entries, while an index marks how far
 * TakeShared has read.
 */
#include "platform/share/RecordedShare.h"

#include "platform/share/ClipboardShare.h"

namespace platform {

std::string RecordedShare::Share(const std::string& subject, const std::string& text) {
    shared_.push_back({subject, text});
    return ClipboardShare::kNotice;
}

std::vector<std::string> RecordedShare::TakeShared() {
    std::vector<std::string> fresh;
    for (std::size_t i = reported_; i < shared_.size(); ++i)
        fresh.push_back(shared_[i].text);
    // With no new share, the next call returns an empty list.
    reported_ = shared_.size();
    return fresh;
}

}  // namespace platform
