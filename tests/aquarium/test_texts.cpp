// The texts the aquarium keeps in the key-value store: owned items and dragged positions.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "aquarium/constant_data.h"
#include "platform/random.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

// Checks the texts that carry owned items and dragged positions from one start to the next. Owned
// items are tokens made of a prefix and a number, joined by bars. Positions are entries with a
// name, a colon and three numbers parted by exclamation marks, also joined by bars. Fixed texts
// cover reading, appending and replacing, while random floats go through FormatFloat and
// ParseFloat to show that nothing is lost. The last fixture repeats part of this under a locale
// with decimal commas, where the written text must not change.
TEST(AquariumTexts, NumberFromTokenKeepsEveryDigit) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"fish12", 12},
        {"oc3", 3},
        {"a1b2", 12},
        {"rong4", 4},
        {"fish007", 7},
        {"fish", -1},
        {"", -1},
        {"2147483647", INT32_MAX},
        {"fish2147483648", -1},
        {"x99999999999999", -1},
        {"0", 0},
        {"  5 ", 5},
        {"fish-3", 3},
    };
    // All digits are joined and everything else is dropped, so a1b2 gives 12 and the minus in
    // fish-3 is lost. −1 stands for no digits at all or a number above INT32_MAX.
    for (const Case& c : cases) EXPECT_EQ(ConstantData::GetNumberFromString(c.text), c.expected) << c.text;
}

TEST(AquariumTexts, KeysHoldTheirOwnNames) {
    // Saved data is found by these names, so a changed key would make a player's earlier purchases
    // or positions disappear.
    EXPECT_EQ(ConstantData::SAVEBUYFISH_HOCA, "SAVEBUYFISH_HOCA");
    EXPECT_EQ(ConstantData::SAVEBUYRONG_HOCA, "SAVEBUYRONG_HOCA");
    EXPECT_EQ(ConstantData::SAVEBUYOC_HOCA, "SAVEBUYOC_HOCA");
    EXPECT_EQ(ConstantData::SAVEPOSITION_HOCA, "SAVEPOSITION_HOCA");
}

TEST(AquariumTexts, OwnedListsReadInPurchaseOrder) {
    struct Case {
        const char* value;
        std::vector<int32_t> numbers;
    } cases[] = {
        {"", {}},
        {"oc2", {2}},  // one token, no separator
        {"fish1|fish3|fish2", {1, 3, 2}},
        {"fish1||garbage|fish4|", {1, -1, -1, 4, -1}},  // empty and digit-less tokens stay visible as −1
        {"rong12|oc3", {12, 3}},                        // the prefix is not tested
    };
    // There is one number per token, so bad tokens keep their place: fish1||garbage|fish4| has
    // five. An empty text is the exception and gives none.
    for (const Case& c : cases) EXPECT_EQ(OwnedItemNumbers(c.value), c.numbers) << c.value;
}

TEST(AquariumTexts, BuyingAppendsOneToken) {
    EXPECT_EQ(AppendOwnedItem("", "rong", 4), "rong4");
    EXPECT_EQ(AppendOwnedItem("rong1", "rong", 4), "rong1|rong4");
    std::string fish;
    // The first append meets an empty text and must not put a bar in front of the token.
    for (int n : {1, 3, 2}) fish = AppendOwnedItem(fish, "fish", n);
    EXPECT_EQ(fish, "fish1|fish3|fish2");
    EXPECT_EQ(OwnedItemNumbers(fish), (std::vector<int32_t>{1, 3, 2}));
    EXPECT_TRUE(OwnsItem(fish, 3));
    EXPECT_FALSE(OwnsItem(fish, 4));
    EXPECT_FALSE(OwnsItem("", 1));
}

TEST(AquariumTexts, EntryLookupByNameBeforeTheFirstColon) {
    std::vector<std::string> entries = {"Rong1:0!0!0", "Rong10:1!1!0", "Oc1:2!2!0", "Rong1:9!9!9", "nocolon"};
    // The result is an index, or −1 when no entry has the name. The whole name is compared, so
    // Rong1 does not match Rong10 and Rong matches nothing.
    EXPECT_EQ(CheckContainerFromList("Rong1", entries), 0);   // first of two with one name
    EXPECT_EQ(CheckContainerFromList("Rong10", entries), 1);  // not a prefix match
    EXPECT_EQ(CheckContainerFromList("Oc1", entries), 2);
    // An entry without a colon counts as all name. The lookup finds it, and reading its position
    // is what fails later.
    EXPECT_EQ(CheckContainerFromList("nocolon", entries), 4);
    EXPECT_EQ(CheckContainerFromList("Oc2", entries), -1);
    EXPECT_EQ(CheckContainerFromList("Rong", entries), -1);
}

