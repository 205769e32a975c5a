/*
 * Pins each kind to a number and derives names, families and colours from those numbers. The name
 * tables are indexed by enumerator value: ToString is a bounds-checked lookup, and the FromString
 * functions search the same table and return the index as the value. The family tests and
 * ColorOfItemType rely on how ITEM_TYPE is laid out, so inserting or renumbering a piece can break
 * them, and the tables, with no compile error. The functions are constexpr and keep no state.
 */
#pragma once
// The game's shared enumerations (pieces, targets, swaps ...), with their fixed numbers, and
// name <-> value helpers (the board dump and the level tools print enumerator names). They live
// with the level files that store them, below the board.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pondara {

// The values run from 0 to 73 without gaps. Cookies take four numbers per colour, in the order
// plain, column, row, bomb, so colour n starts at 4n - 1: 3 for colour 1 and 23 for colour 6.
// Level files store these numbers, so a changed value would alter what existing files mean.
enum class ITEM_TYPE : int32_t {
    NONE = 0,
    // A placeholder: it has no colour and no template, and no family test below accepts it.
    COOKIE_RAMDOM = 1,
    // Lies outside the cookie block and has colour 0, so code that wants it must test for it by
    // value, as ItemPrefab does.
    COOKIE_RAINBOW = 2,
    COOKIE_1 = 3,
    COOKIE_1_COLUMN_BREAKER = 4,
    COOKIE_1_ROW_BREAKER = 5,
    COOKIE_1_BOMB_BREAKER = 6,
    COOKIE_2 = 7,
    COOKIE_2_COLUMN_BREAKER = 8,
    COOKIE_2_ROW_BREAKER = 9,
    COOKIE_2_BOMB_BREAKER = 10,
    COOKIE_3 = 11,
    COOKIE_3_COLUMN_BREAKER = 12,
    COOKIE_3_ROW_BREAKER = 13,
    COOKIE_3_BOMB_BREAKER = 14,
    COOKIE_4 = 15,
    COOKIE_4_COLUMN_BREAKER = 16,
    COOKIE_4_ROW_BREAKER = 17,
    COOKIE_4_BOMB_BREAKER = 18,
    COOKIE_5 = 19,
    COOKIE_5_COLUMN_BREAKER = 20,
    COOKIE_5_ROW_BREAKER = 21,
    COOKIE_5_BOMB_BREAKER = 22,
    COOKIE_6 = 23,
    COOKIE_6_COLUMN_BREAKER = 24,
    COOKIE_6_ROW_BREAKER = 25,
    COOKIE_6_BOMB_BREAKER = 26,
    // Directly after the cookie block, and in no family; the upper bound of 26 in the cookie tests
    // is what keeps it out.
    MARSHMALLOW = 27,
    // Placed just before its family, whose range starts at 29, so it has no colour and no
    // template.
    GINGERBREAD_RANDOM = 28,
    GINGERBREAD_1 = 29,
    GINGERBREAD_2 = 30,
    GINGERBREAD_3 = 31,
    GINGERBREAD_4 = 32,
    GINGERBREAD_5 = 33,
    GINGERBREAD_6 = 34,
    // The digit in these names counts layers, not colours, so ColorOfItemType gives 0 for all six.
    CHOCOLATE_1_LAYER = 35,
    CHOCOLATE_2_LAYER = 36,
    CHOCOLATE_3_LAYER = 37,
    CHOCOLATE_4_LAYER = 38,
    CHOCOLATE_5_LAYER = 39,
    CHOCOLATE_6_LAYER = 40,
    ROCK_CANDY_RANDOM = 41,
    ROCK_CANDY_1 = 42,
    ROCK_CANDY_2 = 43,
    ROCK_CANDY_3 = 44,
    ROCK_CANDY_4 = 45,
    ROCK_CANDY_5 = 46,
    ROCK_CANDY_6 = 47,
    // One value per colour, in colour order, apart from the other breakers; tests for the whole
    // cookie family need this second range.
    COOKIE_1_X_BREAKER = 48,
    COOKIE_2_X_BREAKER = 49,
    COOKIE_3_X_BREAKER = 50,
    COOKIE_4_X_BREAKER = 51,
    COOKIE_5_X_BREAKER = 52,
    COOKIE_6_X_BREAKER = 53,
    // A twenty-first collectible would also need changes to kItemTypeCount, kItemNames,
    // IsCollectibleType, ColorOfItemType and the limit in CollectiblePrefab.
    COLLECTIBLE_1 = 54,
    COLLECTIBLE_2 = 55,
    COLLECTIBLE_3 = 56,
    COLLECTIBLE_4 = 57,
    COLLECTIBLE_5 = 58,
    COLLECTIBLE_6 = 59,
    COLLECTIBLE_7 = 60,
    COLLECTIBLE_8 = 61,
    COLLECTIBLE_9 = 62,
    COLLECTIBLE_10 = 63,
    COLLECTIBLE_11 = 64,
    COLLECTIBLE_12 = 65,
    COLLECTIBLE_13 = 66,
    COLLECTIBLE_14 = 67,
    COLLECTIBLE_15 = 68,
    COLLECTIBLE_16 = 69,
    COLLECTIBLE_17 = 70,
    COLLECTIBLE_18 = 71,
    COLLECTIBLE_19 = 72,
    COLLECTIBLE_20 = 73,
};
// One past the last value, 73. It sizes kItemNames and ends the loop in CataloguePaths, and must
// be raised by hand with the enum.
inline constexpr int32_t kItemTypeCount = 74;

