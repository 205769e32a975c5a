#pragma once
// The engine's remote settings: integers by key. Read from the shipped JSON object
// Config/remote_settings.json; a file "remote_settings.json" in the persistent data folder
// overrides it key by key.
#include <string>

namespace pondara {

class RemoteSettings {
public:
    // The value of key, or def when no file gives it an integer.
    static int GetInt(const std::string& key, int def = 0);
    // Reads the files again and drops values set by SetForTest.
    static void Reload();
    static void SetForTest(const std::string& key, int value);
};

}  // namespace pondara
