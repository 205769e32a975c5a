#include "level/level_loader.h"

#include <algorithm>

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

int LevelLoader::ShippedLevelCount() {
    // Levels are added without code changes, so they are counted, not listed.
    int count = 0;
    while (count < 100000 && Resources::Exists("Levels/" + std::to_string(count + 1))) ++count;
    return count;
}

bool LevelLoader::LoadLevelFromText(std::string_view text, const std::string& label) {
    LevelDefinition next = static_cast<const LevelDefinition&>(*this);
    std::string error;
    std::vector<std::string> warnings;
    // Names learnt from a document the game then refuses must not stay behind.
    TileNames candidate = names;
    bool ok = ParseLevelDocument(text, candidate, next, error, &warnings);
    if (ok) {
        auto wrong = CheckPlayableNumbers(next);
        if (!wrong.empty()) {
            ok = false;
            error = wrong.front();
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