// The two values below LIGHT_TILE are the ones Tile::NoTile reports as having no floor.
enum class TILE_TYPE : int32_t { NONE = 0, PASS_THROUGH = 1, LIGHT_TILE = 2, DARD_TILE = 3 };
enum class WAFFLE_TYPE : int32_t { NONE = 0, WAFFLE_1 = 1, WAFFLE_2 = 2, WAFFLE_3 = 3 };
enum class CAGE_TYPE : int32_t { NONE = 0, CAGE_1 = 1 };
enum class GAME_STATE : int32_t {
    PREPARING_LEVEL = 0,
    WAITING_USER_SWAP = 1,
    PRE_WIN_AUTO_PLAYING = 2,
    OPENING_POPUP = 3,
    NO_MATCHES_REGENERATING = 4,
    DESTROYING_ITEMS = 5,
};
enum class BOOSTER_TYPE : int32_t {
    NONE = 0,
    SINGLE_BREAKER = 1,
    COLUMN_BREAKER = 2,
    ROW_BREAKER = 3,
    RAINBOW_BREAKER = 4,
    OVEN_BREAKER = 5,
    BEGIN_FIVE_MOVES = 6,
    BEGIN_RAINBOW_BREAKER = 7,
    BEGIN_BOMB_BREAKER = 8,
};
enum class FIND_DIRECTION : int32_t { NONE = 0, ROW = 1, COLUMN = 2 };
// NONE is 6 here; NORMAL (0) is what a new piece starts with.
enum class BREAKER_EFFECT : int32_t {
    // A zeroed BREAKER_EFFECT is therefore NORMAL, so comparing with 0 does not test for NONE as
    // it does in the enums that start with NONE.
    NORMAL = 0,
    BIG_ROW_BREAKER = 1,
    BIG_COLUMN_BREAKER = 2,
    CROSS = 3,
    CROSS_X_BREAKER = 4,
    BOMB_X_BREAKER = 5,
    NONE = 6,
};
enum class TARGET_TYPE : int32_t {
    NONE = 0,
    SCORE = 1,
    COOKIE = 2,
    MARSHMALLOW = 3,
    WAFFLE = 4,
    COLLECTIBLE = 5,
    COLUMN_ROW_BREAKER = 6,
    BOMB_BREAKER = 7,
    X_BREAKER = 8,
    CAGE = 9,
    RAINBOW = 10,
    GINGERBREAD = 11,
    CHOCOLATE = 12,
    ROCK_CANDY = 13,
};
// Clockwise from the top, so opposite directions differ by 2: TOP 1 and BOTTOM 3, RIGHT 2 and LEFT
// 4.
enum class SWAP_DIRECTION : int32_t { NONE = 0, TOP = 1, RIGHT = 2, BOTTOM = 3, LEFT = 4 };
enum class MAP_LEVEL_STATUS : int32_t { LOCKED = 0, CURRENT = 1, OPENED = 2 };

// Colour words in colour order (1 = blue ... 6 = yellow); index 0 is "no colour".
inline constexpr const char* kColorNames[7] = {"none", "blue", "green", "orange", "purple", "red", "yellow"};

