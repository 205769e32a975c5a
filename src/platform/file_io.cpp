#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/log.h"

namespace pondara {

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.nanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = static_cast<uint64_t>(st.st_size);
    return true;
}

FileReadStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    // Non-blocking, so that opening a named pipe with no writer returns at once.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A path through a plain file can hold nothing either.
        if (errno == ENOENT || errno == ENOTDIR) return FileReadStatus::Missing;
        error = Format("can not open %s: %s", path.c_str(), std::strerror(errno));
        return FileReadStatus::Failed;
    }
    auto fail = [&](std::string why) {
        ::close(fd);
        bytes.clear();
        error = std::move(why);
        return FileReadStatus::Failed;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(Format("can not read %s: %s", path.c_str(), std::strerror(errno)));
    if (S_ISDIR(st.st_mode)) return fail(path + " is a folder");
    if (!S_ISREG(st.st_mode)) return fail(path + " is not a regular file");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return fail(Format("%s is larger than %zu bytes", path.c_str(), maxBytes));
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The size may change while reading; never take more than the cap plus the one byte that
    // shows the file is too large.
    char buffer[16384];
    while (true) {
        size_t want = std::min(sizeof buffer, maxBytes + 1 - bytes.size());
        ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR) continue;
            return fail(Format("can not read %s: %s", path.c_str(), std::strerror(errno)));
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
        if (bytes.size() > maxBytes) return fail(Format("%s is larger than %zu bytes", path.c_str(), maxBytes));
    }
    ::close(fd);
    return FileReadStatus::Read;
}

namespace {
std::string Errno(const char* what, const std::string& path) {
    return Format("%s %s: %s", what, path.c_str(), std::strerror(errno));
}
}  // namespace

namespace {
// Creates a fresh temporary file next to `path`, never opening an existing file or a link. A
// leftover from an interrupted save (a file, a link, an empty folder) is removed first; when
// something else holds the name, a name of this process's own is used instead.
int CreateTemporary(const std::string& path, std::string& tmp) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    tmp = path + ".tmp";
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            ::rmdir(tmp.c_str());
        else
            ::unlink(tmp.c_str());
    }
    int fd = ::open(tmp.c_str(), kFlags, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
    for (int n = 1; n < 100; ++n) {
        tmp = Format("%s.tmp-%ld-%d", path.c_str(), static_cast<long>(::getpid()), n);
        fd = ::open(tmp.c_str(), kFlags, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}
}  // namespace

bool WriteWholeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::string tmp;
    int fd = CreateTemporary(path, tmp);
    if (fd < 0) {
        error = Errno("can not create", tmp);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno("can not write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the name points at it, or a power cut could leave the new
    // name on an empty file.
    if (::fsync(fd) != 0) {
        error = Errno("can not flush", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Errno("can not close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Errno("can not replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::string folder = parent.empty() ? std::string(".") : parent.string();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace pondara
