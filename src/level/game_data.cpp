/*
 * Holds the player's progress in plain fields on one shared instance and mirrors it to a JSON
 * file. Awake claims the instance and runs Initialise, which lays down the new-player values,
 * reads the file over them and writes a first file when there is none. A setter changes its field
 * and then saves the whole record, built by PrepareGameData and written by SaveGameData. The flag
 * fileUnreadable_ links loading to saving: a failed load raises it, and a save must get the old
 * file out of the way before it may write.
 */
#include "level/game_data.h"

#include <charconv>
#include <filesystem>

#include "level/configure.h"
#include "level/progress_file.h"
#include "platform/application.h"
#include "platform/engine_context.h"
#include "platform/json_limits.h"
#include "platform/log.h"
#include "platform/move_aside.h"
#include "platform/persistent_storage.h"
#include "platform/player_notice.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/script_commands.h"

namespace pondara {

using nlohmann::ordered_json;

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A value through its text form, parsed as a 32-bit decimal integer: 12 and "12" load, 12.5,
// 1e3, 2^31 and anything else do not.
std::optional<int32_t> ParseInt32(const ordered_json& v) {
    std::string text = v.is_string() ? v.get<std::string>() : v.dump();
    std::string_view t = Trim(text);
    // std::from_chars takes a leading minus but no plus, so the plus is dropped by hand: "+5"
    // loads as 5, and a lone "+" is left empty and refused below.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    int32_t out = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // Stopping short of the end counts as failure, which is how 12.5 is refused: from_chars reads
    // 12 and stops at the point. A number out of range comes back through ec.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return out;
}

// A missing key and a value that is not an integer give the same empty result, so callers choose
// one fallback for both.
std::optional<int32_t> RecordValue(const ordered_json& record, const std::string& key) {
    auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    return ParseInt32(*it);
}

struct Failure {
    std::string message;
};

// "can not create /home/a/cookie.dat.tmp: No space left on device" → "no space left on device":
// the player needs the cause, not our paths.
std::string ShortReason(const std::string& error) {
    auto colon = error.rfind(": ");
    std::string reason = colon == std::string::npos ? error : error.substr(colon + 2);
    // A second capital marks an abbreviation, which keeps its case: "No space" becomes "no space",
    // while "EOF reached" stays as it is.
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z' &&
        (reason.size() < 2 || !(reason[1] >= 'A' && reason[1] <= 'Z')))
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

}  // namespace

void GameData::Awake() {
    bool first = !instance;
    if (first)
        instance = this;
    else if (instance != this)
        Object::Destroy(gameObject());
    Object::DontDestroyOnLoad(gameObject());
    // A duplicate is on its way out; it must not read or write the player's file.
    if (first) Initialise();
}

// A duplicate must not clear the pointer to the store still in use, hence the comparison.
void GameData::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameData::Initialise() {
    // These values go in first so that a loaded file replaces them; the other way round, a
    // returning player's coins and stocks would be reset.
    ApplyNewPlayerValues();
    // An empty optional means there is no file, and only then is one written here. An unusable
    // file yields an empty string inside the optional, so it takes the other branch and is not
    // overwritten.
    if (!LoadGameData())
        Save();
    else if (fileUnreadable_)
        KeepUnreadableFile();
}

// Three outcomes: the file was moved and saving may go on; it could not be moved and still exists,
// so the flag stays up and the result is false; or nothing is at the path, so there is nothing to
// protect. While the flag is up, SaveGameData calls this again on the next save.
bool GameData::KeepUnreadableFile() {
    std::string path = FilePath(), error;
    std::string keptAs = std::filesystem::path(path).filename().string();
    bool kept = true;
    if (auto moved = MoveFileAside(path, error)) {
        movedAside_ = *moved;
        keptAs = std::filesystem::path(*moved).filename().string();
        Debug::LogWarning(Format("GameData: the unreadable %s was moved to %s", path.c_str(), moved->c_str()));
        fileUnreadable_ = false;
    } else if (std::filesystem::exists(std::filesystem::symlink_status(path))) {
        Debug::LogError(Format("GameData: %s; not writing over the unreadable file", error.c_str()));
        kept = false;
    } else {
        fileUnreadable_ = false;
    }
    PlayerNotice::Post("Your saved progress could not be read; it was kept as " + keptAs + ".");
    return kept;
}

