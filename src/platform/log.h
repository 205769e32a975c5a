#pragma once
// The engine's log: one-line diagnostics, never shown to the player. Every line goes to the log
// file once one is open; the terminal shows warnings and errors (all lines when verbose).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pondara {

// printf-style formatting into a std::string (std::format is not available on every target).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

namespace Debug {
void Log(std::string_view line);
void LogWarning(std::string_view line);
void LogError(std::string_view line);
// Every line logged since the last ClearLines(), prefixed with "warning: " or "error: ". Tests read
// it.
const std::vector<std::string>& Lines();
void ClearLines();
bool HasLine(std::string_view fragment);
// Whether warnings and errors reach stderr (on by default; tools turn it off for quiet output).
void SetEcho(bool echo);
// Whether plain lines reach stderr too (--verbose).
void SetVerbose(bool verbose);

// Appends every later line to this file. A file already larger than maxBytes is moved to
// "<path>.1" first, and so is the open one once it grows past maxBytes: the log never holds more
// than two files of that size. Never follows a symbolic link. False (and nothing opened) when the
// file can not be opened.
constexpr size_t kLogFileMaxBytes = 1 << 20;
bool OpenLogFile(const std::string& path, size_t maxBytes = kLogFileMaxBytes);
void CloseLogFile();
}  // namespace Debug

}  // namespace pondara
