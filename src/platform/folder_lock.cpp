/*
 * Takes an exclusive `flock` without waiting and ties it to an object whose destructor closes the
 * descriptor, which releases the lock.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"

namespace pondara {

FolderLock::Result FolderLock::Acquire(const std::string& lockFile, std::unique_ptr<FolderLock>& out,
                                       std::string& error) {
    // A lock already in `out` goes first: a second descriptor on the same file would conflict with
    // it even within this process.
    out.reset();
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Format("can not open %s: %s", lockFile.c_str(), std::strerror(errno));
        return Result::Failed;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved because `close` may overwrite `errno`.
        int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Result::HeldElsewhere;
        error = Format("can not lock %s: %s", lockFile.c_str(), std::strerror(why));
        return Result::Failed;
    }
    out.reset(new FolderLock(fd));
    return Result::Locked;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace pondara
