#pragma once
// Process-wide application facts: where the player's files live, and whether quitting was asked.
#include <string>

namespace pondara {

// Who the game is, given once at start-up: names the player's data folder, the window, the
// engine's environment switches and what the engine calls itself to servers and in its messages.
struct AppIdentity {
    std::string company = "Unnamed";
    std::string product = "Game";
    std::string version = "0";
    std::string dataDirVariable;    // environment variable naming the data folder ("" for none)
    std::string environmentPrefix;  // the engine's switches are read as <prefix>NAME ("" for none)
};

class Application {
public:
    static void SetIdentity(AppIdentity identity);
    static const AppIdentity& identity();
    // The engine's environment switch `name` (e.g. "RENDERER") under the identity's prefix; null
    // when it is not set or the identity has no prefix.
    static const char* Environment(const std::string& name);

    // The persistent data folder: set from the command line or the identity's environment
    // variable, else SDL_GetPrefPath(company, product). Created on first use.
    static const std::string& persistentDataPath();
    // Switches the folder (tests always point it at a temporary directory). A key-value store
    // that opened itself in the old folder is closed, so the next use opens the new one.
    static void SetPersistentDataPath(const std::string& dir);

    // Closes the platform's libraries at the end of the process.
    static void Shutdown();

    static void Quit();
    static bool quitRequested();
    // Lets a test or a restarted main loop run again after Quit().
    static void ResetQuitForTest();
};

}  // namespace pondara
