#pragma once

#include <string>

namespace platform {

// Marks the store as taken by this copy of the game for as long as it lives, so a second
// copy started on the same store can tell. Held through a lock file beside the store; the
// system lets it go when the process ends, however it ends.
class SingleCopyLock {
  public:
    explicit SingleCopyLock(const std::string& storePath);
    ~SingleCopyLock();
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

    // Another running copy holds the store.
    bool takenByAnother() const { return takenByAnother_; }

  private:
    int fd_ = -1;
    bool takenByAnother_ = false;
};

}  // namespace platform