namespace enums_detail {
// Entry i must name value i. Too many entries fail to compile, but too few would leave null
// pointers at the end, which ToString would return and ValueOf cannot compare.
inline constexpr const char* kItemNames[kItemTypeCount] = {
    "NONE",
    "COOKIE_RAMDOM",
    "COOKIE_RAINBOW",
    "COOKIE_1",
    "COOKIE_1_COLUMN_BREAKER",
    "COOKIE_1_ROW_BREAKER",
    "COOKIE_1_BOMB_BREAKER",
    "COOKIE_2",
    "COOKIE_2_COLUMN_BREAKER",
    "COOKIE_2_ROW_BREAKER",
    "COOKIE_2_BOMB_BREAKER",
    "COOKIE_3",
    "COOKIE_3_COLUMN_BREAKER",
    "COOKIE_3_ROW_BREAKER",
    "COOKIE_3_BOMB_BREAKER",
    "COOKIE_4",
    "COOKIE_4_COLUMN_BREAKER",
    "COOKIE_4_ROW_BREAKER",
    "COOKIE_4_BOMB_BREAKER",
    "COOKIE_5",
    "COOKIE_5_COLUMN_BREAKER",
    "COOKIE_5_ROW_BREAKER",
    "COOKIE_5_BOMB_BREAKER",
    "COOKIE_6",
    "COOKIE_6_COLUMN_BREAKER",
    "COOKIE_6_ROW_BREAKER",
    "COOKIE_6_BOMB_BREAKER",
    "MARSHMALLOW",
    "GINGERBREAD_RANDOM",
    "GINGERBREAD_1",
    "GINGERBREAD_2",
    "GINGERBREAD_3",
    "GINGERBREAD_4",
    "GINGERBREAD_5",
    "GINGERBREAD_6",
    "CHOCOLATE_1_LAYER",
    "CHOCOLATE_2_LAYER",
    "CHOCOLATE_3_LAYER",
    "CHOCOLATE_4_LAYER",
    "CHOCOLATE_5_LAYER",
    "CHOCOLATE_6_LAYER",
    "ROCK_CANDY_RANDOM",
    "ROCK_CANDY_1",
    "ROCK_CANDY_2",
    "ROCK_CANDY_3",
    "ROCK_CANDY_4",
    "ROCK_CANDY_5",
    "ROCK_CANDY_6",
    "COOKIE_1_X_BREAKER",
    "COOKIE_2_X_BREAKER",
    "COOKIE_3_X_BREAKER",
    "COOKIE_4_X_BREAKER",
    "COOKIE_5_X_BREAKER",
    "COOKIE_6_X_BREAKER",
    "COLLECTIBLE_1",
    "COLLECTIBLE_2",
    "COLLECTIBLE_3",
    "COLLECTIBLE_4",
    "COLLECTIBLE_5",
    "COLLECTIBLE_6",
    "COLLECTIBLE_7",
    "COLLECTIBLE_8",
    "COLLECTIBLE_9",
    "COLLECTIBLE_10",
    "COLLECTIBLE_11",
    "COLLECTIBLE_12",
    "COLLECTIBLE_13",
    "COLLECTIBLE_14",
    "COLLECTIBLE_15",
    "COLLECTIBLE_16",
    "COLLECTIBLE_17",
    "COLLECTIBLE_18",
    "COLLECTIBLE_19",
    "COLLECTIBLE_20",
};
// This table and those below take their size from their entries, so an enumerator appended without
// a name prints "?" instead of reading past the end.
inline constexpr const char* kTileNames[] = {"NONE", "PASS_THROUGH", "LIGHT_TILE", "DARD_TILE"};
inline constexpr const char* kWaffleNames[] = {"NONE", "WAFFLE_1", "WAFFLE_2", "WAFFLE_3"};
inline constexpr const char* kCageNames[] = {"NONE", "CAGE_1"};
inline constexpr const char* kGameStateNames[] = {"PREPARING_LEVEL", "WAITING_USER_SWAP",       "PRE_WIN_AUTO_PLAYING",
                                                  "OPENING_POPUP",   "NO_MATCHES_REGENERATING", "DESTROYING_ITEMS"};
inline constexpr const char* kBoosterNames[] = {
    "NONE",         "SINGLE_BREAKER",   "COLUMN_BREAKER",        "ROW_BREAKER",       "RAINBOW_BREAKER",
    "OVEN_BREAKER", "BEGIN_FIVE_MOVES", "BEGIN_RAINBOW_BREAKER", "BEGIN_BOMB_BREAKER"};
inline constexpr const char* kFindDirectionNames[] = {"NONE", "ROW", "COLUMN"};
// NONE stands last because its value is 6.
inline constexpr const char* kBreakerEffectNames[] = {
    "NORMAL", "BIG_ROW_BREAKER", "BIG_COLUMN_BREAKER", "CROSS", "CROSS_X_BREAKER", "BOMB_X_BREAKER", "NONE"};
inline constexpr const char* kTargetNames[] = {
    "NONE",         "SCORE",     "COOKIE", "MARSHMALLOW", "WAFFLE",      "COLLECTIBLE", "COLUMN_ROW_BREAKER",
    "BOMB_BREAKER", "X_BREAKER", "CAGE",   "RAINBOW",     "GINGERBREAD", "CHOCOLATE",   "ROCK_CANDY"};
inline constexpr const char* kSwapDirectionNames[] = {"NONE", "TOP", "RIGHT", "BOTTOM", "LEFT"};
inline constexpr const char* kMapLevelStatusNames[] = {"LOCKED", "CURRENT", "OPENED"};

// N is deduced from the table, so the bound fits whichever one is passed. An enum based on int32_t
// can hold any such number, for example one cast from a file, so both ends are checked: -1 or 74
// as an ITEM_TYPE gives "?".
template <typename E, size_t N>
constexpr const char* NameOf(E value, const char* const (&names)[N]) {
    auto v = static_cast<int32_t>(value);
    return (v >= 0 && static_cast<size_t>(v) < N) ? names[v] : "?";
}
// Compares exactly, case included, and the index of the match becomes the value. An empty or
// unknown name gives nullopt, and so does the "?" that ToString prints. E appears only in the
// result, so callers must name it.
template <typename E, size_t N>
constexpr std::optional<E> ValueOf(std::string_view name, const char* const (&names)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(static_cast<int32_t>(i));
    return std::nullopt;
}
}  // namespace enums_detail