void GameData::ApplyNewPlayerValues() {
    auto text = Resources::LoadText(kNewPlayerResource);
    if (!text) {
        Debug::LogError(Format("GameData: no %s; a new player starts with nothing", kNewPlayerResource));
        return;
    }
    auto values = ordered_json::parse(*text, nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        Debug::LogError(
            Format("GameData: %s is not a JSON object; a new player starts with nothing", kNewPlayerResource));
        return;
    }
    // Pairs a key with the address of its field so that one loop can fill them. A new number in
    // the record needs a row here as well as a line in ReadRecord and in PrepareGameData.
    struct Entry {
        const std::string& key;
        int32_t* field;
    };
    const Entry entries[] = {
        {Configure::player_coin, &playerCoin},       {Configure::opened_level, &openedLevel},
        {Configure::single_breaker, &singleBreaker}, {Configure::row_breaker, &rowBreaker},
        {Configure::column_breaker, &columnBreaker}, {Configure::rainbow_breaker, &rainbowBreaker},
        {Configure::oven_breaker, &ovenBreaker},     {Configure::begin_five_moves, &beginFiveMoves},
        {Configure::begin_rainbow, &beginRainbow},   {Configure::begin_bomb_breaker, &beginBombBreaker},
    };
    for (const auto& e : entries) {
        auto it = values.find(e.key);
        if (it == values.end()) continue;
        if (auto v = ParseInt32(*it))
            *e.field = *v;
        else
            Debug::LogError(
                Format("GameData: \"%s\" in %s is not an integer; ignored", e.key.c_str(), kNewPlayerResource));
    }
}

std::string GameData::FilePath() { return Application::persistentDataPath() + "/" + Configure::game_data; }

std::optional<std::string> GameData::LoadGameData() {
    std::string path = FilePath();
    std::string bytes, error;
    auto status = ProgressFile::ReadFile(path, bytes, error);
    if (status == ProgressFile::ReadStatus::Missing) return std::nullopt;

    // Shared exit for both kinds of failure. It returns an empty string rather than nothing,
    // because nothing would tell Initialise that the file is missing.
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        fileUnreadable_ = true;
        loadError_ = why;
        Debug::LogError(Format("GameData: can not read %s: %s", path.c_str(), why.c_str()));
        return std::string();
    };
    if (status == ProgressFile::ReadStatus::Failed) return fail(error);
    auto text = ReadRecord(bytes, error);
    if (!text) return fail(error);
    fileUnreadable_ = false;
    loadError_.clear();
    return text;
}

std::optional<std::string> GameData::ReadRecord(std::string_view bytes, std::string& error) {
    auto text = ProgressFile::Unwrap(bytes, error);
    if (!text) return std::nullopt;
    std::string why;
    ordered_json doc = ParseJsonBounded<ordered_json>(*text, why);
    if (doc.is_discarded()) {
        error = "the text is not JSON (" + why + ")";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the JSON text is not an object";
        return std::nullopt;
    }
    try {
        // Looks up a required number. Unlike in the new-player values, a missing or malformed one
        // here ends the whole load by throwing Failure.
        auto read = [&](const std::string& key) -> int32_t {
            auto it = doc.find(key);
            if (it == doc.end()) throw Failure{"missing \"" + key + "\""};
            auto v = ParseInt32(*it);
            if (!v) throw Failure{"\"" + key + "\" is not a 32-bit integer"};
            return *v;
        };
        playerCoin = read(Configure::player_coin);
        int32_t opened = read(Configure::opened_level);
        // A loaded record has at least level 1 open: 0 and -3 both load as 1, while 7 stays 7.
        openedLevel = opened <= 1 ? 1 : opened;
        singleBreaker = read(Configure::single_breaker);
        rowBreaker = read(Configure::row_breaker);
        columnBreaker = read(Configure::column_breaker);
        rainbowBreaker = read(Configure::rainbow_breaker);
        ovenBreaker = read(Configure::oven_breaker);
        beginFiveMoves = read(Configure::begin_five_moves);
        beginRainbow = read(Configure::begin_rainbow);
        beginBombBreaker = read(Configure::begin_bomb_breaker);
        auto stats = doc.find(Configure::level_statistics);
        if (stats == doc.end()) throw Failure{"missing \"level_statistics\""};
        if (!stats->is_array()) throw Failure{"\"level_statistics\" is not an array"};
        for (const auto& record : *stats)
            if (!record.is_object()) throw Failure{"\"level_statistics\" holds something other than objects"};
        // Reached once all records have proved to be objects, so a bad entry leaves the old list
        // as it was. The numbers inside a record are not checked here; RecordValue deals with a
        // bad one when it is read.
        levelStatistics.clear();
        for (const auto& record : *stats) levelStatistics.push_back(record);
    } catch (const Failure& f) {
        error = f.message;
        return std::nullopt;
    }
    return text;
}