TEST(AquariumTexts, DropsAppendThenReplaceInPlace) {
    std::string value;
    value = StorePositionEntry(value, "Rong3", MakePositionEntry("Rong3", {1.25f, -2.5f, 0}));
    EXPECT_EQ(value, "Rong3:1.25!-2.5!0");
    value = StorePositionEntry(value, "Oc1", MakePositionEntry("Oc1", {0.1f, 3, 0}));
    EXPECT_EQ(value, "Rong3:1.25!-2.5!0|Oc1:0.1!3!0");
    value = StorePositionEntry(value, "Rong5", MakePositionEntry("Rong5", {-4, 0.5f, 0}));
    // The first item dropped again keeps its place in the list.
    value = StorePositionEntry(value, "Rong3", MakePositionEntry("Rong3", {2, 2, 0}));
    EXPECT_EQ(value, "Rong3:2!2!0|Oc1:0.1!3!0|Rong5:-4!0.5!0");
    // Replacing the last entry must not leave a bar at the end or disturb the entries before it.
    value = StorePositionEntry(value, "Rong5", MakePositionEntry("Rong5", {7, 7, 0}));
    EXPECT_EQ(value, "Rong3:2!2!0|Oc1:0.1!3!0|Rong5:7!7!0");
    // A lone entry of the same item is replaced, not doubled.
    EXPECT_EQ(StorePositionEntry("Oc2:1!1!0", "Oc2", "Oc2:3!3!0"), "Oc2:3!3!0");
    // With a duplicate name (hand-edited), the first one is used and replaced.
    EXPECT_EQ(StorePositionEntry("Oc2:1!1!0|Oc2:5!5!0", "Oc2", "Oc2:3!3!0"), "Oc2:3!3!0|Oc2:5!5!0");
    // Reading has to pick the same duplicate that a drop replaces, or an item would return to an
    // older place at the next start.
    EXPECT_EQ(*FindSavedPosition("Oc2:1!1!0|Oc2:5!5!0", "Oc2"), (Vec3{1, 1, 0}));
}

TEST(AquariumTexts, SavedPositionsRestoreOnlyTheirOwnItem) {
    struct Case {
        const char* value;
        const char* name;
        bool found;
        Vec3 position;
        // Set only when the item's own entry cannot be read. An item without an entry is normal:
        // it is not found, and no problem is reported.
        bool problem;
    } cases[] = {
        {"", "Rong3", false, {}, false},
        {"Rong3:1.25!-2.5!0", "Rong3", true, {1.25f, -2.5f, 0}, false},
        {"Rong1:1!1!0", "Rong3", false, {}, false},  // a lone entry of another item
        {"Rong1:1!1!0|Rong3:-1!2!0.5", "Rong3", true, {-1, 2, 0.5f}, false},
        {"Rong1:1!1!0|Oc3:4!4!0", "Rong3", false, {}, false},
        {"Rong3:1,25!-2,5!0", "Rong3", true, {1.25f, -2.5f, 0}, false},  // written under a comma language
        {"Rong3:1e-07!2.5E+2!-0", "Rong3", true, {1e-7f, 250, -0.f}, false},
        {"Rong3:abc!1!0", "Rong3", false, {}, true},
        {"Rong3:1!2", "Rong3", false, {}, true},
        {"Rong3:1!2!3!4", "Rong3", false, {}, true},
        {"Rong3", "Rong3", false, {}, true},
        {"Rong3:1!2!3:4", "Rong3", false, {}, true},
        {"Rong3:1!!0", "Rong3", false, {}, true},
        {"Rong3:nan!1!0", "Rong3", false, {}, true},
        {"Rong3:1e99!1!0", "Rong3", false, {}, true},  // beyond a float
        {"Oc1:0!0!0||Rong3:3!3!0", "Rong3", true, {3, 3, 0}, false},
    };
    for (const Case& c : cases) {
        std::string problem;
        auto got = FindSavedPosition(c.value, c.name, &problem);
        EXPECT_EQ(got.has_value(), c.found) << c.value;
        if (got && c.found) {
            EXPECT_EQ(*got, c.position) << c.value;
        }
        // A text is expected exactly for the malformed rows, such as two or four coordinates, an
        // empty one, a second colon or a number too big for a float.
        EXPECT_EQ(!problem.empty(), c.problem) << c.value << ": " << problem;
    }
}

TEST(AquariumTexts, FloatsUseShortestDotForm) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.f, "0"},
        {-0.f, "-0"},
        {1.25f, "1.25"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {100.f, "100"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {1.f / 3, "0.33333334"},
        {-4.8f, "-4.8"},
        {1234567.f, "1234567"},
        {16777216.f, "16777216"},
        {2.25e-5f, "2.25e-05"},
    };
    for (const Case& c : cases) {
        // The text is the shortest one that still reads back as the same float: 0.1 needs one
        // digit, a third needs eight. The exponent has at least two digits.
        EXPECT_EQ(FormatFloat(c.value), c.text);
        EXPECT_EQ(*ParseFloat(c.text), c.value) << c.text;
    }
}

