#pragma once
// An advisory lock held on a file for as long as the object lives (flock): two processes that
// would write the same files find out about each other. The lock goes away with the process, so
// a crash never leaves a stale one behind.
#include <memory>
#include <string>

namespace pondara {

class FolderLock {
public:
    enum class Result { Locked, HeldElsewhere, Failed };

    // Takes the lock on `lockFile` (created when missing; never through a symbolic link).
    // HeldElsewhere when another process has it; Failed (reason in `error`) when the file can not
    // be opened, e.g. in a read-only folder.
    static Result Acquire(const std::string& lockFile, std::unique_ptr<FolderLock>& out, std::string& error);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace pondara
