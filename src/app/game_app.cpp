#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/script.h"
#include "app/state_dump.h"
#include "board/board_extensions.h"
#include "level/level_select.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/main_loop.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/wall_clock.h"
#include "platform/window.h"
#include "scenes/register.h"
#include "scenes/scenes.h"
#include "services/service_settings.h"
#include "ui/animated_button.h"

namespace pondara {

namespace {
// A headless run with neither a limit nor a script stops by itself after this much game time.
constexpr double kDefaultHeadlessSeconds = 5.0;
constexpr const char* kLockFileName = "pondara.lock";
constexpr const char* kLogFileName = "pondara.log";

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

// A script is a few hundred lines; anything near this is not one.
constexpr size_t kMaxScriptBytes = 1024 * 1024;
}  // namespace

int RunGame(const Options& o) {
    Application::SetIdentity({.company = "Nuvex",
                              .product = "Pondara",
                              .version = PONDARA_VERSION,
                              .dataDirVariable = "PONDARA_DATA_DIR",
                              .environmentPrefix = "PONDARA_"});
    Debug::SetVerbose(o.verbose);
    if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
    const std::string& dataDir = Application::persistentDataPath();
    // Two copies on one folder would overwrite each other's saves: the second one stops here.
    std::unique_ptr<FolderLock> folderLock;
    std::string lockError;
    switch (FolderLock::Acquire(dataDir + "/" + kLockFileName, folderLock, lockError)) {
        case FolderLock::Result::HeldElsewhere:
            std::fprintf(stderr, "pondara: the game is already running with the data folder %s\n", dataDir.c_str());
            return 1;
        case FolderLock::Result::Failed:
            // A read-only folder: the game still plays, and says on screen that it can not save.
            Debug::LogWarning("The data folder is not locked: " + lockError);
            break;
        case FolderLock::Result::Locked: break;
    }
    if (!Debug::OpenLogFile(dataDir + "/" + kLogFileName))
        Debug::LogWarning(Format("Can not write the log file %s/%s", dataDir.c_str(), kLogFileName));

    std::unique_ptr<ScriptRunner> runner;
    if (!o.script.empty()) {
        std::string text, error;
        auto status = ReadWholeFile(o.script, kMaxScriptBytes, text, error);
        if (status != FileReadStatus::Read) {
            if (status == FileReadStatus::Missing) error = "there is no file " + o.script;
            std::fprintf(stderr, "pondara: can not read the script: %s\n", error.c_str());
            return 2;
        }
        RegisterScenes();  // scripts may use commands the game registers
        ScriptParse parsed = ParseScript(text, o.script);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "pondara: %s\n", parsed.error.c_str());
            return 2;
        }
        ScriptHost host;
        host.screenSize = [] { return Graphics::ScreenSize(); };
        host.dump = [](const std::string& path) { return WriteStateDump(path); };
        host.pressButton = [](const std::string& name) { return PressButtonNamed(name); };
        host.screenshot = [](const std::string& path) { return Graphics::SaveScreenshot(path); };
        runner = std::make_unique<ScriptRunner>(std::move(parsed.lines), std::move(host), o.script);
    }

    ApplySetPrefs(o);
    if (!o.remoteConfigUrl.empty()) ServiceSettings::OverrideForRun("remote_config_url", o.remoteConfigUrl);
    if (auto start = LocalDateTime::Parse24(o.now)) WallClock::Set(*start);
    uint64_t seed =
        o.seed ? *o.seed : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);
    RegisterScenes();

    std::string startScene = !o.scene.empty() ? o.scene : (o.level || !o.levelFile.empty()) ? kPlayScene : kSplashScene;
    if (!SceneManager::IsRegistered(startScene)) {
        std::fprintf(stderr, "pondara: unknown scene \"%s\"\n", startScene.c_str());
        return 2;
    }
    if (o.level || !o.levelFile.empty()) {
        if (!SelectLevel(o.level.value_or(0), o.levelFile)) {
            std::fprintf(stderr, "pondara: the level can not be played (see the log above)\n");
            return 1;
        }
    }
    // Now that the level is known, a swap off its board is found before the run, not during it.
    if (runner) {
        std::string problem = CheckScriptCommands(runner->lines(), o.script);
        if (!problem.empty()) {
            std::fprintf(stderr, "pondara: %s\n", problem.c_str());
            return 2;
        }
    }

    std::unique_ptr<GameWindow> window;
    if (o.headless) {
        int width = o.width > 0 ? o.width : 720, height = o.height > 0 ? o.height : 1280;
        if (!Graphics::CreateHeadless(width, height)) {
            std::fprintf(stderr, "pondara: can not create the off-screen drawing surface\n");
            return 1;
        }
        Audio::Init(true);
    } else {
        WindowOptions wo;
        if (o.width > 0) wo.width = o.width;
        if (o.height > 0) wo.height = o.height;
        std::string error;
        window = GameWindow::Open(wo, &error);
        if (!window) {
            std::fprintf(stderr, "pondara: %s\n", error.c_str());
            return 1;
        }
        // Without a sound card ALSA fills the terminal with complaints before SDL gives up on
        // it; go straight to the silent device driver instead.
        // (A web page has no /dev but plays sound through the browser.)
        if (!FramesComeFromBrowser() && !std::getenv("SDL_AUDIODRIVER") && !std::filesystem::exists("/dev/snd"))
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The first picture comes before the sound mixer is loaded and the device opened.
        Audio::Init(false);
        Audio::HoldDevice(true);
    }
    SceneManager::LoadSceneNow(startScene);

    // What the frames share. On the heap: in a web page the loop outlives this call's stack.
    struct Run {
        Options options;
        std::unique_ptr<ScriptRunner> runner;
        std::unique_ptr<GameWindow> window;
        std::optional<double> seconds;
        int status = 0;
        long long frames = 0;
        bool stop = false;
        bool soundHeld = true;
    };
    auto run = std::make_shared<Run>();
    run->options = o;
    run->runner = std::move(runner);
    run->window = std::move(window);
    run->seconds = o.seconds;
    if (o.headless && !o.frames && !run->seconds && !run->runner) run->seconds = kDefaultHeadlessSeconds;
    auto stepScript = [r = run.get()] {
        if (!r->runner || r->runner->finished()) return;
        r->runner->Step();
        if (!r->runner->error().empty()) {
            std::fprintf(stderr, "pondara: %s\n", r->runner->error().c_str());
            r->status = 2;
            r->stop = true;
        }
        if (r->runner->quitRequested()) r->stop = true;
    };
    auto limitReached = [r = run.get()] {
        const Options& o = r->options;
        if (o.frames && r->frames >= *o.frames) return true;
        if (r->seconds && Time::timeAsDouble() + 1e-9 >= *r->seconds) return true;
        // Headless, a script without a limit ends the run; in a window the game goes on.
        return o.headless && r->runner && r->runner->finished() && !o.frames && !r->seconds;
    };
    auto finish = [run] {
        const Options& o = run->options;
        int status = run->status;
        if (!o.screenshot.empty() && !Graphics::SaveScreenshot(o.screenshot)) status = status ? status : 1;
        if (!o.dumpState.empty() && !WriteStateDump(o.dumpState)) status = status ? status : 1;
        Audio::Shutdown();
        run->window.reset();
        Graphics::DestroyTarget();
        Application::Shutdown();
        Debug::CloseLogFile();
        return status;
    };
    if (o.headless) {
        while (!Application::quitRequested()) {
            stepScript();
            if (run->stop) break;
            // Whole microseconds per frame that add up to exact seconds (3 s is 180 frames).
            long long frames = run->frames;
            int64_t dtMicros = (frames + 1) * 1000000 / 60 - frames * 1000000 / 60;
            Engine::Tick(static_cast<double>(dtMicros) / 1e6);
            ++run->frames;
            if (limitReached()) break;
        }
        return finish();
    }
    return RunMainLoop(
        [run, stepScript, limitReached] {
            if (run->stop || !run->window->RunFrame(stepScript)) return false;
            ++run->frames;
            if (run->soundHeld && Graphics::Stats().framesDrawn > 0) {
                run->soundHeld = false;
                Audio::HoldDevice(false);
            }
            return !limitReached();
        },
        finish);
}

}  // namespace pondara
