/*
 * Formats text and passes each log line to up to three places: stderr when echo allows it, the
 * open log file, and a list in memory. The Debug functions add the level prefix and hand over to
 * Emit, which serves the three in that order. They share one LogState, created on first use; its
 * byte count tells the file side when to rotate.
 */
#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

namespace pondara {

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    // Measuring uses up a va_list, so it runs on a copy and leaves args for the real pass. A
    // negative size (an encoding error) gives an empty string.
    int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        // vsnprintf needs room for its ending zero: "%d" with 42 measures 2, is written into 3
        // bytes and is cut back to 2.
        out.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(size));
    }
    va_end(args);
    return out;
}

namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    bool verbose = false;
    int fd = -1;
    std::string path;
    size_t maxBytes = Debug::kLogFileMaxBytes;
    size_t written = 0;
};
LogState& S() {
    static LogState state;
    return state;
}
// Keep memory bounded in long bot runs.
constexpr size_t kMaxKeptLines = 20000;

void Keep(std::string line) {
    auto& lines = S().lines;
    // Dropping half at once keeps the costly erase rare: at 20000 lines the oldest 10000 go, and
    // 10000 more fit before the next one.
    if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
    lines.push_back(std::move(line));
}

int OpenAppend(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
}

// Moves the file aside as "<path>.1" (replacing an older one) and starts a new one.
void Rotate() {
    auto& s = S();
    if (s.fd >= 0) ::close(s.fd);
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    s.fd = OpenAppend(s.path);
    s.written = 0;
}

void WriteToFile(const std::string& line) {
    auto& s = S();
    if (s.fd < 0) return;
    // The 1 is the newline: with a limit of 100 and 90 written, a line of 10 makes 101 and
    // rotates. An empty file takes a line of any length.
    if (s.written > 0 && s.written + line.size() + 1 > s.maxBytes) Rotate();
    if (s.fd < 0) return;
    std::string out = line + "\n";
    // One write per line: a crash or kill loses no more than the line being written.
    ssize_t n = ::write(s.fd, out.data(), out.size());
    if (n > 0) s.written += static_cast<size_t>(n);
}

void Emit(std::string line, bool important) {
    auto& s = S();
    if (s.echo && (important || s.verbose)) std::fprintf(stderr, "%s\n", line.c_str());
    WriteToFile(line);
    Keep(std::move(line));
}
}  // namespace

namespace Debug {
void Log(std::string_view line) { Emit(std::string(line), false); }
void LogWarning(std::string_view line) { Emit("warning: " + std::string(line), true); }
void LogError(std::string_view line) { Emit("error: " + std::string(line), true); }
const std::vector<std::string>& Lines() { return S().lines; }
void ClearLines() { S().lines.clear(); }
bool HasLine(std::string_view fragment) {
    for (const auto& l : S().lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void SetEcho(bool echo) { S().echo = echo; }
void SetVerbose(bool verbose) { S().verbose = verbose; }

bool OpenLogFile(const std::string& path, size_t maxBytes) {
    CloseLogFile();
    auto& s = S();
    s.path = path;
    s.maxBytes = maxBytes > 0 ? maxBytes : kLogFileMaxBytes;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) > s.maxBytes)
        std::rename(path.c_str(), (path + ".1").c_str());
    s.fd = OpenAppend(path);
    if (s.fd < 0) {
        s.path.clear();
        return false;
    }
    // Only the open descriptor tells what the name stood for: a device or pipe is refused here.
    // The size read now, zero after a rename, is where the byte count starts.
    if (::fstat(s.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseLogFile();
        return false;
    }
    s.written = static_cast<size_t>(st.st_size);
    return true;
}

void CloseLogFile() {
    auto& s = S();
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
    s.path.clear();
    s.written = 0;
}
}  // namespace Debug

}  // namespace pondara
