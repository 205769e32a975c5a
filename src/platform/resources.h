#pragma once
// Shipped, read-only data (levels, art, sounds, tuning values), addressed by path relative to the
// data folder. Only regular files are read, and none larger than a resource can be.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pondara::Resources {

// The folder that holds the shipped data ("data/" of the source tree by default).
void SetRoot(std::string dir);
const std::string& Root();
// Full file-system path of a resource path.
std::string FullPath(std::string_view path);

// Reads a text resource. A path without extension also tries ".json" and ".txt", the way the
// game names level definitions ("Levels/7" is data/Levels/7.json).
std::optional<std::string> LoadText(std::string_view path);
std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
// A file outside the data folder (a level file named on the command line), read the same way.
std::optional<std::string> LoadFileText(const std::string& fullPath);
bool Exists(std::string_view path);

}  // namespace pondara::Resources
