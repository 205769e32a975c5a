#include "platform/resources.h"

#include <SDL.h>

namespace pondara::Resources {

namespace {
std::string& RootStorage() {
    static std::string root = PONDARA_DEFAULT_DATA_DIR;
    return root;
}

std::optional<std::vector<uint8_t>> ReadFile(const std::string& full) {
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::vector<uint8_t> bytes;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        size_t got = SDL_RWread(rw, bytes.data(), 1, bytes.size());
        bytes.resize(got);
    } else {
        uint8_t buffer[4096];
        size_t got = 0;
        while ((got = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
    }
    SDL_RWclose(rw);
    return bytes;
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

std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path) {
    if (path.empty()) return std::nullopt;
    if (auto bytes = ReadFile(FullPath(path))) return bytes;
    if (!HasExtension(path)) {
        for (const char* ext : {".json", ".txt"})
            if (auto bytes = ReadFile(FullPath(path) + ext)) return bytes;
    }
    return std::nullopt;
}

std::optional<std::string> LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> LoadFileText(const std::string& fullPath) {
    auto bytes = ReadFile(fullPath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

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
