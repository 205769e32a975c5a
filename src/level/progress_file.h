#pragma once
// The progress file "cookie.dat": one UTF-8 JSON text wrapped as a single string object of the
// [MS-NRBF] binary serialisation format. Reading, writing (atomic) and the wrapper itself.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pondara::ProgressFile {

// Largest file accepted when reading; a real record is a few hundred bytes.
inline constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

// The wrapped bytes of `text` (header, string record with a minimal length prefix, message end).
std::string Wrap(std::string_view text);
// The text inside a wrapped record. Accepts any length prefix of 1 to 5 bytes whose value fits
// an int32; anything else (other headers, a short or long record, trailing bytes) gives
// nothing, with the reason in `error`.
std::optional<std::string> Unwrap(std::string_view bytes, std::string& error);

enum class ReadStatus { Missing, Read, Failed };
// Reads a whole file (at most kMaxFileBytes).
ReadStatus ReadFile(const std::string& path, std::string& bytes, std::string& error);

// Replaces `path` with `bytes` atomically: writes a new "<path>.tmp" (never through a link), flushes it to disk,
// renames it over `path` and flushes the folder. A crash at any moment leaves the old or the new file.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace pondara::ProgressFile