// Every float must come back bit for bit, or items creep a little at every start.
TEST(AquariumTexts, FloatsReadBackExactly) {
    RandomStream random(42);
    for (int i = 0; i < 60000; ++i) {
        // Random bits rather than random values reach every exponent and both signs, including the
        // tiniest numbers, which a plain range would hardly ever hit.
        uint32_t bits = random.NextU32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Infinity and NaN have no stored form, and ParseFloat rejects their names.
        if (!std::isfinite(value)) continue;
        std::string text = FormatFloat(value);
        auto back = ParseFloat(text);
        ASSERT_TRUE(back) << text;
        uint32_t backBits;
        std::memcpy(&backBits, &*back, sizeof backBits);
        // The bits are compared because 0 and −0 are equal as floats, which would hide a lost
        // sign.
        ASSERT_EQ(backBits, bits) << text;
        ASSERT_EQ(text.find(','), std::string::npos) << text;
    }
    for (float v : {random.Range(-6.f, 6.f), random.Range(-6.f, 6.f)}) ASSERT_EQ(*ParseFloat(FormatFloat(v)), v);
}

TEST(AquariumTexts, NumbersThatAreNotFloatsAreRejected) {
    // The whole text has to be one number. A valid start such as the 1 in 1f or 1e is not enough,
    // and only ASCII digits count.
    for (const char* text :
         {"", "-", ".", "e5", "1e", "1e+", "0x10", "inf", "nan", "1.2.3", "1,2,3", "1 2", "--1", "1f", "١"})
        EXPECT_FALSE(ParseFloat(text)) << text;
    // Spaces around the number, a leading plus and a missing digit group on one side of the point
    // are accepted.
    EXPECT_EQ(*ParseFloat(" 2.5 "), 2.5f);
    EXPECT_EQ(*ParseFloat("+3"), 3.f);
    EXPECT_EQ(*ParseFloat(".5"), 0.5f);
    EXPECT_EQ(*ParseFloat("5."), 5.f);
}

// A player who saved under a comma-decimal language and one who saved under a dot-decimal one get
// the same text, and each reads the other's.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // A null name only asks for the current locale. The answer is copied because a later
        // setlocale call may overwrite it.
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = previous ? previous : "C";
        if (Switch()) return;
        // Build the locale for this test when the machine has none installed.
        std::string command = "localedef -i de_DE -f UTF-8 '" + dir_.path() + "/de_DE.UTF-8' >/dev/null 2>&1";
        // Any failure of the tool, also when it is not installed, gives a nonzero status and leads
        // to the skip below.
        if (std::system(command.c_str()) == 0) {
            const char* old = std::getenv("LOCPATH");
            // Copied before setenv, since the pointer from getenv may go stale once the variable
            // changes.
            if (old) oldLocPath_ = old;
            hadLocPath_ = old != nullptr;
            setenv("LOCPATH", dir_.path().c_str(), 1);
            if (Switch()) return;
        }
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        GTEST_SKIP() << "no comma-decimal locale on this machine";
    }
    void TearDown() override {
        // The locale belongs to the whole process, so later tests would otherwise print decimal
        // commas.
        std::setlocale(LC_NUMERIC, saved_.c_str());
        if (hadLocPath_)
            setenv("LOCPATH", oldLocPath_.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    bool Switch() {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            // setlocale returns null and changes nothing when it does not know the name, so the
            // loop goes on to the next.
            if (std::setlocale(LC_NUMERIC, name)) {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%g", 1.25);
                // An accepted name does not prove a decimal comma, so a real number is printed to
                // find out.
                if (std::string(buffer) == "1,25") return true;
            }
        }
        // A locale that was accepted but failed the comma check is still active here.
        std::setlocale(LC_NUMERIC, saved_.c_str());
        return false;
    }
    // Kept as a member so that the locale built inside it lives as long as the test.
    test::TempDir dir_;
    std::string saved_;
    std::string oldLocPath_;
    bool hadLocPath_ = false;
};

TEST_F(CommaLocale, WritesAndReadsTheSameTextAsUnderADot) {
    std::string entry = MakePositionEntry("Rong3", {1.25f, -2.5f, 0.1f});
    EXPECT_EQ(entry, "Rong3:1.25!-2.5!0.1");
    EXPECT_EQ(*FindSavedPosition(entry, "Rong3"), (Vec3{1.25f, -2.5f, 0.1f}));
    // The point is written, but a comma is read as well, which works because exclamation marks,
    // not commas, part the coordinates.
    EXPECT_EQ(*FindSavedPosition("Rong3:1,25!-2,5!0", "Rong3"), (Vec3{1.25f, -2.5f, 0}));
    RandomStream random(7);
    for (int i = 0; i < 20000; ++i) {
        float v = random.Range(-100.f, 100.f);
        ASSERT_EQ(*ParseFloat(FormatFloat(v)), v) << FormatFloat(v);
    }
}

}  // namespace
}  // namespace pondara
