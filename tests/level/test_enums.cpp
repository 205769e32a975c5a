/*
 * Pins the numbers and names of the level enums, so that a reordered or renamed entry fails here.
 * The first test rebuilds piece numbers from a colour and asks the classifying functions about
 * them, then compares a set of fixed values. The second turns every item number into its name and
 * back, then samples the string conversions of the other enums.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/enums.h"

namespace pondara {
namespace {

TEST(Enums, NumbersOfThePieceFamilies) {
    // Colour c has its plain piece and column, row and bomb breakers at 3 + 4(c - 1) ... 6 + 4(c - 1).
    for (int c = 1; c <= 6; ++c) {
        // Each colour takes four consecutive numbers: colour 1 has 3 to 6 and colour 6 has 23 to
        // 26, which ends right before MARSHMALLOW at 27.
        int base = 3 + 4 * (c - 1);
        auto plain = static_cast<ITEM_TYPE>(base);
        EXPECT_EQ(PlainCookieOfColor(c), plain);
        EXPECT_TRUE(IsPlainCookieType(plain));
        EXPECT_TRUE(IsColumnBreakerType(static_cast<ITEM_TYPE>(base + 1)));
        EXPECT_TRUE(IsRowBreakerType(static_cast<ITEM_TYPE>(base + 2)));
        EXPECT_TRUE(IsBombBreakerType(static_cast<ITEM_TYPE>(base + 3)));
        EXPECT_TRUE(IsXBreakerType(static_cast<ITEM_TYPE>(47 + c)));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(ColorOfItemType(static_cast<ITEM_TYPE>(base + k)), c);
        EXPECT_EQ(ColorOfItemType(static_cast<ITEM_TYPE>(47 + c)), c);
        EXPECT_EQ(ColorOfItemType(static_cast<ITEM_TYPE>(28 + c)), c);  // gingerbread
        EXPECT_EQ(ColorOfItemType(static_cast<ITEM_TYPE>(41 + c)), c);  // rock candy
        EXPECT_EQ(ColorOfItemType(static_cast<ITEM_TYPE>(34 + c)), 0);  // chocolate has none
    }
    // Collectibles carry their own index as colour, so 54 gives 1 and 73 gives 20. A result of
    // ColorOfItemType can therefore be above 6.
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(ColorOfItemType(static_cast<ITEM_TYPE>(53 + n)), n);
    struct {
        ITEM_TYPE t;
        int v;
    } fixed[] = {{ITEM_TYPE::NONE, 0},
                 {ITEM_TYPE::COOKIE_RAMDOM, 1},
                 {ITEM_TYPE::COOKIE_RAINBOW, 2},
                 {ITEM_TYPE::COOKIE_6_BOMB_BREAKER, 26},
                 {ITEM_TYPE::MARSHMALLOW, 27},
                 {ITEM_TYPE::GINGERBREAD_RANDOM, 28},
                 {ITEM_TYPE::CHOCOLATE_6_LAYER, 40},
                 {ITEM_TYPE::ROCK_CANDY_RANDOM, 41},
                 {ITEM_TYPE::COOKIE_1_X_BREAKER, 48},
                 {ITEM_TYPE::COLLECTIBLE_1, 54},
                 {ITEM_TYPE::COLLECTIBLE_20, 73}};
    for (auto f : fixed) EXPECT_EQ(ToInt(f.t), f.v) << ToString(f.t);
    // Colours 0 and 7 lie just outside the range. The plain formula would turn 7 into 27, which is
    // MARSHMALLOW, so PlainCookieOfColor has to check its argument.
    EXPECT_EQ(PlainCookieOfColor(0), ITEM_TYPE::NONE);
    EXPECT_EQ(PlainCookieOfColor(7), ITEM_TYPE::NONE);
    EXPECT_EQ(static_cast<int>(BREAKER_EFFECT::NONE), 6);
    EXPECT_EQ(static_cast<int>(TARGET_TYPE::ROCK_CANDY), 13);
    EXPECT_EQ(static_cast<int>(BOOSTER_TYPE::BEGIN_BOMB_BREAKER), 8);
    EXPECT_EQ(static_cast<int>(GAME_STATE::DESTROYING_ITEMS), 5);
    EXPECT_EQ(static_cast<int>(MAP_LEVEL_STATUS::OPENED), 2);
}

TEST(Enums, NamesRoundTrip) {
    // Two values sharing one name would fail on the way back, since the lookup can return just one
    // of them.
    for (int v = 0; v < kItemTypeCount; ++v) {
        auto t = static_cast<ITEM_TYPE>(v);
        std::string name = ToString(t);
        EXPECT_NE(name, "?");
        EXPECT_EQ(ItemTypeFromString(name), t) << name;
    }
    EXPECT_STREQ(ToString(ITEM_TYPE::COOKIE_3_ROW_BREAKER), "COOKIE_3_ROW_BREAKER");
    // The last item is COLLECTIBLE_20 at 73, so 74 and -1 are the nearest numbers outside the
    // enum.
    EXPECT_STREQ(ToString(static_cast<ITEM_TYPE>(74)), "?");
    EXPECT_STREQ(ToString(static_cast<ITEM_TYPE>(-1)), "?");
    // Unknown text gives an empty optional and not some default item, so a caller can tell a bad
    // name from a real one.
    EXPECT_FALSE(ItemTypeFromString("cookie_1").has_value());
    EXPECT_STREQ(ToString(TILE_TYPE::DARD_TILE), "DARD_TILE");
    EXPECT_STREQ(ToString(BREAKER_EFFECT::NONE), "NONE");
    EXPECT_STREQ(ToString(BREAKER_EFFECT::NORMAL), "NORMAL");
    EXPECT_EQ(BreakerEffectFromString("NONE"), BREAKER_EFFECT::NONE);
    EXPECT_EQ(TargetTypeFromString("COLUMN_ROW_BREAKER"), TARGET_TYPE::COLUMN_ROW_BREAKER);
    EXPECT_EQ(SwapDirectionFromString("LEFT"), SWAP_DIRECTION::LEFT);
    EXPECT_EQ(GameStateFromString("OPENING_POPUP"), GAME_STATE::OPENING_POPUP);
    EXPECT_EQ(MapLevelStatusFromString("CURRENT"), MAP_LEVEL_STATUS::CURRENT);
    EXPECT_EQ(BoosterTypeFromString("OVEN_BREAKER"), BOOSTER_TYPE::OVEN_BREAKER);
    EXPECT_EQ(WaffleTypeFromString("WAFFLE_3"), WAFFLE_TYPE::WAFFLE_3);
    EXPECT_EQ(CageTypeFromString("CAGE_1"), CAGE_TYPE::CAGE_1);
    EXPECT_EQ(FindDirectionFromString("COLUMN"), FIND_DIRECTION::COLUMN);
    EXPECT_EQ(TileTypeFromString("PASS_THROUGH"), TILE_TYPE::PASS_THROUGH);
}

}  // namespace
}  // namespace pondara
