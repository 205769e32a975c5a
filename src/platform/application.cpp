/*
 * Keeps the identity, data folder and quit flag in one process-wide state. The folder is worked
 * out on the first persistentDataPath call and then cached, so SetIdentity has to come earlier, or
 * the folder is chosen by the default identity. Quit only raises a flag, which callers must poll
 * through quitRequested.
 */
#include "platform/application.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/log.h"
#include "platform/player_prefs.h"

namespace pondara {

namespace {
struct AppState {
    AppIdentity identity;
    std::string dataPath;
    bool resolved = false;
    bool quit = false;
};
AppState& State() {
    static AppState state;
    return state;
}

// Strips trailing slashes but leaves a lone root: "/tmp/a//" becomes "/tmp/a", and "/" stays.
std::string Normalised(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// An existing folder is no error. A failure is only logged, and the path stays in use.
void EnsureFolder(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Debug::LogError(Format("Can not create data folder %s: %s", dir.c_str(), ec.message().c_str()));
}

std::string DefaultFolder() {
    const AppIdentity& id = State().identity;
    // A variable that is set but empty counts as not set.
    if (!id.dataDirVariable.empty())
        if (const char* env = std::getenv(id.dataDirVariable.c_str()); env && *env) return Normalised(env);
    if (char* pref = SDL_GetPrefPath(id.company.c_str(), id.product.c_str())) {
        std::string dir = Normalised(pref);
        // SDL allocates this string and leaves it to the caller to free; `dir` already holds a
        // copy.
        SDL_free(pref);
        return dir;
    }
    // No writable home (rare: sandboxed runs); the working folder is better than nothing.
    Debug::LogError(Format("No persistent data folder from SDL (%s); using ./pondara-data", SDL_GetError()));
    return "pondara-data";
}
}  // namespace

void Application::SetIdentity(AppIdentity identity) { State().identity = std::move(identity); }
const AppIdentity& Application::identity() { return State().identity; }

const char* Application::Environment(const std::string& name) {
    const std::string& prefix = State().identity.environmentPrefix;
    return prefix.empty() ? nullptr : std::getenv((prefix + name).c_str());
}

const std::string& Application::persistentDataPath() {
    auto& s = State();
    if (!s.resolved) {
        s.dataPath = DefaultFolder();
        s.resolved = true;
        EnsureFolder(s.dataPath);
    }
    return s.dataPath;
}

void Application::SetPersistentDataPath(const std::string& dir) {
    auto& s = State();
    std::string next = Normalised(dir);
    // Compared after normalising, so "/tmp/a/" in place of "/tmp/a" does not close the store. A
    // first call counts as a change even if nothing was resolved before.
    bool changed = !s.resolved || next != s.dataPath;
    s.dataPath = next;
    s.resolved = true;
    EnsureFolder(s.dataPath);
    if (changed) PlayerPrefs::ForgetImplicitDatabase();
}

void Application::Shutdown() { SDL_Quit(); }

void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
void Application::ResetQuitForTest() { State().quit = false; }

}  // namespace pondara
