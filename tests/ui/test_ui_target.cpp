// The target slots: which slots show, their icons, amounts and scales, and the count-down to the
// tick when flying icons arrive.
#include <gtest/gtest.h>

#include <string>

#include "platform/script_commands.h"
#include "test_ui_top_fixture.h"

namespace pondara::test {
namespace {

// A null component counts as not shown. The flag is the object's own, so a hidden parent does not
// make this false.
bool Shown(const Component* c) { return c && c->gameObject()->activeSelf(); }
// The slot is the icon's parent object, so this can be false while the icon's own flag is still
// set.
bool SlotShown(UITarget* t, int k) { return t->Icon(k)->gameObject()->parentObject()->activeSelf(); }
std::string IconPicture(UITarget* t, int k) {
    Image* icon = t->Icon(k);
    return icon->sprite ? icon->sprite->path : std::string();
}

// Each row gives the target type and colour put into the loader and what the slot must then show.
// The first four types hide their slot; the others pick a picture, for COOKIE and COLLECTIBLE by
// colour.
TEST_F(HudTest, SlotsShowIconAmountAndScaleByTargetType) {
    struct Case {
        TARGET_TYPE type;
        int color;
        bool shown;
        const char* picture;  // "" : not checked
        float scale;          // 0: left as built (1)
    } cases[] = {
        {TARGET_TYPE::NONE, 0, false, "", 0},
        {TARGET_TYPE::SCORE, 0, false, "", 0},
        {TARGET_TYPE::BOMB_BREAKER, 0, false, "", 0},
        {TARGET_TYPE::X_BREAKER, 0, false, "", 0},
        {TARGET_TYPE::COOKIE, 4, true, "Art/Fish/purple", 1},
        {TARGET_TYPE::MARSHMALLOW, 0, true, "Art/Items/marshmallow", 1},
        {TARGET_TYPE::WAFFLE, 0, true, "Art/Items/waffle_1", 0.75f},
        {TARGET_TYPE::COLLECTIBLE, 13, true, "Art/Items/collectible_13", 1},
        {TARGET_TYPE::COLUMN_ROW_BREAKER, 0, true, "Art/Items/column_row_breaker", 0},
        {TARGET_TYPE::CAGE, 0, true, "Art/Items/cage_1", 0.75f},
        {TARGET_TYPE::RAINBOW, 0, true, "Art/Fish/rainbow", 0},
        {TARGET_TYPE::GINGERBREAD, 0, true, "Art/Items/gingerbread_generic", 0},
        {TARGET_TYPE::CHOCOLATE, 0, true, "Art/Items/chocolate_1", 0},
        {TARGET_TYPE::ROCK_CANDY, 0, true, "Art/Items/rock_candy_generic", 0},
    };
    // Four cases per level, one in each slot, so every slot position is exercised.
    for (size_t first = 0; first < std::size(cases); first += 4) {
        for (int k = 1; k <= 4; ++k) {
            // Row index for slot k: with first = 4, slot 2 takes row 5, MARSHMALLOW. The 14 rows
            // make four levels, and the last has only rows 12 and 13, so its slots 3 and 4 get
            // NONE in place of the previous level's targets.
            size_t i = first + k - 1;
            if (i < std::size(cases))
                loader->SetTarget(k, cases[i].type, 10 + k, cases[i].color);
            else
                loader->SetTarget(k, TARGET_TYPE::NONE, 0, 0);
        }
        // Targets go into the loader before this, because the HUD takes them over while it is
        // built and started.
        Build();
        for (int k = 1; k <= 4 && first + k - 1 < std::size(cases); ++k) {
            const Case& c = cases[first + k - 1];
            SCOPED_TRACE("slot " + std::to_string(k) + ", type " + std::to_string(static_cast<int>(c.type)));
            ASSERT_EQ(SlotShown(target, k), c.shown);
            if (!c.shown) continue;
            EXPECT_TRUE(Shown(target->Icon(k)));
            EXPECT_TRUE(Shown(target->Amount(k)));
            EXPECT_FALSE(Shown(target->Tick(k)));
            EXPECT_EQ(target->Amount(k)->text, std::to_string(10 + k));
            EXPECT_EQ(IconPicture(target, k), c.picture);
            Vec3 scale = target->Icon(k)->transform().localScale;
            float want = c.scale > 0 ? c.scale : 1.f;
            EXPECT_FLOAT_EQ(scale.x, want);
            EXPECT_FLOAT_EQ(scale.y, want);
        }
        // Build overwrites the fixture's pointers without removing the old HUD, so that one is
        // destroyed before the next level.
        Object::DestroyImmediate(canvas);
    }
}

// Colours 9 and 21 have no picture in their families. The slot and its amount still show, and the
// icon stays without a sprite.
TEST_F(HudTest, ColourOutsideTheFamilyKeepsTheIconPicture) {
    loader->SetTarget(1, TARGET_TYPE::COOKIE, 5, 9);
    loader->SetTarget(2, TARGET_TYPE::COLLECTIBLE, 5, 21);
    Build();
    for (int k = 1; k <= 2; ++k) {
        EXPECT_TRUE(SlotShown(target, k));
        EXPECT_EQ(target->Icon(k)->sprite, nullptr);
        EXPECT_EQ(target->Amount(k)->text, "5");
    }
}

// UpdateTargetAmount takes a slot number, not a type, so two slots with the same cookie keep
// separate counts.
TEST_F(HudTest, TwoSlotsOfOneTypeCountDownSeparatelyToTheirTicks) {
    loader->SetTarget(1, TARGET_TYPE::COOKIE, 5, 3);
    loader->SetTarget(2, TARGET_TYPE::COOKIE, 4, 3);
    Build();
    ASSERT_EQ(IconPicture(target, 1), "Art/Fish/orange");
    ASSERT_EQ(IconPicture(target, 2), "Art/Fish/orange");

    // Slot 1 goes 5, 4, 3, 2, 1, 0; on the fifth call the label reads 0 and is swapped for the
    // tick.
    for (int i = 1; i <= 5; ++i) {
        target->UpdateTargetAmount(1);
        EXPECT_EQ(target->Amount(1)->text, std::to_string(5 - i));
        EXPECT_EQ(Shown(target->Tick(1)), i == 5);
        EXPECT_EQ(Shown(target->Amount(1)), i < 5);
    }
    EXPECT_EQ(target->Amount(2)->text, "4");
    EXPECT_TRUE(Shown(target->Amount(2)));
    EXPECT_FALSE(Shown(target->Tick(2)));

    // Late arrivals keep the tick; the hidden label goes on counting below zero.
    target->UpdateTargetAmount(1);
    EXPECT_EQ(target->Amount(1)->text, "-1");
    EXPECT_TRUE(Shown(target->Tick(1)));
    EXPECT_FALSE(Shown(target->Amount(1)));

    for (int i = 0; i < 4; ++i) target->UpdateTargetAmount(2);
    EXPECT_TRUE(Shown(target->Tick(2)));
    EXPECT_FALSE(Shown(target->Amount(2)));
}

TEST_F(HudTest, UpdateTargetAmountIgnoresSlotNumbersOutsideOneToFour) {
    for (int k = 1; k <= 4; ++k) loader->SetTarget(k, TARGET_TYPE::MARSHMALLOW, 3, 0);
    Build();
    // All four amounts are compared afterwards, so a bad number wrapped or clamped to a real slot
    // would show up as a 2.
    for (int bad : {0, 5, -1, 100}) target->UpdateTargetAmount(bad);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(target->Amount(k)->text, "3");
}

TEST_F(HudTest, ALabelThatIsNoNumberIsLeftAloneWithALogLine) {
    loader->SetTarget(1, TARGET_TYPE::MARSHMALLOW, 3, 0);
    Build();
    // The label text is itself the counter: the update reads it back before subtracting. 3x begins
    // with a digit, so a parser that stops at the first bad character would take it as 3; the
    // whole text has to be rejected.
    target->Amount(1)->SetText("3x");
    target->UpdateTargetAmount(1);
    EXPECT_EQ(target->Amount(1)->text, "3x");
    EXPECT_FALSE(Shown(target->Tick(1)));
    bool logged = false;
    for (const std::string& line : Debug::Lines()) logged = logged || line.find("not a number") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(HudTest, HiddenSlotsLeaveTheShownOnesSideBySide) {
    loader->SetTarget(1, TARGET_TYPE::COOKIE, 5, 1);
    loader->SetTarget(2, TARGET_TYPE::NONE, 0, 0);
    loader->SetTarget(3, TARGET_TYPE::WAFFLE, 8, 0);
    Build();
    Frame();  // layout
    // If the hidden slot 2 still took its place, the two icons would be 1.28 apart, twice the
    // distance expected here.
    Vec3 a = target->Icon(1)->transform().position(), b = target->Icon(3)->transform().position();
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    // Neighbours: one slot width apart (60 canvas units plus 4 of spacing at 0.01 world each).
    EXPECT_NEAR(b.x - a.x, 0.64f, 0.005f);
}

}  // namespace
}  // namespace pondara::test

namespace pondara::test {
namespace {

TEST_F(HudTest, StateDumpShowsWhatTheHudShows) {
    loader->SetTarget(1, TARGET_TYPE::COOKIE, 1, 2);
    loader->SetTarget(3, TARGET_TYPE::CAGE, 6, 0);
    Build();
    target->UpdateTargetAmount(1);
    target->UpdateTargetAmount(3);
    top->UpdateScoreAmount(1200);
    top->UpdateProgressBar(1200);
    top->DecreaseMoves(false);
    // Longer than the score count and the bar's animation, so the dump reads end values.
    Seconds(0.6);

    nlohmann::json hud = StateDump::Build()["hud"];
    ASSERT_TRUE(hud.is_object()) << StateDump::Build().dump();
    EXPECT_EQ(hud["level"], "Level 7");
    EXPECT_EQ(hud["score"], "1200");
    EXPECT_EQ(hud["moves"], "19");
    EXPECT_EQ(hud["starsLit"], 1);
    EXPECT_EQ(hud["cake"], "Cakes/cake_3_2");
    // 1200 lies one fifth of the way from star 1 at 1000 to star 2 at 2000, so the fill is 0.33 +
    // 0.2 * 0.33 = 0.396. Reaching the first star also moves cake 3 to stage 2.
    EXPECT_NEAR(hud["fill"].get<float>(), 0.33f + 0.2f * 0.33f, 1e-4f);
    // Slots 2 and 4 are hidden and have no entry. Slot 1 went from 1 to 0 and is done; slot 3 went
    // from 6 to 5.
    nlohmann::json want = nlohmann::json::parse(
        R"([{"slot": 1, "amount": "0", "done": true}, {"slot": 3, "amount": "5", "done": false}])");
    EXPECT_EQ(hud["targets"], want);

    Object::DestroyImmediate(canvas);
    // Indexing a mutable JSON object with an absent key yields null, so this holds whether the
    // dump leaves hud out or sets it to null.
    EXPECT_TRUE(StateDump::Build()["hud"].is_null());
}

}  // namespace
}  // namespace pondara::test