// Enumerator names; "?" for a number outside the enumeration.
constexpr const char* ToString(ITEM_TYPE v) { return enums_detail::NameOf(v, enums_detail::kItemNames); }
constexpr const char* ToString(TILE_TYPE v) { return enums_detail::NameOf(v, enums_detail::kTileNames); }
constexpr const char* ToString(WAFFLE_TYPE v) { return enums_detail::NameOf(v, enums_detail::kWaffleNames); }
constexpr const char* ToString(CAGE_TYPE v) { return enums_detail::NameOf(v, enums_detail::kCageNames); }
constexpr const char* ToString(GAME_STATE v) { return enums_detail::NameOf(v, enums_detail::kGameStateNames); }
constexpr const char* ToString(BOOSTER_TYPE v) { return enums_detail::NameOf(v, enums_detail::kBoosterNames); }
constexpr const char* ToString(FIND_DIRECTION v) { return enums_detail::NameOf(v, enums_detail::kFindDirectionNames); }
constexpr const char* ToString(BREAKER_EFFECT v) { return enums_detail::NameOf(v, enums_detail::kBreakerEffectNames); }
constexpr const char* ToString(TARGET_TYPE v) { return enums_detail::NameOf(v, enums_detail::kTargetNames); }
constexpr const char* ToString(SWAP_DIRECTION v) { return enums_detail::NameOf(v, enums_detail::kSwapDirectionNames); }
constexpr const char* ToString(MAP_LEVEL_STATUS v) {
    return enums_detail::NameOf(v, enums_detail::kMapLevelStatusNames);
}

// "COOKIE_2" matches at index 7 and returns COOKIE_2, which ToString turns back into the same
// text.
constexpr std::optional<ITEM_TYPE> ItemTypeFromString(std::string_view s) {
    return enums_detail::ValueOf<ITEM_TYPE>(s, enums_detail::kItemNames);
}
constexpr std::optional<TILE_TYPE> TileTypeFromString(std::string_view s) {
    return enums_detail::ValueOf<TILE_TYPE>(s, enums_detail::kTileNames);
}
constexpr std::optional<WAFFLE_TYPE> WaffleTypeFromString(std::string_view s) {
    return enums_detail::ValueOf<WAFFLE_TYPE>(s, enums_detail::kWaffleNames);
}
constexpr std::optional<CAGE_TYPE> CageTypeFromString(std::string_view s) {
    return enums_detail::ValueOf<CAGE_TYPE>(s, enums_detail::kCageNames);
}
// GAME_STATE has no NONE, so nullopt is the only sign of an unknown name.
constexpr std::optional<GAME_STATE> GameStateFromString(std::string_view s) {
    return enums_detail::ValueOf<GAME_STATE>(s, enums_detail::kGameStateNames);
}
constexpr std::optional<BOOSTER_TYPE> BoosterTypeFromString(std::string_view s) {
    return enums_detail::ValueOf<BOOSTER_TYPE>(s, enums_detail::kBoosterNames);
}
constexpr std::optional<FIND_DIRECTION> FindDirectionFromString(std::string_view s) {
    return enums_detail::ValueOf<FIND_DIRECTION>(s, enums_detail::kFindDirectionNames);
}
// "NONE" gives 6 here but 0 in the other tables that hold it, so a name must be read with the
// function of its own enum.
constexpr std::optional<BREAKER_EFFECT> BreakerEffectFromString(std::string_view s) {
    return enums_detail::ValueOf<BREAKER_EFFECT>(s, enums_detail::kBreakerEffectNames);
}
constexpr std::optional<TARGET_TYPE> TargetTypeFromString(std::string_view s) {
    return enums_detail::ValueOf<TARGET_TYPE>(s, enums_detail::kTargetNames);
}
constexpr std::optional<SWAP_DIRECTION> SwapDirectionFromString(std::string_view s) {
    return enums_detail::ValueOf<SWAP_DIRECTION>(s, enums_detail::kSwapDirectionNames);
}
constexpr std::optional<MAP_LEVEL_STATUS> MapLevelStatusFromString(std::string_view s) {
    return enums_detail::ValueOf<MAP_LEVEL_STATUS>(s, enums_detail::kMapLevelStatusNames);
}

