#include "platform/store/SingleCopyLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

// A folder that takes no lock file (read-only) leaves nothing to tell: no copy can write
// there either.
SingleCopyLock::SingleCopyLock(const std::string& storePath) {
    fd_ = ::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        takenByAnother_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

SingleCopyLock::~SingleCopyLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
