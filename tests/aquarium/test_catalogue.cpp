// The store's catalogue file: what is shipped, and what a broken file does.
#include <gtest/gtest.h>

#include "aquarium/catalogue.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace pondara {
namespace {

TEST(AquariumCatalogue, ShippedStoreHasSixOfEachWithRisingLocks) {
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
    AquariumCatalogue c = AquariumCatalogue::Load();
    ASSERT_EQ(c.fish.size(), 6u);
    ASSERT_EQ(c.seaweed.size(), 6u);
    ASSERT_EQ(c.shells.size(), 6u);
    // The first fish is the one that can be bought without beating a level; a lock on it is a
    // parse error in the test below.
    EXPECT_EQ(c.fish[0].lockLevel, 0);
    for (size_t i = 1; i < c.fish.size(); ++i) {
        // Locks must rise strictly, while neighbouring fish may share a price.
        EXPECT_GT(c.fish[i].lockLevel, c.fish[i - 1].lockLevel) << c.fish[i].name;
        EXPECT_GE(c.fish[i].price, c.fish[i - 1].price) << c.fish[i].name;
        // A wandering fish never heads for its last way point, so it needs at least two.
        EXPECT_GE(c.fish[i].wayPoints.size(), 2u);
    }
    // Pointers keep the braced list from copying both vectors.
    for (const auto* list : {&c.seaweed, &c.shells})
        for (const DecorationEntry& e : *list) {
            EXPECT_GT(e.price, 0) << e.name;
            EXPECT_TRUE(Resources::Exists(e.art + ".svg")) << e.art;
        }
    // A fish's art is a prefix for three pictures, whereas a decoration's art names a single one.
    for (const KoiEntry& f : c.fish)
        for (const char* part : {"_body.svg", "_tail.svg", "_icon.svg"})
            EXPECT_TRUE(Resources::Exists(f.art + part)) << f.art << part;
}

TEST(AquariumCatalogue, BrokenFilesGiveAnEmptyStoreAndSayWhy) {
    // This fish is valid and leaves out lockLevel, so a failure in the cases built by with can
    // only come from the seaweed entry.
    const std::string fish = R"({"name": "Koi1", "art": "a", "price": 1, "wayPoints": [[0, 0]]})";
    auto with = [&](const std::string& seaweed) {
        return R"({"fish": [)" + fish + R"(], "seaweed": [)" + seaweed + R"(], "shells": []})";
    };
    // Names act as keys in the saved positions, written as name:x!y!z and joined by |, so these
    // separators can't be part of a name. The Koi1 seaweed clashes with the Koi1 fish, which shows
    // that names must be unique across the lists and not just inside one.
    struct Case {
        std::string text;
        const char* fragment;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"fish": []})", "seaweed"},
        {with(R"({"name": "Rong:1", "art": "a", "price": 1})"), "holds : ! or |"},
        {with(R"({"name": "Rong|1", "art": "a", "price": 1})"), "holds : ! or |"},
        {with(R"({"name": "Koi1", "art": "a", "price": 1})"), "used twice"},
        {with(R"({"name": "Rong1", "art": "a", "price": -5})"), "price out of range"},
        {with(R"({"name": "Rong1", "art": "a", "price": 1.5})"), "integer price"},
        {with(R"({"art": "a", "price": 1})"), "needs a name"},
        {R"({"fish": [{"name": "Koi1", "art": "a", "price": 1, "lockLevel": 2, "wayPoints": [[0,0]]}], "seaweed": [], "shells": []})",
         "fish 1 has no lock"},
        {R"({"fish": [{"name": "Koi1", "art": "a", "price": 1}], "seaweed": [], "shells": []})", "way points"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message from the previous case can't satisfy this
        // one.
        std::string error;
        AquariumCatalogue got = AquariumCatalogue::Parse(c.text, &error);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " → " << error;
        // A single bad entry discards everything, including the valid fish that was parsed before
        // it.
        EXPECT_TRUE(got.fish.empty() && got.seaweed.empty() && got.shells.empty()) << c.text;
    }
    std::string error;
    // Price 0 is the lowest accepted value, next to the rejected -5 above.
    AquariumCatalogue ok = AquariumCatalogue::Parse(with(R"({"name": "Rong1", "art": "a", "price": 0})"), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ok.seaweed.size(), 1u);

    // Load reports through the log instead of an error string, so older lines are removed before
    // it runs.
    Debug::ClearLines();
    EXPECT_TRUE(AquariumCatalogue::Load("Aquarium/no_such_file").fish.empty());
    EXPECT_TRUE(Debug::HasLine("Can not load the aquarium catalogue"));
}

}  // namespace
}  // namespace pondara
