#pragma once
// A save or settings file the game can not read is kept for the player (or a bug report) under a
// new name instead of being written over.
#include <ctime>
#include <optional>
#include <string>

namespace pondara {

// Renames `path` to "<path>.unreadable-YYYYMMDD-HHMMSS" in local time of `when`, adding "-2",
// "-3", ... when that name is taken: an earlier file moved aside is never replaced, even when two
// are moved in the same second or by two programs at once. Returns the new path, or nothing with
// the reason in `error`.
std::optional<std::string> MoveFileAside(const std::string& path, std::string& error,
                                         std::time_t when = std::time(nullptr));

}  // namespace pondara
