#pragma once
// Process-wide application facts: where the player's files live, and whether quitting was asked.
#include <string>

namespace pondara {

class Application {
public:
    // The persistent data folder: set from --data-dir or env PONDARA_DATA_DIR, else
    // SDL_GetPrefPath("Nuvex", "Pondara"). Created on first use.
    static const std::string& persistentDataPath();
    // Switches the folder (tests always point it at a temporary directory). A key-value store
    // that opened itself in the old folder is closed, so the next use opens the new one.
    static void SetPersistentDataPath(const std::string& dir);

    static void Quit();
    static bool quitRequested();
    // Lets a test or a restarted main loop run again after Quit().
    static void ResetQuitForTest();
};

}  // namespace pondara
