#pragma once
// A level definition as plain data, and the reader of the Tiled JSON documents it comes from.
// Kept free of the engine so the loader, the level checker and the fuzzer share one reader.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "level/enums.h"

namespace pondara {

// Tile id of the tileset (decimal text) -> base name of its image ("light_tile", "blue", ...).
using TileNames = std::map<std::string, std::string>;

// Limits past which a document is rejected rather than read: no shipped level comes near them,
// and they keep a broken or hostile file from costing memory or time.
inline constexpr int32_t kMaxLevelSide = 40;
inline constexpr int32_t kMaxCookieWeight = 1000000;
inline constexpr size_t kMaxLevelDocumentBytes = 4 * 1024 * 1024;

struct LevelDefinition {
    int32_t column = 0;
    int32_t row = 0;
    int32_t moves = 0;
    std::vector<TILE_TYPE> tileLayerData;
    std::vector<WAFFLE_TYPE> waffleLayerData;
    std::vector<ITEM_TYPE> itemLayerData;
    std::vector<CAGE_TYPE> cageLayerData;
    std::vector<ITEM_TYPE> usingCookies;
    std::vector<int32_t> usingColors;
    std::vector<int32_t> cookieWeight;
    std::vector<ITEM_TYPE> usingGingerbreads;
    std::vector<int32_t> gingerbreadWeight;
    std::vector<int32_t> gingerbreadMarkers;
    int32_t maxGingerbread = 0;
    TARGET_TYPE target1Type = TARGET_TYPE::NONE;
    TARGET_TYPE target2Type = TARGET_TYPE::NONE;
    TARGET_TYPE target3Type = TARGET_TYPE::NONE;
    TARGET_TYPE target4Type = TARGET_TYPE::NONE;
    int32_t target1Amount = 0, target2Amount = 0, target3Amount = 0, target4Amount = 0;
    int32_t target1Color = 0, target2Color = 0, target3Color = 0, target4Color = 0;
    int32_t score1Star = 0, score2Star = 0, score3Star = 0;
    std::string targetText;
    std::vector<int32_t> collectibleCollectColumnMarkers;
    std::vector<int32_t> collectibleCollectNodeMarkers;
    std::vector<int32_t> collectibleGenerateMarkers;
    int32_t collectibleMaxOnBoard = 0;
    int32_t marshmallowMoreThanTarget = 0;
    int32_t cake = 0;

    // Empties the per-level lists and zeroes the generation and target values; leaves the size,
    // moves, star scores, text and cake alone.
    void Clear();

    // Target slot k (1..4).
    TARGET_TYPE TargetType(int k) const;
    int32_t TargetAmount(int k) const;
    int32_t TargetColor(int k) const;
    void SetTarget(int k, TARGET_TYPE type, int32_t amount, int32_t color);

    bool operator==(const LevelDefinition&) const = default;
};

// Names of tiles to enumerators (whole, case-sensitive names; anything else is NONE).
TILE_TYPE TileTypeFromName(std::string_view name);
WAFFLE_TYPE WaffleTypeFromName(std::string_view name);
CAGE_TYPE CageTypeFromName(std::string_view name);
ITEM_TYPE ItemTypeFromName(std::string_view name);
// The tile name of a kind ("" for NONE), the inverse of the functions above.
std::string TileNameOf(TILE_TYPE t);
std::string WaffleNameOf(WAFFLE_TYPE t);
std::string CageNameOf(CAGE_TYPE t);
std::string ItemNameOf(ITEM_TYPE t);
// The shipped tileset, by tile id: every level numbers its tiles this way (the loader keeps the
// first name read for an id, so one map numbered otherwise would change the next ones).
const std::vector<std::string>& StandardTileNames();
// 1..13 -> that TARGET_TYPE, anything else NONE.
TARGET_TYPE DataToTargetType(int32_t data);
// "../tiles/blue_bomb_breaker.png" -> "blue_bomb_breaker".
std::string ImageBaseName(std::string_view path);

// Reads a level document. names is read and extended: a tile id keeps the first name entered
// for it. On success fills out and returns true. On failure returns false with a one-line
// problem in error (no file name; the caller adds it); out then holds the definition as far
// as it was read (lists emptied first) and names is left as it was. Tiles whose id already has
// another name are reported in warnings (the earlier name is kept).
bool ParseLevelDocument(std::string_view text, TileNames& names, LevelDefinition& out, std::string& error,
                        std::vector<std::string>* warnings = nullptr);

struct AnyKind {
    bool operator()(ITEM_TYPE) const { return true; }
};

// Weighted draw: kind k (of those `inFamily` accepts) is chosen with probability weight[k] /
// total. drawBelow(n) returns a uniform integer in [0, n) and is called once, only when some
// kind has a positive weight; else the result is NONE. Same result as drawing an index into a
// list holding each kind weight-many times, without building the list.
template <typename Draw, typename InFamily = AnyKind>
ITEM_TYPE WeightedPick(const std::vector<ITEM_TYPE>& kinds, const std::vector<int32_t>& weights, Draw&& drawBelow,
                       InFamily inFamily = {}) {
    int64_t total = 0;
    size_t n = std::min(kinds.size(), weights.size());
    for (size_t k = 0; k < n; ++k)
        if (inFamily(kinds[k]) && weights[k] > 0) total += weights[k];
    if (total <= 0 || total > INT32_MAX) return ITEM_TYPE::NONE;
    int64_t r = drawBelow(static_cast<int32_t>(total));
    if (r < 0 || r >= total) r = 0;
    for (size_t k = 0; k < n; ++k) {
        if (!inFamily(kinds[k]) || weights[k] <= 0) continue;
        if (r < weights[k]) return kinds[k];
        r -= weights[k];
    }
    return ITEM_TYPE::NONE;
}

}  // namespace pondara
