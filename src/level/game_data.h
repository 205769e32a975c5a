#pragma once
// The player's lasting progress: one purse of coins, the highest opened level, booster stocks
// and the best result of every level won. Every change rewrites "cookie.dat" at once.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace pondara {

class GameData : public Component {
public:
    static inline GameData* instance = nullptr;

    int32_t playerCoin = 0;
    int32_t openedLevel = 1;
    int32_t singleBreaker = 0;
    int32_t rowBreaker = 0;
    int32_t columnBreaker = 0;
    int32_t rainbowBreaker = 0;
    int32_t ovenBreaker = 0;
    int32_t beginFiveMoves = 0;
    int32_t beginRainbow = 0;
    int32_t beginBombBreaker = 0;
    // One record per level won, in the order first won: {"level_number", "level_score",
    // "level_star"}; records read from the file keep their key order.
    std::vector<nlohmann::ordered_json> levelStatistics;

    // Starting purse and stocks of a new player (Config/new_player.json).
    static inline const char* kNewPlayerResource = "Config/new_player.json";

    void Awake() override;
    void OnDestroy() override;

    // Creation without the engine: applies the new-player values, loads the file and writes the
    // first one when there is none. Awake does this for the first store.
    void Initialise();
    // Sets the fields from the shipped new-player values (missing values keep the code default).
    void ApplyNewPlayerValues();

    // The JSON text read from the file; nothing when there is no file. An unusable file gives ""
    // with the reason logged; it is moved aside before the next save writes over it.
    std::optional<std::string> LoadGameData();
    // Copies the record held in the bytes of a progress file into the fields (LoadGameData after
    // reading the file). Returns the JSON text, or nothing with the reason in `error`; fields
    // read before a fault keep their new values.
    std::optional<std::string> ReadRecord(std::string_view bytes, std::string& error);
    // The JSON text of the whole record (raises an openedLevel of 0 to 1 first).
    std::string PrepareGameData();
    // Writes the wrapped text to the file, atomically. False (and a log line) when it fails.
    bool SaveGameData(const std::string& jsonString);

    int GetPlayerCoin() const { return playerCoin; }
    void SavePlayerCoin(int coin);
    int GetOpendedLevel() const { return openedLevel; }
    void SaveOpendedLevel(int level);
    int GetSingleBreaker() const { return singleBreaker; }
    int GetRowBreaker() const { return rowBreaker; }
    int GetColumnBreaker() const { return columnBreaker; }
    int GetRainbowBreaker() const { return rainbowBreaker; }
    int GetOvenBreaker() const { return ovenBreaker; }
    int GetBeginFiveMoves() const { return beginFiveMoves; }
    int GetBeginRainbow() const { return beginRainbow; }
    int GetBeginBombBreaker() const { return beginBombBreaker; }
    void SaveSingleBreaker(int number);
    void SaveRowBreaker(int number);
    void SaveColumnBreaker(int number);
    void SaveRainbowBreaker(int number);
    void SaveOvenBreaker(int number);
    void SaveBeginFiveMoves(int number);
    void SaveBeginRainbow(int number);
    void SaveBeginBombBreaker(int number);

    int GetLevelScore(int level) const;
    int GetLevelStar(int level) const;
    void SaveLevelStatistics(int level, int score, int star);

    // Full path of the progress file in the persistent data folder.
    static std::string FilePath();
    // The record as PrepareGameData writes it, parsed; null without a store (--dump-state).
    static nlohmann::ordered_json DumpState();

    // Where the last unreadable file was moved ("" if none), and why the last load failed.
    const std::string& movedAsidePath() const { return movedAside_; }
    const std::string& lastLoadError() const { return loadError_; }

private:
    void Save() { SaveGameData(PrepareGameData()); }
    // Moves the unreadable file aside and tells the player; false when it had to stay in place.
    bool KeepUnreadableFile();
    bool fileUnreadable_ = false;
    std::string movedAside_;
    std::string loadError_;
};

// Seeds the two sound switches in the key-value store on first start.
class InitialPreferences : public Component {
public:
    void Awake() override;
    static void Seed();
};

}  // namespace pondara
