/*
 * Packs a text into one length-prefixed string record and takes it out again, and reads and writes
 * the file that holds it. Wrap and Unwrap mirror each other: a fixed head of 22 bytes, the length
 * in 7-bit groups, the text and one end mark. Unwrap checks the parts in file order, and its later
 * steps rely on the size checks before them. The file functions move raw bytes, so a caller has to
 * wrap before writing and unwrap after reading.
 */
#include "level/progress_file.h"

#include "platform/file_io.h"
#include "platform/log.h"

namespace pondara::ProgressFile {

namespace {
// Wrap writes these marks and Unwrap demands them, so a changed value makes existing files
// unreadable.
constexpr uint8_t kSerializedStreamHeader = 0x00;
constexpr uint8_t kBinaryObjectString = 0x06;
constexpr uint8_t kMessageEnd = 0x0B;

void PutInt32(std::string& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}
// Lowest byte first, the reverse of PutInt32. Four bytes must exist from `at` on; the uint8_t cast
// keeps a byte of 0x80 or more from spreading its sign into the higher bits.
int32_t GetInt32(std::string_view in, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

std::string Wrap(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 32);
    out.push_back(static_cast<char>(kSerializedStreamHeader));
    PutInt32(out, 1);   // root object id
    PutInt32(out, -1);  // header id
    PutInt32(out, 1);   // major version
    PutInt32(out, 0);   // minor version
    out.push_back(static_cast<char>(kBinaryObjectString));
    PutInt32(out, 1);  // object id
    auto length = static_cast<uint32_t>(text.size());
    // Low seven bits first, with 0x80 set while more follow: a length of 300 gives 0xAC, 0x02. An
    // empty text still gets one zero byte.
    do {
        uint8_t group = length & 0x7F;
        length >>= 7;
        if (length) group |= 0x80;
        out.push_back(static_cast<char>(group));
    } while (length);
    out.append(text);
    out.push_back(static_cast<char>(kMessageEnd));
    return out;
}

std::optional<std::string> Unwrap(std::string_view in, std::string& error) {
    constexpr size_t kHeader = 17, kStringHead = 5;
    // The shortest record is 24 bytes: the head, a one-byte length of zero and the end mark. The
    // fixed offsets read below depend on this check.
    if (in.size() < kHeader + kStringHead + 2) {
        error = Format("too short for the wrapped format (%zu bytes)", in.size());
        return std::nullopt;
    }
    if (static_cast<uint8_t>(in[0]) != kSerializedStreamHeader || GetInt32(in, 1) != 1 || GetInt32(in, 5) != -1 ||
        GetInt32(in, 9) != 1 || GetInt32(in, 13) != 0) {
        error = "not the wrapped format (bad stream header)";
        return std::nullopt;
    }
    if (static_cast<uint8_t>(in[17]) != kBinaryObjectString) {
        error = "the wrapped object is not a string";
        return std::nullopt;
    }
    if (GetInt32(in, 18) != 1) {
        error = "the wrapped string is not the root object";
        return std::nullopt;
    }
    size_t at = 22;
    uint64_t length = 0;
    // Five groups carry up to 35 bits, hence the 64-bit sum and the range check after the loop.
    for (int shift = 0, count = 0;; shift += 7, ++count) {
        if (count == 5) {
            error = "the string length prefix is longer than 5 bytes";
            return std::nullopt;
        }
        if (at >= in.size()) {
            error = "the file ends inside the string length";
            return std::nullopt;
        }
        auto byte = static_cast<uint8_t>(in[at++]);
        length |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    if (length > static_cast<uint64_t>(INT32_MAX)) {
        error = "the string length is out of range";
        return std::nullopt;
    }
    // `at` is at most in.size() here, so the subtraction can not wrap, and the second test runs
    // only when the text itself fits. It keeps one byte for the end mark.
    if (length > in.size() - at || in.size() - at - length < 1) {
        error = Format("the string length %llu runs past the end of the file", static_cast<unsigned long long>(length));
        return std::nullopt;
    }
    size_t end = at + static_cast<size_t>(length);
    if (static_cast<uint8_t>(in[end]) != kMessageEnd) {
        error = "no message end after the string";
        return std::nullopt;
    }
    if (end + 1 != in.size()) {
        error = Format("%zu unexpected bytes after the message end", in.size() - end - 1);
        return std::nullopt;
    }
    return std::string(in.substr(at, static_cast<size_t>(length)));
}

ReadStatus ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    switch (ReadWholeFile(path, kMaxFileBytes, bytes, error)) {
        case FileReadStatus::Missing: return ReadStatus::Missing;
        case FileReadStatus::Read: return ReadStatus::Read;
        case FileReadStatus::Failed: break;
    }
    return ReadStatus::Failed;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    return WriteWholeFileAtomically(path, bytes, error);
}

}  // namespace pondara::ProgressFile
