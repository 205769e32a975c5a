#include "level/level_loader.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <unordered_map>

#include "level/level_check.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace pondara {

void LevelLoader::Awake() {
    if (!instance) {
        instance = this;
        Object::DontDestroyOnLoad(gameObject());
    } else if (instance != this) {
        Object::Destroy(gameObject());
    }
}

void LevelLoader::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool LevelLoader::LoadLevel(bool debug) {
    if (debug) level = 1;
    std::string path = "Levels/" + std::to_string(level);
    auto text = Resources::LoadText(path);
    if (!text) {
        // Nothing changes: the previous definition stays.
        Debug::LogError("Can not load level data: " + path);
        loaded_ = false;
        loadError_ = "no such level";
        return false;
    }
    return LoadLevelFromText(*text, path);
}

namespace {
bool LevelExists(int level) { return Resources::Exists("Levels/" + std::to_string(level)); }

// Modification time of the levels folder (any file added, removed or renamed in it moves it on);
// false when there is none to read.
bool FolderTime(const std::string& folder, int64_t& time) {
    std::error_code error;
    auto written = std::filesystem::last_write_time(folder, error);
    if (error) return false;
    time = static_cast<int64_t>(written.time_since_epoch().count());
    return true;
}

// The last count, and what it was taken from.
struct LevelCount {
    std::string folder;
    int64_t time = 0;
    int count = -1;
};
LevelCount& KeptCount() {
    static LevelCount kept;
    return kept;
}
}  // namespace

int LevelLoader::ShippedLevelCount() {
    // Levels are added without code changes, so they are counted, not listed. A count holds while
    // the folder keeps its time and its end is where it was (times can be too coarse to tell two
    // changes within a moment apart).
    std::string folder = Resources::FullPath("Levels");
    int64_t time = 0;
    bool timed = FolderTime(folder, time);
    LevelCount& kept = KeptCount();
    if (timed && kept.count >= 0 && kept.folder == folder && kept.time == time &&
        (kept.count == 0 || LevelExists(kept.count)) && !LevelExists(kept.count + 1))
        return kept.count;
    int count = 0;
    while (count < 100000 && LevelExists(count + 1)) ++count;
    kept = timed ? LevelCount{folder, time, count} : LevelCount{};
    return count;
}

namespace {
// A document as read with no tile names known beforehand, and checked for play.
struct ReadDocument {
    std::string text;
    bool ok = false;
    std::string error;
    LevelDefinition definition;
    TileNames names;  // the document's own tileset
    std::vector<std::string> warnings;
};

// Documents already read, by their text: a level is played again and again (retries, the
// simulator) and reading it is most of what loading it costs. The entries never change once
// made, so every engine context shares them, and a forked copy of the game keeps using them.
// Only good documents are kept. One thread, like the engine.
class ReadDocuments {
public:
    std::shared_ptr<const ReadDocument> Find(std::string_view text) const {
        auto it = byHash_.find(Hash(text));
        if (it == byHash_.end()) return nullptr;
        for (const auto& d : it->second)
            if (d->text == text) return d;
        return nullptr;
    }
    void Keep(std::shared_ptr<const ReadDocument> d) {
        // Bounded whatever a tool feeds in: all shipped levels fit many times over.
        if (bytes_ + d->text.size() > kMostBytes) {
            byHash_.clear();
            bytes_ = 0;
        }
        bytes_ += d->text.size();
        byHash_[Hash(d->text)].push_back(std::move(d));
    }

private:
    static constexpr size_t kMostBytes = 16 * 1024 * 1024;
    static size_t Hash(std::string_view text) { return std::hash<std::string_view>{}(text); }
    std::unordered_map<size_t, std::vector<std::shared_ptr<const ReadDocument>>> byHash_;
    size_t bytes_ = 0;
};

ReadDocuments& Documents() {
    static ReadDocuments documents;
    return documents;
}

// Reads `text` as a new process would, with the playability check; good ones are kept.
std::shared_ptr<const ReadDocument> ReadFresh(std::string_view text) {
    auto d = std::make_shared<ReadDocument>();
    d->text = std::string(text);
    d->ok = ParseLevelDocument(text, d->names, d->definition, d->error, &d->warnings);
    if (d->ok) {
        auto wrong = CheckPlayableNumbers(d->definition);
        if (!wrong.empty()) {
            d->ok = false;
            d->error = wrong.front();
        }
    }
    if (d->ok) Documents().Keep(d);
    return d;
}

// Whether names known from earlier loads read the document as its own tileset does: no id it
// names is known under another name.
bool Agree(const TileNames& known, const TileNames& own) {
    for (const auto& [id, name] : own) {
        auto it = known.find(id);
        if (it != known.end() && it->second != name) return false;
    }
    return true;
}
}  // namespace

