#pragma once
// Whole files read from outside the game (a save, a level, a script) and written for the player
// or a tool (a save, a state dump). Only regular files are read, never more than the cap plus
// one byte: /dev/zero, a named pipe or a folder given where a file belongs is refused at once
// instead of hanging or filling the memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pondara {

enum class FileReadStatus { Missing, Read, Failed };

// Reads `path` into `bytes`. Missing when there is no such file; Failed (with the reason in
// `error`) when it is not a regular file, larger than `maxBytes` or can not be read.
FileReadStatus ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);

// What tells a file read before from a changed one: its size and modification time (a change
// within the file system's time step that keeps the size is not seen).
struct FileStamp {
    int64_t nanoseconds = 0;
    uint64_t size = 0;
    bool operator==(const FileStamp&) const = default;
};
// False when `path` is not a regular file that can be described.
bool ReadFileStamp(const std::string& path, FileStamp& stamp);

// Replaces `path` with `bytes` atomically: writes a new "<path>.tmp" (never through a link),
// flushes it to disk, renames it over `path` and flushes the folder. A crash at any moment leaves
// the old or the new file; a failed write (a full disk) leaves the old one and says why.
bool WriteWholeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace pondara
