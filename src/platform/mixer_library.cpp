// Loading SDL_mixer on first use (see mixer_library.h).
#include "platform/mixer_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <map>
#include <memory>

#include "platform/log.h"

namespace pondara::MixerLibrary {

namespace {

// The run-time name of the library the build was made against.
constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

struct State {
    std::string file = kFile;
    // Per file tried: its functions, or null when it could not be loaded.
    std::map<std::string, std::unique_ptr<Api>> tried;
};
State& S() {
    // Allocated once and never freed, so the tables handed out by Get() stay valid while other
    // statics are destroyed at exit.
    static State* s = new State();
    return *s;
}

#ifdef __EMSCRIPTEN__
bool Load(const std::string&, Api& api) {
    // Filled by position: the order here must be the order of the fields in Api.
    api = {&::Mix_Init,        &::Mix_Quit,      &::Mix_OpenAudio,
           &::Mix_CloseAudio,  &::Mix_QuerySpec, &::Mix_AllocateChannels,
           &::Mix_LoadWAV_RW,  &::Mix_FreeChunk, &::Mix_PlayChannelTimed,
           &::Mix_HaltChannel, &::Mix_Playing,   &::Mix_Volume,
           &::Mix_Pause,       &::Mix_Resume,    &::Mix_GroupAvailable};
    return true;
}
#else
template <class F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

bool Load(const std::string& file, Api& api) {
    // RTLD_NOW resolves the library's symbols here, so an unresolved one fails now instead of at a
    // later call; RTLD_LOCAL keeps its names out of the lookups of libraries loaded later.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        Debug::LogError(
            Format("The sound mixer could not be loaded, the game plays silently: %s", why ? why : file.c_str()));
        return false;
    }
    // Stops at the first missing name and leaves api partly filled; Get() throws that table away.
    bool ok = Bind(library, "Mix_Init", api.init) && Bind(library, "Mix_Quit", api.quit) &&
              Bind(library, "Mix_OpenAudio", api.openAudio) && Bind(library, "Mix_CloseAudio", api.closeAudio) &&
              Bind(library, "Mix_QuerySpec", api.querySpec) &&
              Bind(library, "Mix_AllocateChannels", api.allocateChannels) &&
              Bind(library, "Mix_LoadWAV_RW", api.loadWavRw) && Bind(library, "Mix_FreeChunk", api.freeChunk) &&
              Bind(library, "Mix_PlayChannelTimed", api.playChannelTimed) &&
              Bind(library, "Mix_HaltChannel", api.haltChannel) && Bind(library, "Mix_Playing", api.playing) &&
              Bind(library, "Mix_Volume", api.volume) && Bind(library, "Mix_Pause", api.pause) &&
              Bind(library, "Mix_Resume", api.resume) && Bind(library, "Mix_GroupAvailable", api.groupAvailable);
    // Only a failed library is closed. After a success the handle is let go without dlclose, as
    // unloading would leave the pointers in api dangling.
    if (!ok) {
        Debug::LogError(Format("\"%s\" lacks functions the game needs; the game plays silently", file.c_str()));
        dlclose(library);
    }
    return ok;
}
#endif

}  // namespace

const Api* Get() {
    State& s = S();
    auto it = s.tried.find(s.file);
    if (it == s.tried.end()) {
        auto api = std::make_unique<Api>();
        // A failure is stored too, as null: later calls for the same file neither try again nor
        // log again. The table sits behind a unique_ptr, so its address stays the same as more
        // files are added.
        if (!Load(s.file, *api)) api.reset();
        it = s.tried.emplace(s.file, std::move(api)).first;
    }
    return it->second.get();
}

bool Loaded() {
    // Asks about the build's own file whatever UseFileForTests has set, and loads nothing itself.
    auto it = S().tried.find(kFile);
    return it != S().tried.end() && it->second;
}

void UseFileForTests(const std::string& file) { S().file = file.empty() ? kFile : file; }

}  // namespace pondara::MixerLibrary