// Families of ITEM_TYPE, by number (the level tools and the loader need them without a board).
constexpr int32_t ToInt(ITEM_TYPE t) { return static_cast<int32_t>(t); }
// Subtracting 3 moves the cookies to 0..23, where the remainder by 4 is the place in the colour's
// block: 0 plain, 1 column, 2 row, 3 bomb. COOKIE_4 is 15, and 12 % 4 = 0. The range test matters,
// since MARSHMALLOW (27) also leaves 0.
constexpr bool IsPlainCookieType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 3 && v <= 26 && (v - 3) % 4 == 0;
}
// COOKIE_5_COLUMN_BREAKER is 20, and 17 % 4 = 1.
constexpr bool IsColumnBreakerType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 3 && v <= 26 && (v - 3) % 4 == 1;
}
// COOKIE_2_ROW_BREAKER is 9, and 6 % 4 = 2.
constexpr bool IsRowBreakerType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 3 && v <= 26 && (v - 3) % 4 == 2;
}
// COOKIE_6_BOMB_BREAKER is 26, the top of the range, and 23 % 4 = 3.
constexpr bool IsBombBreakerType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 3 && v <= 26 && (v - 3) % 4 == 3;
}
constexpr bool IsXBreakerType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 48 && v <= 53;
}
// Starts at 29, so GINGERBREAD_RANDOM (28) is not accepted.
constexpr bool IsGingerbreadType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 29 && v <= 34;
}
constexpr bool IsChocolateType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 35 && v <= 40;
}
// Starts at 42, so ROCK_CANDY_RANDOM (41) is not accepted.
constexpr bool IsRockCandyType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 42 && v <= 47;
}
constexpr bool IsCollectibleType(ITEM_TYPE t) {
    int v = ToInt(t);
    return v >= 54 && v <= 73;
}
// Plain cookie, column, row, bomb or X breaker.
constexpr bool IsCookieFamilyType(ITEM_TYPE t) {
    // COOKIE_RAMDOM (1) and COOKIE_RAINBOW (2) fall below the range and are not part of the
    // family, whatever their names suggest.
    int v = ToInt(t);
    return (v >= 3 && v <= 26) || IsXBreakerType(t);
}

// The colour a new piece of this kind carries (0 for uncoloured kinds and placeholders).
constexpr int32_t ColorOfItemType(ITEM_TYPE t) {
    int v = ToInt(t);
    // Integer division drops the place in the block: 11 to 14 all give 2, and adding 1 makes
    // colour 3.
    if (v >= 3 && v <= 26) return (v - 3) / 4 + 1;
    // In this run and the next two the first value maps to colour 1: 29 - 28, 42 - 41 and 48 - 47.
    if (v >= 29 && v <= 34) return v - 28;
    if (v >= 42 && v <= 47) return v - 41;
    if (v >= 48 && v <= 53) return v - 47;
    // This is the collectible's number, up to 20, not one of the six colours; check the kind
    // before using it as an index into kColorNames, which has seven entries.
    if (v >= 54 && v <= 73) return v - 53;
    return 0;
}
// COOKIE_1 ... COOKIE_6 for colour 1 ... 6, else NONE.
constexpr ITEM_TYPE PlainCookieOfColor(int32_t color) {
    // Reverses the block arithmetic of ColorOfItemType: colour 4 gives 3 + 4 * 3 = 15, COOKIE_4.
    // Chained after it, any cookie breaker leads to its plain cookie: COOKIE_2_BOMB_BREAKER (10)
    // has colour 2, which gives 7, COOKIE_2.
    return (color >= 1 && color <= 6) ? static_cast<ITEM_TYPE>(3 + 4 * (color - 1)) : ITEM_TYPE::NONE;
}

}  // namespace pondara
