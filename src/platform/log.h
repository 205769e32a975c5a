#pragma once
// The engine's log: one-line diagnostics, never shown to the player.
#include <string>
#include <string_view>
#include <vector>

namespace pondara {

// printf-style formatting into a std::string (std::format is not available on every target).
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

namespace Debug {
void Log(std::string_view line);
void LogError(std::string_view line);
// Every line logged since the last ClearLines(), errors prefixed with "error: ". Tests read it.
const std::vector<std::string>& Lines();
void ClearLines();
bool HasLine(std::string_view fragment);
// Whether lines are echoed to stderr (on by default; tools turn it off for quiet output).
void SetEcho(bool echo);
}  // namespace Debug

}  // namespace pondara