bool LevelLoader::LoadLevelFromText(std::string_view text, const std::string& label) {
    std::shared_ptr<const ReadDocument> read = Documents().Find(text);
    if (!read) read = ReadFresh(text);
    LevelDefinition next;
    std::string error;
    std::vector<std::string> warnings;
    // Names learnt from a document the game then refuses must not stay behind.
    TileNames candidate = names;
    bool ok = false;
    if (read->ok && Agree(names, read->names)) {
        // What a fresh read would give: the layers name every tile through the document's own ids.
        next = read->definition;
        candidate.insert(read->names.begin(), read->names.end());
        warnings = read->warnings;
        ok = true;
    } else if (names.empty()) {
        error = read->error;
        warnings = read->warnings;
    } else {
        // Names from before change how this one reads: read it again with them.
        ok = ParseLevelDocument(text, candidate, next, error, &warnings);
        if (ok) {
            auto wrong = CheckPlayableNumbers(next);
            if (!wrong.empty()) {
                ok = false;
                error = wrong.front();
            }
        }
    }
    for (const auto& w : warnings) Debug::LogWarning(label + ": " + w);
    if (!ok) {
        // A half-read definition must never reach the board: leave the loader empty.
        Clear();
        column = 0;
        row = 0;
        loaded_ = false;
        loadError_ = error;
        Debug::LogError("Can not load level data: " + label + ": " + error);
        return false;
    }
    static_cast<LevelDefinition&>(*this) = std::move(next);
    names = std::move(candidate);
    loaded_ = true;
    loadError_.clear();
    return true;
}

std::string LevelLoader::NameOfKey(int32_t key) const {
    if (key <= 0) return "";
    auto it = names.find(std::to_string(key - 1));
    return it == names.end() ? "" : it->second;
}

TILE_TYPE LevelLoader::DataToTileType(int32_t key) const {
    return key == 0 ? TILE_TYPE::NONE : TileTypeFromName(NameOfKey(key));
}
WAFFLE_TYPE LevelLoader::DataToWaffleType(int32_t key) const {
    return key == 0 ? WAFFLE_TYPE::NONE : WaffleTypeFromName(NameOfKey(key));
}
ITEM_TYPE LevelLoader::DataToItemType(int32_t key) const {
    return key == 0 ? ITEM_TYPE::NONE : ItemTypeFromName(NameOfKey(key));
}
CAGE_TYPE LevelLoader::DataToCageType(int32_t key) const {
    return key == 0 ? CAGE_TYPE::NONE : CageTypeFromName(NameOfKey(key));
}

namespace {
// One draw from the engine's generator over the kinds of a family; kinds outside it are skipped.
template <typename InFamily>
ITEM_TYPE DrawWeighted(const std::vector<ITEM_TYPE>& kinds, const std::vector<int32_t>& weights, InFamily inFamily) {
    return WeightedPick(
        kinds, weights, [](int32_t n) { return Random::Range(0, n); }, inFamily);
}
}  // namespace

ITEM_TYPE LevelLoader::RandomCookie() const { return DrawWeighted(usingCookies, cookieWeight, IsPlainCookieType); }

int32_t LevelLoader::RandomColor() const {
    ITEM_TYPE cookie = RandomCookie();
    return IsPlainCookieType(cookie) ? ColorOfItemType(cookie) : 0;
}

ITEM_TYPE LevelLoader::RandomGingerbread() const {
    return DrawWeighted(usingGingerbreads, gingerbreadWeight, IsGingerbreadType);
}

namespace {
// Its instance is the game's: each engine context has its own.
const bool kBoundToContext = EngineContext::Bind(LevelLoader::instance);
}  // namespace

}  // namespace pondara