std::string GameData::PrepareGameData() {
    if (openedLevel == 0) openedLevel = 1;
    ordered_json doc = ordered_json::object();
    doc[Configure::player_coin] = playerCoin;
    doc[Configure::opened_level] = openedLevel;
    doc[Configure::single_breaker] = singleBreaker;
    doc[Configure::row_breaker] = rowBreaker;
    doc[Configure::column_breaker] = columnBreaker;
    doc[Configure::rainbow_breaker] = rainbowBreaker;
    doc[Configure::oven_breaker] = ovenBreaker;
    doc[Configure::begin_five_moves] = beginFiveMoves;
    doc[Configure::begin_rainbow] = beginRainbow;
    doc[Configure::begin_bomb_breaker] = beginBombBreaker;
    ordered_json stats = ordered_json::array();
    for (const auto& record : levelStatistics) stats.push_back(record);
    doc[Configure::level_statistics] = std::move(stats);
    // Compact output on one line. The replace handler swaps invalid UTF-8 for the replacement
    // character, where the default handler would throw and the save would be lost.
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool GameData::SaveGameData(const std::string& jsonString) {
    std::string path = FilePath();
    std::string error;
    // Keep what could not be read: it may be the player's only copy of their progress.
    if (fileUnreadable_ && !KeepUnreadableFile()) {
        PlayerNotice::Post("Progress can not be saved: the unreadable file is in the way.");
        return false;
    }
    if (!ProgressFile::WriteFileAtomically(path, ProgressFile::Wrap(jsonString), error)) {
        Debug::LogError("GameData: " + error);
        PlayerNotice::Post("Progress can not be saved: " + ShortReason(error) + ".");
        return false;
    }
    PersistentStorage::Saved();
    return true;
}

// Takes the new total, not a difference, and does no range check; the setters below work the same
// way. If the write fails the field keeps the new value, and the next save carries it along with
// the whole record.
void GameData::SavePlayerCoin(int coin) {
    playerCoin = coin;
    Save();
}
void GameData::SaveOpendedLevel(int level) {
    // Stored as given, so a lower number lowers the progress; a caller that wants to keep the
    // highest level must compare first.
    openedLevel = level;
    Save();
}
void GameData::SaveSingleBreaker(int number) {
    singleBreaker = number;
    Save();
}
void GameData::SaveRowBreaker(int number) {
    rowBreaker = number;
    Save();
}
void GameData::SaveColumnBreaker(int number) {
    columnBreaker = number;
    Save();
}
void GameData::SaveRainbowBreaker(int number) {
    rainbowBreaker = number;
    Save();
}
void GameData::SaveOvenBreaker(int number) {
    ovenBreaker = number;
    Save();
}
void GameData::SaveBeginFiveMoves(int number) {
    beginFiveMoves = number;
    Save();
}
void GameData::SaveBeginRainbow(int number) {
    beginRainbow = number;
    Save();
}
void GameData::SaveBeginBombBreaker(int number) {
    beginBombBreaker = number;
    Save();
}

// The first record with this number wins. A record whose number is missing or unreadable compares
// unequal to the level and is passed over. A level without a record gives 0, as does a record
// without a usable score.
int GameData::GetLevelScore(int level) const {
    for (const auto& record : levelStatistics)
        if (RecordValue(record, Configure::level_number) == level)
            return RecordValue(record, Configure::level_score).value_or(0);
    return 0;
}

int GameData::GetLevelStar(int level) const {
    for (const auto& record : levelStatistics)
        if (RecordValue(record, Configure::level_number) == level)
            return RecordValue(record, Configure::level_star).value_or(0);
    return 0;
}

void GameData::SaveLevelStatistics(int level, int score, int star) {
    ordered_json* found = nullptr;
    for (auto& record : levelStatistics)
        if (RecordValue(record, Configure::level_number) == level) {
            found = &record;
            break;
        }
    // With 500 points and 3 stars stored, a result of 800 and 2 leaves 800 and 3. A missing value
    // counts as INT32_MIN, so a score of 0 still gets written.
    if (found) {
        // Best score and best stars are kept independently.
        if (RecordValue(*found, Configure::level_score).value_or(INT32_MIN) < score)
            (*found)[Configure::level_score] = score;
        if (RecordValue(*found, Configure::level_star).value_or(INT32_MIN) < star)
            (*found)[Configure::level_star] = star;
    } else {
        ordered_json record = ordered_json::object();
        record[Configure::level_number] = level;
        record[Configure::level_score] = score;
        record[Configure::level_star] = star;
        levelStatistics.push_back(std::move(record));
    }
    Save();
}

nlohmann::ordered_json GameData::DumpState() {
    if (!instance) return nullptr;
    return ordered_json::parse(instance->PrepareGameData(), nullptr, false);
}

void InitialPreferences::Awake() { Seed(); }

void InitialPreferences::Seed() {
    // The HasKey test protects a player's own choice: a switch set to 0 is present and stays 0 on
    // later starts.
    if (!PlayerPrefs::HasKey("music_on")) PlayerPrefs::SetInt("music_on", 1);
    if (!PlayerPrefs::HasKey("sound_on")) PlayerPrefs::SetInt("sound_on", 1);
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(GameData::instance);
}  // namespace

}  // namespace pondara
