#pragma once
// The engine's persistent key-value store: one SQLite row per key, every write committed at once.
// Values are integers, floats or text; reading a key as another type gives the default.
#include <nlohmann/json.hpp>

#include <string>

namespace pondara {

class PlayerPrefs {
public:
    // Opens (or creates) the database; false and one log line when it can not be used. Used
    // before Open, the store opens "<persistentDataPath>/prefs.sqlite" by itself. ":memory:"
    // keeps the values in this process only, with no database behind them (tools, tests).
    [[nodiscard]] static bool Open(const std::string& databasePath);
    static void Close();
    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Every key with its value as JSON (number or string), for --dump-state.
    static nlohmann::json All();

    // Path of the open database ("" when closed).
    static std::string OpenPath();
    // Called when the data folder changes: a database that opened itself there is closed.
    static void ForgetImplicitDatabase();
};

}  // namespace pondara
