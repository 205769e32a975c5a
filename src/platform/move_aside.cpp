#include "platform/move_aside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log.h"

namespace pondara {

namespace {

// Renames without ever replacing `to`: 0, or the errno (EEXIST when the name is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A hard link fails when the name is taken, atomically; then the old name goes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // No hard links here (the browser's file system): nothing else writes this folder meanwhile.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::optional<std::string> MoveFileAside(const std::string& path, std::string& error, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".unreadable-" + stamp;
    constexpr int kMostNames = 1000;
    for (int n = 1; n <= kMostNames; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        int rc = RenameNoReplace(path, target);
        if (rc == 0) return target;
        if (rc != EEXIST) {
            error = Format("can not move aside %s: %s", path.c_str(), std::strerror(rc));
            return std::nullopt;
        }
    }
    error = Format("can not move aside %s: %d files of that second are kept already", path.c_str(), kMostNames);
    return std::nullopt;
}

}  // namespace pondara
