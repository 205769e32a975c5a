#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/script.h"
#include "app/state_dump.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "scenes/scenes.h"

namespace pondara {

namespace {
constexpr double kHeadlessFrame = 1.0 / 60.0;
// A headless run with neither a limit nor a script stops by itself after this much game time.
constexpr double kDefaultHeadlessSeconds = 5.0;

void ApplySetPrefs(const Options& o) {
    for (const auto& [key, value] : o.setPrefs) {
        char* end = nullptr;
        long v = std::strtol(value.c_str(), &end, 10);
        if (!value.empty() && *end == '\0')
            PlayerPrefs::SetInt(key, static_cast<int>(v));
        else
            PlayerPrefs::SetString(key, value);
    }
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream s;
    s << file.rdbuf();
    out = s.str();
    return true;
}
}  // namespace

int RunGame(const Options& o) {
    if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);

    std::unique_ptr<ScriptRunner> runner;
    if (!o.script.empty()) {
        std::string text;
        if (!ReadFile(o.script, text)) {
            std::fprintf(stderr, "pondara: can not read the script \"%s\"\n", o.script.c_str());
            return 2;
        }
        RegisterGame();  // scripts may use commands the game registers
        ScriptParse parsed = ParseScript(text, o.script);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "pondara: %s\n", parsed.error.c_str());
            return 2;
        }
        ScriptHost host;
        host.screenSize = [] { return Vec2{720, 1280}; };
        host.dump = [](const std::string& path) { return WriteStateDump(path); };
        runner = std::make_unique<ScriptRunner>(std::move(parsed.lines), std::move(host), o.script);
    }

    ApplySetPrefs(o);
    uint64_t seed = o.seed ? *o.seed
                           : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    RegisterGame();

    std::string startScene = !o.scene.empty() ? o.scene : (o.level || !o.levelFile.empty()) ? kPlayScene : kSplashScene;
    if (!SceneManager::IsRegistered(startScene)) {
        std::fprintf(stderr, "pondara: unknown scene \"%s\"\n", startScene.c_str());
        return 2;
    }
    if (!o.headless) {
        std::fprintf(stderr, "pondara: the window is not available in this build yet; use --headless\n");
        return 1;
    }
    SceneManager::LoadSceneNow(startScene);

    int status = 0;
    long long frames = 0;
    std::optional<double> seconds = o.seconds;
    if (!o.frames && !seconds && !runner) seconds = kDefaultHeadlessSeconds;
    while (!Application::quitRequested()) {
        if (runner && !runner->finished()) {
            runner->Step();
            if (!runner->error().empty()) {
                std::fprintf(stderr, "pondara: %s\n", runner->error().c_str());
                status = 2;
                break;
            }
            if (runner->quitRequested()) break;
        }
        Engine::Tick(kHeadlessFrame);
        ++frames;
        if (o.frames && frames >= *o.frames) break;
        if (seconds && Time::timeAsDouble() + 1e-9 >= *seconds) break;
        if (runner && runner->finished() && !o.frames && !seconds) break;
    }

    if (!o.dumpState.empty() && !WriteStateDump(o.dumpState)) status = status ? status : 1;
    return status;
}

}  // namespace pondara
