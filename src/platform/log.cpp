#include "platform/log.h"

#include <cstdarg>
#include <cstdio>

namespace pondara {

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (size > 0) {
        out.resize(static_cast<size_t>(size) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, args);
        out.resize(static_cast<size_t>(size));
    }
    va_end(args);
    return out;
}

namespace {
std::vector<std::string>& Storage() {
    static std::vector<std::string> lines;
    return lines;
}
bool& Echo() {
    static bool echo = true;
    return echo;
}
// Keep memory bounded in long bot runs.
constexpr size_t kMaxKeptLines = 20000;

void Keep(std::string line) {
    auto& lines = Storage();
    if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
    lines.push_back(std::move(line));
}
}  // namespace

namespace Debug {
void Log(std::string_view line) {
    if (Echo()) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    Keep(std::string(line));
}
void LogError(std::string_view line) {
    if (Echo()) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
    Keep("error: " + std::string(line));
}
const std::vector<std::string>& Lines() { return Storage(); }
void ClearLines() { Storage().clear(); }
bool HasLine(std::string_view fragment) {
    for (const auto& l : Storage())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void SetEcho(bool echo) { Echo() = echo; }
}  // namespace Debug

}  // namespace pondara
