#include "platform/resources.h"

#include <SDL.h>

#include "platform/file_io.h"
#include "platform/log.h"

namespace pondara::Resources {

namespace {
std::string& RootStorage() {
    static std::string root = PONDARA_DEFAULT_DATA_DIR;
    return root;
}

// Art and music are the largest resources; nothing shipped comes near this.
constexpr size_t kMaxResourceBytes = 64 * 1024 * 1024;

std::optional<std::string> ReadText(const std::string& full) {
    std::string bytes, error;
    auto status = ReadWholeFile(full, kMaxResourceBytes, bytes, error);
    if (status == FileReadStatus::Missing) return std::nullopt;
    if (status == FileReadStatus::Failed) {
        Debug::LogError("Resources: " + error);
        return std::nullopt;
    }
    return bytes;
}

// Copied in one go: art is megabytes, and a level is read again for every game.
std::vector<uint8_t> AsBytes(const std::string& text) {
    const auto* begin = reinterpret_cast<const uint8_t*>(text.data());
    return std::vector<uint8_t>(begin, begin + text.size());
}

bool HasExtension(std::string_view path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}
}  // namespace

void SetRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    RootStorage() = std::move(dir);
}
const std::string& Root() { return RootStorage(); }
std::string FullPath(std::string_view path) { return RootStorage() + "/" + std::string(path); }

namespace {
// The file at `path`, or at `path` with the first extension that has one when it names none.
std::optional<std::string> FindText(std::string_view path) {
    if (path.empty()) return std::nullopt;
    if (auto text = ReadText(FullPath(path))) return text;
    if (!HasExtension(path)) {
        for (const char* ext : {".json", ".txt"})
            if (auto text = ReadText(FullPath(path) + ext)) return text;
    }
    return std::nullopt;
}
}  // namespace

std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) {
    auto text = FindText(path);
    if (!text) return std::nullopt;
    return AsBytes(*text);
}

std::optional<std::string> LoadText(std::string_view path) { return FindText(path); }

std::optional<std::string> LoadFileText(const std::string& fullPath) { return ReadText(fullPath); }

bool Exists(std::string_view path) {
    for (std::string candidate : {FullPath(path), FullPath(path) + ".json", FullPath(path) + ".txt"}) {
        if (SDL_RWops* rw = SDL_RWFromFile(candidate.c_str(), "rb")) {
            SDL_RWclose(rw);
            return true;
        }
    }
    return false;
}

}  // namespace pondara::Resources
