/*
 * Tests how level documents become the loader's fields, how tile names map to kinds, and how
 * pieces are drawn by weight. Most tests take a small fixture, change its JSON, load the text and
 * compare fields, error text and log lines. Others go through files in a temporary data folder,
 * where edits and missing files have to be noticed. A loader keeps the tile names it has learnt,
 * so whether a test uses a fresh loader or an earlier one is part of what it checks. The data
 * root, the log and the random stream are shared between tests, so they are cleared or put back
 * around use.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "level/level_loader.h"
#include "platform/engine.h"
#include "platform/engine_context.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

using nlohmann::json;

// Binary mode keeps the bytes as they are on disk. A fixture that is missing gives empty text,
// which the loader then refuses as malformed JSON.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PONDARA_TEST_FIXTURES) + "/levels/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads a fixture into a fresh loader (names start empty, as in a new process).
struct Loaded {
    LevelLoader loader;
    bool ok = false;
};
// The result is stored rather than asserted, because some callers expect the load to fail. The
// label takes the place of the file name in the loader's messages.
std::unique_ptr<Loaded> Load(const std::string& text, const std::string& label = "fixture") {
    auto l = std::make_unique<Loaded>();
    l->ok = l->loader.LoadLevelFromText(text, label);
    return l;
}

// Holds the expected content of the small level once for all fixtures that spell it differently,
// so a change to one of them has to be made in the others and here. Layers are 4 x 3, listed row
// by row: index 7 is row 1, column 3.
void ExpectSmallLevel(const LevelLoader& l) {
    using I = ITEM_TYPE;
    using T = TILE_TYPE;
    EXPECT_EQ(l.column, 4);
    EXPECT_EQ(l.row, 3);
    EXPECT_EQ(l.moves, 20);
    // Cells 4 and 5 have no light or dark tile, and the item layer below is NONE in the same two
    // cells.
    EXPECT_EQ(l.tileLayerData, (std::vector<T>{T::LIGHT_TILE, T::DARD_TILE, T::LIGHT_TILE, T::DARD_TILE, T::NONE,
                                               T::PASS_THROUGH, T::LIGHT_TILE, T::LIGHT_TILE, T::LIGHT_TILE,
                                               T::LIGHT_TILE, T::LIGHT_TILE, T::LIGHT_TILE}));
    using WF = WAFFLE_TYPE;
    EXPECT_EQ(l.waffleLayerData, (std::vector<WF>{WF::NONE, WF::NONE, WF::WAFFLE_2, WF::NONE, WF::NONE, WF::NONE,
                                                  WF::NONE, WF::NONE, WF::WAFFLE_1, WF::NONE, WF::NONE, WF::WAFFLE_3}));
    EXPECT_EQ(l.itemLayerData,
              (std::vector<I>{I::COOKIE_RAMDOM, I::COOKIE_RAMDOM, I::COOKIE_RAMDOM, I::COOKIE_2_BOMB_BREAKER, I::NONE,
                              I::NONE, I::MARSHMALLOW, I::COLLECTIBLE_3, I::COOKIE_5_X_BREAKER, I::GINGERBREAD_RANDOM,
                              I::CHOCOLATE_2_LAYER, I::COOKIE_RAMDOM}));
    std::vector<CAGE_TYPE> cages(12, CAGE_TYPE::NONE);
    // Cell 9 is row 2, column 1, where the item layer has a random gingerbread: a cage lies over a
    // piece and does not replace it.
    cages[9] = CAGE_TYPE::CAGE_1;
    EXPECT_EQ(l.cageLayerData, cages);
    EXPECT_EQ(l.usingCookies, (std::vector<I>{I::COOKIE_1, I::COOKIE_2, I::COOKIE_3, I::COOKIE_4}));
    EXPECT_EQ(l.usingColors, (std::vector<int32_t>{1, 2, 3, 4}));
    // Weights run parallel to usingCookies, so colours that are not in play have no entry in
    // either list.
    EXPECT_EQ(l.cookieWeight, (std::vector<int32_t>{10, 10, 10, 10}));
    EXPECT_EQ(l.usingGingerbreads, (std::vector<I>{I::GINGERBREAD_2, I::GINGERBREAD_4}));
    // The weights belong to the two kinds above in order, 3 for GINGERBREAD_2 and 1 for
    // GINGERBREAD_4; the drawing test further down relies on this ratio.
    EXPECT_EQ(l.gingerbreadWeight, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(l.maxGingerbread, 2);
    EXPECT_EQ(l.gingerbreadMarkers, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(l.target1Type, TARGET_TYPE::COOKIE);
    EXPECT_EQ(l.target1Amount, 30);
    EXPECT_EQ(l.target1Color, 4);
    EXPECT_EQ(l.target2Type, TARGET_TYPE::SCORE);
    EXPECT_EQ(l.target2Amount, 5000);
    // Colour 0 stands for no colour.
    EXPECT_EQ(l.target2Color, 0);
    EXPECT_EQ(l.target3Type, TARGET_TYPE::NONE);
    EXPECT_EQ(l.target3Amount, 0);
    EXPECT_EQ(l.target4Type, TARGET_TYPE::NONE);  // 14 is out of range
    // The amount is read independently of the type, so it stays 3 although the type became NONE.
    // The level checker reports just this pair.
    EXPECT_EQ(l.target4Amount, 3);
    EXPECT_EQ(l.score1Star, 1000);
    EXPECT_EQ(l.score2Star, 2000);
    EXPECT_EQ(l.score3Star, 3000);
    EXPECT_EQ(l.cake, 2);
    EXPECT_EQ(l.targetText, "Feed 30 purple fish");
    // Columns and single nodes are separate ways to mark where collectibles leave; this level uses
    // columns, so the node list stays empty.
    EXPECT_EQ(l.collectibleCollectColumnMarkers, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(l.collectibleCollectNodeMarkers.empty());
    EXPECT_EQ(l.collectibleGenerateMarkers, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(l.collectibleMaxOnBoard, 0);
    EXPECT_EQ(l.marshmallowMoreThanTarget, 4);
}

TEST(LevelLoader, ReadsEveryLayerAndPropertyInBothTiledForms) {
    for (const char* name : {"small.json", "small_tiled_array.json", "numbers_as_strings.json"}) {
        SCOPED_TRACE(name);
        auto l = Load(Fixture(name));
        ASSERT_TRUE(l->ok) << l->loader.loadError();
        ExpectSmallLevel(l->loader);
        // Names are keyed by the tile id as text, which is one less than the number in the layer
        // data: id 2 is the 3 in a layer, id 23 is the 24.
        EXPECT_EQ(l->loader.names.at("2"), "light_tile");
        EXPECT_EQ(l->loader.names.at("23"), "green_bomb_breaker");
    }
}

TEST(LevelLoader, LoadsShippedLevelsThroughResources) {
    // LoadLevel reads "Levels/<level>" from the data folder.
    test::TempDir data;
    std::filesystem::create_directories(data.file("Levels"));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the loader opens it.
    std::ofstream(data.file("Levels/7.json")) << Fixture("small.json");
    // The root applies to the whole process, so it is set back at the end. The checks in between
    // are all EXPECT, so a failed one still reaches that line.
    Resources::SetRoot(data.path());
    LevelLoader loader;
    loader.level = 7;
    EXPECT_TRUE(loader.LoadLevel(false));
    EXPECT_EQ(loader.column, 4);
    // debug loads level 1 whatever level held; there is none here, so nothing changes.
    Debug::ClearLines();
    // The level number becomes 1 before the file is looked for, so it stays 1 even though the load
    // fails.
    EXPECT_FALSE(loader.LoadLevel(true));
    EXPECT_EQ(loader.level, 1);
    EXPECT_TRUE(Debug::HasLine("Can not load level data"));
    // A failed load does not clear the loader: size and layers are still those of level 7, while
    // level already says 1.
    EXPECT_EQ(loader.column, 4);
    EXPECT_EQ(loader.tileLayerData.size(), 12u);
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
}

TEST(LevelLoader, ShippedLevelsAreCountedUpToTheFirstGap) {
    test::TempDir data;
    std::filesystem::create_directories(data.file("Levels"));
    Resources::SetRoot(data.path());
    // An empty folder counts as 0 levels and is not an error.
    EXPECT_EQ(LevelLoader::ShippedLevelCount(), 0);
    // "{}" is no valid level, yet it is counted: the count goes by which files are there and not
    // by what they hold.
    for (int n : {1, 2, 3, 5}) std::ofstream(data.file("Levels/" + std::to_string(n) + ".json")) << "{}";
    EXPECT_EQ(LevelLoader::ShippedLevelCount(), 3) << "level 4 is missing: the game can not go past 3";
    // The count follows the folder as it changes, asked again and again.
    auto file = [&](int n) { return data.file("Levels/" + std::to_string(n) + ".json"); };
    // The changes build on each other and have to run in this order. From 1, 2, 3, 5 the folder
    // goes to 1 to 5, then 1 to 4, then 1, 3, 4, where the count stops at 1. Each lambda acts when
    // it is called in the loop, not when the table is built.
    struct Change {
        const char* what;
        std::function<void()> make;
        int count;
    } changes[] = {
        {"the gap filled", [&] { std::ofstream(file(4)) << "{}"; }, 5},
        {"the last one gone", [&] { std::filesystem::remove(file(5)); }, 4},
        {"one in the middle gone",
         [&] {
             std::filesystem::remove(file(2));
             // Later than the count before, as it would be for a person editing the folder.
             auto folder = data.file("Levels");
             // On a file system with coarse time stamps, two quick changes can leave the folder
             // with the same time. Moving it on by a second makes the change visible by time as
             // well.
             std::filesystem::last_write_time(folder,
                                              std::filesystem::last_write_time(folder) + std::chrono::seconds(1));
         },
         1},
        {"nothing", [] {}, 1},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.make();
        // The second ask comes with nothing changed in between and has to give the same answer as
        // the first.
        for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(LevelLoader::ShippedLevelCount(), c.count);
    }
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
    // A lower bound, so that adding levels does not break the test.
    EXPECT_GE(LevelLoader::ShippedLevelCount(), 20);
}

TEST(LevelLoader, NamesAreKeptAcrossLoadsAndTheFirstNameWins) {
    LevelLoader loader;
    ASSERT_TRUE(loader.LoadLevelFromText(Fixture("small.json"), "first"));
    // Drops the lines of the first load, so the message looked for below can only come from the
    // second one.
    Debug::ClearLines();
    // The second map calls tile 2 "dark_tile": the id keeps "light_tile", and the log says so.
    ASSERT_TRUE(loader.LoadLevelFromText(Fixture("renumbered_tileset.json"), "second"));
    EXPECT_EQ(loader.names.at("2"), "light_tile");
    // The number in the cell is turned into a kind through the kept name, so the cell reads as a
    // light tile although its own document calls it dark.
    EXPECT_EQ(loader.tileLayerData[0], TILE_TYPE::LIGHT_TILE);
    EXPECT_TRUE(Debug::HasLine("second: tile 2 is \"dark_tile\" here but \"light_tile\""));

    // A map whose tileset lists no tiles at all still reads through the names kept from before.
    json doc = json::parse(Fixture("small.json"));
    // The list is emptied, not removed: a tileset without "tiles" would be refused for not being a
    // collection of images.
    doc["tilesets"][0]["tiles"] = json::object();
    EXPECT_TRUE(loader.LoadLevelFromText(doc.dump(), "no tiles"));
    // Cell 3 holds tile number 24, whose name is found under id 23 from the first load.
    EXPECT_EQ(loader.itemLayerData[3], ITEM_TYPE::COOKIE_2_BOMB_BREAKER);
    // The same map in a fresh process fails: tile numbers not in the tileset.
    auto fresh = Load(doc.dump());
    EXPECT_FALSE(fresh->ok);
}

// The reference is a direct parse of the text with no names known before. Every other way to load
// the same level is then compared with it.
TEST(LevelLoader, EveryLoadOfADocumentGivesWhatAFreshReadGives) {
    // Loads after the first take a document already read: they must not differ in any field, in
    // the names learnt or in what the log says, whatever loaded before and in whichever game.
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
    int count = LevelLoader::ShippedLevelCount();
    // Guards the loop below, which would check little or nothing if the data folder were not
    // found.
    ASSERT_GE(count, 20);
    LevelLoader previous;  // carries the names of every level before
    for (int level = 1; level <= count; ++level) {
        SCOPED_TRACE(level);
        auto text = Resources::LoadText("Levels/" + std::to_string(level));
        ASSERT_TRUE(text);
        // These start empty for each level, so the expected result owes nothing to the levels
        // before it.
        LevelDefinition expected;
        TileNames expectedNames;
        std::string error;
        ASSERT_TRUE(ParseLevelDocument(*text, expectedNames, expected, error)) << error;
        // The second round is certain to load a level that was loaded just before, whatever state
        // the first one met.
        for (int round = 0; round < 2; ++round) {
            LevelLoader fresh;
            fresh.level = level;
            ASSERT_TRUE(fresh.LoadLevel(false)) << fresh.loadError();
            // The cast limits the comparison to the level's own data; the names learnt belong to
            // the loader and are compared on the next line.
            EXPECT_TRUE(static_cast<const LevelDefinition&>(fresh) == expected);
            EXPECT_EQ(fresh.names, expectedNames);
        }
        {
            // Another engine context stands in for a second game in the same process. It ends with
            // this block, so the next load is back in the first one.
            EngineContext::Scope other;
            auto l = Load(*text);
            ASSERT_TRUE(l->ok);
            EXPECT_TRUE(static_cast<const LevelDefinition&>(l->loader) == expected);
        }
        // Here the data alone is compared: this loader also knows names from earlier levels, so
        // its list may be longer than the expected one.
        previous.level = level;
        ASSERT_TRUE(previous.LoadLevel(false));
        EXPECT_TRUE(static_cast<const LevelDefinition&>(previous) == expected);
    }

    // A document whose ids clash with names from before reads through the earlier names, and
    // says so, on every load.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LevelLoader loader;
        ASSERT_TRUE(loader.LoadLevelFromText(Fixture("small.json"), "first"));
        // Cleared in each round, so the message of the first round can not satisfy the check in
        // the second.
        Debug::ClearLines();
        ASSERT_TRUE(loader.LoadLevelFromText(Fixture("renumbered_tileset.json"), "second"));
        EXPECT_EQ(loader.tileLayerData[0], TILE_TYPE::LIGHT_TILE);
        EXPECT_TRUE(Debug::HasLine("second: tile 2 is \"dark_tile\" here but \"light_tile\""));
        // Alone, the same document reads its own names.
        auto alone = Load(Fixture("renumbered_tileset.json"));
        ASSERT_TRUE(alone->ok);
        EXPECT_EQ(alone->loader.names.at("2"), "dark_tile");
        EXPECT_EQ(alone->loader.tileLayerData[0], TILE_TYPE::DARD_TILE);
    }
}

TEST(LevelLoader, AnEditedLevelFileIsReadAgain) {
    test::TempDir data;
    std::filesystem::create_directories(data.file("Levels"));
    Resources::SetRoot(data.path());
    // Replaces the whole file with the small level, changed in two properties. The numbers are
    // written as text, the form the properties have in these documents.
    auto write = [&](int moves, const char* text) {
        json doc = json::parse(Fixture("small.json"));
        doc["properties"]["moves"] = std::to_string(moves);
        doc["properties"]["target_text"] = text;
        std::ofstream(data.file("Levels/7.json"), std::ios::trunc) << doc.dump();
    };
    // Each step overwrites the file of the step before. Going from 20 to 21 moves keeps the length
    // of the file, so a change can not be told by size. The step with -3 has to fail, and the one
    // after it has to load again, so a failure must not stick to the file.
    struct Step {
        int moves;
        const char* text;
        bool ok;
    } steps[] = {
        {20, "Feed 30 purple fish", true},  {21, "Feed 30 purple fish", true},  // same size, other content
        {20, "Feed 30 purple fish", true},                                      // back to a document read before
        {-3, "Feed 30 purple fish", false}, {25, "Feed some fish", true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.moves);
        write(step.moves, step.text);
        // A new loader for each step, so a value left from the step before can not pass for one
        // that was read.
        LevelLoader loader;
        loader.level = 7;
        EXPECT_EQ(loader.LoadLevel(false), step.ok) << loader.loadError();
        // After the refused document there are no new values to compare.
        if (!step.ok) continue;
        EXPECT_EQ(loader.moves, step.moves);
        EXPECT_EQ(loader.targetText, step.text);
    }
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
}

// The conversions take layer numbers, not tile ids, and go through the names the fixture has
// taught the loader.
TEST(LevelLoader, DataConversionsAndTargetTypes) {
    auto l = Load(Fixture("small.json"));
    ASSERT_TRUE(l->ok);
    const LevelLoader& ll = l->loader;
    EXPECT_EQ(ll.DataToTileType(0), TILE_TYPE::NONE);
    EXPECT_EQ(ll.DataToTileType(3), TILE_TYPE::LIGHT_TILE);
    EXPECT_EQ(ll.DataToTileType(4), TILE_TYPE::DARD_TILE);
    EXPECT_EQ(ll.DataToWaffleType(6), WAFFLE_TYPE::WAFFLE_2);
    // Number 3 has a name, but each conversion accepts just the kinds of its own layer; a name
    // from another layer gives NONE.
    EXPECT_EQ(ll.DataToWaffleType(3), WAFFLE_TYPE::NONE);  // a floor name on the waffle layer
    EXPECT_EQ(ll.DataToCageType(8), CAGE_TYPE::CAGE_1);
    EXPECT_EQ(ll.DataToItemType(24), ITEM_TYPE::COOKIE_2_BOMB_BREAKER);
    // A number without a name gives NONE here, whereas a whole document with such a number in a
    // layer is refused.
    EXPECT_EQ(ll.DataToItemType(9999), ITEM_TYPE::NONE);
    // The table checks both ends: 13 is the last number with a type, and 14 and -1 fall to NONE
    // instead of being cast to a value the enum does not have.
    struct {
        int32_t data;
        TARGET_TYPE type;
    } cases[] = {{0, TARGET_TYPE::NONE},        {1, TARGET_TYPE::SCORE}, {7, TARGET_TYPE::BOMB_BREAKER},
                 {13, TARGET_TYPE::ROCK_CANDY}, {14, TARGET_TYPE::NONE}, {-1, TARGET_TYPE::NONE}};
    for (auto c : cases) EXPECT_EQ(LevelLoader::DataToTargetType(c.data), c.type) << c.data;
}

TEST(LevelNames, EveryKindHasOneNameAndBaseNamesAreCut) {
    // 73 names for the 73 kinds other than NONE, each converting back to its kind.
    std::map<std::string, ITEM_TYPE> seen;
    // Starts at 1 to leave out NONE, and ends before kItemTypeCount, which is one past the last
    // kind.
    for (int v = 1; v < kItemTypeCount; ++v) {
        auto type = static_cast<ITEM_TYPE>(v);
        std::string name = ItemNameOf(type);
        ASSERT_FALSE(name.empty()) << ToString(type);
        // emplace reports false when the name is there already, so two kinds sharing a name fail
        // here.
        EXPECT_TRUE(seen.emplace(name, type).second) << name;
        EXPECT_EQ(ItemTypeFromName(name), type) << name;
    }
    EXPECT_EQ(ItemTypeFromName("green_bomb_breaker"), ITEM_TYPE::COOKIE_2_BOMB_BREAKER);
    EXPECT_EQ(ItemTypeFromName("red_x_breaker"), ITEM_TYPE::COOKIE_5_X_BREAKER);
    EXPECT_EQ(ItemTypeFromName("yellow_rock_candy"), ITEM_TYPE::ROCK_CANDY_6);
    EXPECT_EQ(ItemTypeFromName("Blue"), ITEM_TYPE::NONE);  // case-sensitive
    EXPECT_EQ(ItemTypeFromName("light_tile"), ITEM_TYPE::NONE);
    EXPECT_EQ(TileTypeFromName("dark_tile"), TILE_TYPE::DARD_TILE);

    // The folder is cut off first, up to the last slash, and then everything from the first dot
    // on: "a/b.c.png" gives "b". The order matters for "dir.x/file", where the dot belongs to the
    // folder.
    struct {
        const char* path;
        const char* base;
    } cases[] = {{"../tiles/blue_bomb_breaker.png", "blue_bomb_breaker"},
                 {"tiles/light_tile.png", "light_tile"},
                 {"light_tile.png", "light_tile"},
                 {"a/b.c.png", "b"},
                 {"noext", "noext"},
                 {"dir.x/file", "file"},
                 {"", ""}};
    for (auto c : cases) EXPECT_EQ(ImageBaseName(c.path), c.base) << c.path;
}

TEST(LevelLoader, WeightedDrawsFollowTheWeightsAndNeverDrawAColourOutOfPlay) {
    struct Case {
        const char* cookies;
        const char* weights;
        // Shares are relative. The kinds listed are also the complete set that may be drawn, as
        // the size check below demands.
        std::map<ITEM_TYPE, int> expectedShare;
    };
    // In the second case the 9 belongs to a colour that is switched off and falls away, leaving 5
    // to 1, or 50000 and 10000 of 60000 draws. In the third the middle colour is switched on with
    // weight 0, which keeps it out just the same and leaves 40000 and 20000.
    const Case cases[] = {
        {"1,1,1,1,0,0",
         "10,10,10,10,0,0",
         {{ITEM_TYPE::COOKIE_1, 1}, {ITEM_TYPE::COOKIE_2, 1}, {ITEM_TYPE::COOKIE_3, 1}, {ITEM_TYPE::COOKIE_4, 1}}},
        {"1,0,1", "5,9,1", {{ITEM_TYPE::COOKIE_1, 5}, {ITEM_TYPE::COOKIE_3, 1}}},
        {"1,1,1", "2,0,1", {{ITEM_TYPE::COOKIE_1, 2}, {ITEM_TYPE::COOKIE_3, 1}}},
    };
    // A fixed seed makes the draws the same on every run, so the tolerances below either hold or
    // fail for good.
    RandomStream stream(1234);
    // The stream is a local object, so the one in use before has to be put back before the test
    // ends.
    RandomStream* previous = Random::SetStream(&stream);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cookies);
        json doc = json::parse(Fixture("small.json"));
        doc["properties"]["cookies"] = c.cookies;
        doc["properties"]["cookies_weight"] = c.weights;
        auto l = Load(doc.dump());
        ASSERT_TRUE(l->ok) << l->loader.loadError();
        int shares = 0;
        for (auto& [k, s] : c.expectedShare) shares += s;
        const int draws = 60000;
        std::map<ITEM_TYPE, int> counts;
        std::map<int32_t, int> colours;
        for (int n = 0; n < draws; ++n) counts[l->loader.RandomCookie()]++;
        for (int n = 0; n < 600; ++n) colours[l->loader.RandomColor()]++;
        // Has to come before the loop: counts[kind] adds an entry for a kind that was never drawn,
        // and the size would then match by itself.
        EXPECT_EQ(counts.size(), c.expectedShare.size());
        for (auto& [kind, share] : c.expectedShare) {
            double expected = static_cast<double>(draws) * share / shares;
            // Within 5 percent, so an expected 10000 may lie between 9500 and 10500. Chance alone
            // moves that count by about 91, so the margin is wide enough for any fair stream and
            // still catches a wrong weight.
            EXPECT_NEAR(counts[kind], expected, expected * 0.05) << ToString(kind);
            EXPECT_GT(colours[ColorOfItemType(kind)], 0);
        }
        // Colour 0 means no colour and must not come up while something is in play. count does not
        // add the key, unlike the square brackets.
        EXPECT_EQ(colours.count(0), 0u);
    }
    // Gingerbreads: green three times as often as purple.
    auto l = Load(Fixture("small.json"));
    std::map<ITEM_TYPE, int> g;
    for (int n = 0; n < 40000; ++n) g[l->loader.RandomGingerbread()]++;
    EXPECT_EQ(g.size(), 2u);
    // The expected split of 40000 draws is 30000 to 10000.
    EXPECT_NEAR(static_cast<double>(g[ITEM_TYPE::GINGERBREAD_2]) / g[ITEM_TYPE::GINGERBREAD_4], 3.0, 0.25);
    Random::SetStream(previous);

    // A loader with nothing in play draws nothing rather than failing.
    LevelLoader empty;
    // This also covers a loader on which no level has been loaded: callers get NONE or colour 0
    // and need no check beforehand.
    EXPECT_EQ(empty.RandomCookie(), ITEM_TYPE::NONE);
    EXPECT_EQ(empty.RandomColor(), 0);
    EXPECT_EQ(empty.RandomGingerbread(), ITEM_TYPE::NONE);
}

// The random source is a function handed in by the test, so each draw can be chosen and its result
// worked out by hand.
TEST(WeightedPick, EachDrawLandsOnTheKindItsWeightCoversWithinTheFamily) {
    using T = ITEM_TYPE;
    const std::vector<T> kinds{T::COOKIE_1, T::GINGERBREAD_2, T::COOKIE_3, T::COOKIE_4};
    // The weights lay the kinds side by side over 0 to 7: COOKIE_1 covers 0 and 1, GINGERBREAD_2
    // covers 2 to 6, COOKIE_3 covers nothing and COOKIE_4 covers 7. With plain pieces alone the
    // total is 2 + 0 + 1 = 3, so COOKIE_4 moves to 2.
    const std::vector<int32_t> weights{2, 5, 0, 1};
    auto plain = [](T t) { return IsPlainCookieType(t); };
    struct Case {
        bool family;  // plain pieces only
        int32_t drawn;
        int32_t expectedTotal;
        T expected;
    } cases[] = {
        {false, 0, 8, T::COOKIE_1},      {false, 1, 8, T::COOKIE_1}, {false, 2, 8, T::GINGERBREAD_2},
        {false, 6, 8, T::GINGERBREAD_2}, {false, 7, 8, T::COOKIE_4}, {true, 0, 3, T::COOKIE_1},
        {true, 1, 3, T::COOKIE_1},       {true, 2, 3, T::COOKIE_4},  {true, 9, 3, T::COOKIE_1},  // out of range: first
    };
    for (const Case& c : cases) {
        // No real total is negative, so -1 left here would show that the generator was never
        // asked.
        int32_t total = -1;
        // Notes the bound it is asked for, then returns the chosen number even if it lies outside,
        // as 9 does for a bound of 3. That case has to fall back to the first kind of the family.
        auto draw = [&](int32_t n) {
            total = n;
            return c.drawn;
        };
        T got = c.family ? WeightedPick(kinds, weights, draw, plain) : WeightedPick(kinds, weights, draw);
        EXPECT_EQ(got, c.expected) << (c.family ? "plain " : "any ") << c.drawn;
        EXPECT_EQ(total, c.expectedTotal) << (c.family ? "plain " : "any ") << c.drawn;
    }
    // A family with no weight in play draws nothing and does not touch the generator.
    bool drew = false;
    auto draw = [&](int32_t) {
        drew = true;
        return 0;
    };
    // GINGERBREAD_2 is the one gingerbread in the list and the filter excludes it, so the total
    // weight is 0. Asking the generator anyway would use up a draw and shift the ones that follow.
    EXPECT_EQ(WeightedPick(kinds, weights, draw, [](T t) { return IsGingerbreadType(t) && t != T::GINGERBREAD_2; }),
              T::NONE);
    EXPECT_FALSE(drew);
}

TEST(LevelLoader, OptionalPropertiesAndEdgeValues) {
    struct Case {
        const char* what;
        // Receives the properties object and not the whole document, so these cases can not touch
        // layers or size.
        std::function<void(json&)> edit;
        std::function<void(const LevelLoader&)> check;
    };
    const Case cases[] = {
        {"gingerbread present but empty", [](json& p) { p["gingerbread"] = ""; },
         [](const LevelLoader& l) {
             EXPECT_TRUE(l.usingGingerbreads.empty());
             // The fixture's weights are still in the document, but weights without kinds are
             // dropped too.
             EXPECT_TRUE(l.gingerbreadWeight.empty());
         }},
        {"gingerbread weights empty", [](json& p) { p["gingerbread_weight"] = ""; },
         [](const LevelLoader& l) { EXPECT_TRUE(l.usingGingerbreads.empty()); }},
        {"optional properties absent",
         [](json& p) {
             // These may be missing altogether. Other properties are required, and the test of
             // broken documents covers one that is left out.
             for (const char* k :
                  {"gingerbread", "gingerbread_weight", "gingerbread_max_on_board", "gingerbread_generate_marker",
                   "collectible_collect_marker", "collectible_collect_node_marker", "collectible_generate_marker",
                   "collectible_max_on_board", "marshmallow_more_than_target"})
                 p.erase(k);
         },
         [](const LevelLoader& l) {
             // A missing number reads as 0 and a missing list as empty, the same as on a loader
             // that has read nothing.
             EXPECT_EQ(l.maxGingerbread, 0);
             EXPECT_EQ(l.marshmallowMoreThanTarget, 0);
             EXPECT_TRUE(l.gingerbreadMarkers.empty());
             EXPECT_TRUE(l.collectibleGenerateMarkers.empty());
         }},
        {"empty target text gives an empty slot", [](json& p) { p["target_1"] = ""; },
         [](const LevelLoader& l) {
             EXPECT_EQ(l.target1Type, TARGET_TYPE::NONE);
             EXPECT_EQ(l.target1Amount, 0);
         }},
        {"four entries: no colour", [](json& p) { p["target_1"] = "2,5,3,9"; },
         [](const LevelLoader& l) {
             EXPECT_EQ(l.target1Amount, 5);
             // The third entry counts as a colour in a text of three entries; with four, as here,
             // the amount is still read but the colour stays 0.
             EXPECT_EQ(l.target1Color, 0);
         }},
        {"spaces in lists",
         [](json& p) {
             p["cookies"] = "1, 0, 1";
             p["cookies_weight"] = " 4 ,0, 6";
         },
         [](const LevelLoader& l) {
             // Flags 1, 0, 1 take the first and third weight, 4 and 6. The spaces around the
             // numbers are ignored.
             EXPECT_EQ(l.cookieWeight, (std::vector<int32_t>{4, 6}));
         }},
        {"a seventh flag adds only its weight",
         [](json& p) {
             p["cookies"] = "1,0,0,0,0,0,1";
             p["cookies_weight"] = "1,0,0,0,0,0,9";
         },
         [](const LevelLoader& l) {
             EXPECT_EQ(l.usingCookies, (std::vector<ITEM_TYPE>{ITEM_TYPE::COOKIE_1}));
             // One kind but two weights: there is no seventh colour to add, yet its weight is
             // kept. So the two lists can differ in length, and code that walks them together has
             // to go by the number of kinds.
             EXPECT_EQ(l.cookieWeight, (std::vector<int32_t>{1, 9}));
         }},
        {"target text of a number", [](json& p) { p["target_text"] = 12; },
         [](const LevelLoader& l) { EXPECT_EQ(l.targetText, "12"); }},
        {"negative number", [](json& p) { p["marshmallow_more_than_target"] = "-3"; },
         [](const LevelLoader& l) { EXPECT_EQ(l.marshmallowMoreThanTarget, -3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = json::parse(Fixture("small.json"));
        // Every case starts from an unchanged fixture, so one edit is all that differs from the
        // level known to load.
        c.edit(doc["properties"]);
        auto l = Load(doc.dump());
        ASSERT_TRUE(l->ok) << l->loader.loadError();
        c.check(l->loader);
    }
}

TEST(LevelLoader, BrokenDocumentsFailWithOneLineNamingTheFileAndTheFault) {
    struct Case {
        const char* what;
        // A function, so the text is built when the case runs and not while the table is set up.
        std::function<std::string()> text;
        const char* fault;
    };
    // Turns an edit of the small level into a text source for the table. The inner lambda holds
    // its own copy of edit, because the parameter is gone by the time the text is asked for.
    auto edited = [](std::function<void(json&)> edit) {
        return [edit] {
            json doc = json::parse(Fixture("small.json"));
            edit(doc);
            return doc.dump();
        };
    };
    // Some values sit just past a limit. 3000000000 moves do not fit in 32 bits, where the largest
    // number is 2147483647. The tile number 2147483651 is 2^31 + 3: Tiled marks a flipped tile in
    // the top bits, and tile 3 is what remains. For "no colour in play" the weights are above 0
    // just where the colours are switched off.
    const Case cases[] = {
        {"malformed JSON", [] { return Fixture("truncated.json"); }, "malformed JSON"},
        {"not an object", [] { return std::string("[1,2,3]"); }, "not a JSON object"},
        {"empty file", [] { return std::string(); }, "malformed JSON"},
        {"layer of the wrong length", [] { return Fixture("short_item_layer.json"); },
         "layer item_layer has 11 entries; width x height is 12"},
        {"weights shorter than cookies", [] { return Fixture("short_weights.json"); },
         "\"cookies_weight\" has 3 entries, fewer than the 6 of \"cookies\""},
        {"tile id not in the tileset", [] { return Fixture("unknown_tile.json"); },
         "layer item_layer, cell 5: tile number 500 is not in the tileset"},
        {"external tileset", [] { return Fixture("external_tileset.json"); }, "embed it in the map"},
        {"missing width", edited([](json& d) { d.erase("width"); }), "missing \"width\""},
        {"width not a number", edited([](json& d) { d["width"] = "four"; }), "\"width\" is not a decimal integer"},
        {"fractional height", edited([](json& d) { d["height"] = 3.5; }), "\"height\" is not a decimal integer"},
        {"absurd width", edited([](json& d) { d["width"] = 100000; }),
         "\"width\" is 100000; it must be between 1 and 40"},
        {"zero height", edited([](json& d) { d["height"] = 0; }), "\"height\" is 0"},
        {"missing property", edited([](json& d) { d["properties"].erase("moves"); }), "missing property \"moves\""},
        {"missing properties", edited([](json& d) { d.erase("properties"); }), "missing \"properties\""},
        {"text property given a number", edited([](json& d) { d["properties"]["cookies"] = 111100; }),
         "property \"cookies\" must be text"},
        {"target given a number", edited([](json& d) { d["properties"]["target_1"] = 2; }),
         "property \"target_1\" must be text"},
        {"moves not an integer", edited([](json& d) { d["properties"]["moves"] = "20 moves"; }),
         "property \"moves\" is not a decimal integer"},
        {"moves too large", edited([](json& d) { d["properties"]["moves"] = "3000000000"; }),
         "property \"moves\" is not a decimal integer"},
        {"bad target entry", edited([](json& d) { d["properties"]["target_2"] = "1,lots"; }),
         "property \"target_2\" has an entry that is not a decimal integer: \"lots\""},
        {"bad marker", edited([](json& d) { d["properties"]["collectible_generate_marker"] = "1,x"; }),
         "\"collectible_generate_marker\" has an entry"},
        {"no colour in play", edited([](json& d) { d["properties"]["cookies_weight"] = "0,0,0,0,5,5"; }),
         "no colour in play"},
        {"negative weight", edited([](json& d) { d["properties"]["cookies_weight"] = "10,-10,10,10,0,0"; }),
         "weights must be 0 to"},
        {"absurd weight", edited([](json& d) { d["properties"]["cookies_weight"] = "2000000000,1,1,1,0,0"; }),
         "weights must be 0 to"},
        {"missing layer", edited([](json& d) { d["layers"].erase(3); }), "missing layer cage_layer"},
        {"layer twice", edited([](json& d) { d["layers"].push_back(d["layers"][0]); }),
         "layer tile_layer appears twice"},
        {"data not numbers", edited([](json& d) { d["layers"][0]["data"][2] = "3"; }),
         "layer tile_layer, cell 2: \"3\" is not a tile number"},
        {"base64 data", edited([](json& d) {
             // Tiled can store a layer as one encoded string instead of a list of numbers. The
             // message tells the person who made the map which setting to change.
             d["layers"][0]["data"] = "AAAA";
             d["layers"][0]["encoding"] = "base64";
         }),
         "Tile Layer Format: CSV"},
        {"flipped tile", edited([](json& d) { d["layers"][0]["data"][0] = 2147483651u; }), "flipped or rotated"},
        {"negative tile", edited([](json& d) { d["layers"][0]["data"][0] = -3; }),
         "tile number -3 is not in the tileset"},
        {"no tilesets", edited([](json& d) { d["tilesets"] = json::array(); }),
         "\"tilesets\" must be a non-empty array"},
        {"tile without image", edited([](json& d) { d["tilesets"][0]["tiles"]["2"].erase("image"); }),
         "tile 2 has no \"image\" text"},
        {"single-image tileset", edited([](json& d) {
             // Without "tiles" but with one "image" the tileset is a single sheet, whose tiles
             // have no image names to recognise them by.
             d["tilesets"][0].erase("tiles");
             d["tilesets"][0]["image"] = "sheet.png";
         }),
         "must be a collection of images"},
        {"properties neither object nor array", edited([](json& d) { d["properties"] = "x"; }),
         "\"properties\" must be an object or an array"},
        {"layers not an array", edited([](json& d) { d["layers"] = json::object(); }), "\"layers\" must be an array"},
        // Printing this value for the message used to overflow the stack.
        {"80,000 nested arrays", [] { return "{\"width\":" + std::string(80000, '[') + std::string(80000, ']') + "}"; },
         "JSON nested more than"},
        // What the checker refuses the game refuses too: it would show "MOVES -3" or divide by 0.
        {"no moves", edited([](json& d) { d["properties"]["moves"] = "0"; }), "\"moves\" is 0"},
        {"negative moves", edited([](json& d) { d["properties"]["moves"] = "-3"; }), "\"moves\" is -3"},
        {"star scores equal",
         edited([](json& d) { d["properties"]["score_2_star"] = d["properties"]["score_1_star"]; }), "do not increase"},
        {"star scores at the ends of the range", edited([](json& d) {
             // These scores do increase, so the sign is what has to refuse them. The step from
             // -2147483648 to 0 is 2147483648, one more than a 32-bit number holds, so a check
             // that subtracts them would overflow.
             d["properties"]["score_1_star"] = "-2147483648";
             d["properties"]["score_2_star"] = "0";
             d["properties"]["score_3_star"] = "2147483647";
         }),
         "\"score_1_star\" is below 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A loader that has read nothing shows at the end whether a refused document left anything
        // behind.
        LevelLoader loader;
        // The exact number of lines is checked below, so lines from the case before have to go.
        Debug::ClearLines();
        EXPECT_FALSE(loader.LoadLevelFromText(c.text(), "Levels/9"));
        EXPECT_FALSE(loader.loaded());
        EXPECT_NE(loader.loadError().find(c.fault), std::string::npos) << loader.loadError();
        // One line, naming the file; and nothing half-read is left for the board.
        ASSERT_EQ(Debug::Lines().size(), 1u);
        // Searching backwards from position 0 can match at the start only, so this tests for a
        // prefix.
        EXPECT_EQ(Debug::Lines()[0].rfind("error: Can not load level data: Levels/9: ", 0), 0u) << Debug::Lines()[0];
        EXPECT_EQ(Debug::Lines()[0].find('\n'), std::string::npos);
        EXPECT_EQ(loader.column, 0);
        EXPECT_EQ(loader.row, 0);
        EXPECT_TRUE(loader.tileLayerData.empty());
        EXPECT_TRUE(loader.itemLayerData.empty());
        EXPECT_TRUE(loader.usingCookies.empty());
        // Several of these documents have a sound tileset and fail later, in a layer or property.
        // Even then no name may be kept, since it would win over the names of the next document.
        EXPECT_TRUE(loader.names.empty());
    }
}

TEST(LevelLoader, ClearLeavesSizeMovesStarsTextCakeAndNames) {
    auto l = Load(Fixture("small.json"));
    ASSERT_TRUE(l->ok);
    // LoadLevelFromText is given no number, so one is set here to see whether Clear leaves it
    // alone.
    l->loader.level = 5;
    l->loader.Clear();
    const LevelLoader& c = l->loader;
    // After Clear the layers are empty while column and row still say 4 and 3, so the size must
    // not be used to index them until the next load.
    EXPECT_TRUE(c.tileLayerData.empty() && c.waffleLayerData.empty() && c.itemLayerData.empty() &&
                c.cageLayerData.empty());
    EXPECT_TRUE(c.usingCookies.empty() && c.usingColors.empty() && c.cookieWeight.empty());
    EXPECT_TRUE(c.usingGingerbreads.empty() && c.gingerbreadWeight.empty() && c.gingerbreadMarkers.empty());
    EXPECT_TRUE(c.collectibleCollectColumnMarkers.empty() && c.collectibleGenerateMarkers.empty());
    EXPECT_EQ(c.maxGingerbread, 0);
    EXPECT_EQ(c.marshmallowMoreThanTarget, 0);
    // Slots are numbered from 1 to 4, and the accessors reach the same fields that target1Type and
    // its neighbours name.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(c.TargetType(k), TARGET_TYPE::NONE);
        EXPECT_EQ(c.TargetAmount(k), 0);
        EXPECT_EQ(c.TargetColor(k), 0);
    }
    EXPECT_EQ(c.level, 5);
    EXPECT_EQ(c.column, 4);
    EXPECT_EQ(c.row, 3);
    EXPECT_EQ(c.moves, 20);
    EXPECT_EQ(c.score3Star, 3000);
    EXPECT_EQ(c.targetText, "Feed 30 purple fish");
    EXPECT_EQ(c.cake, 2);
    EXPECT_FALSE(c.names.empty());
}

TEST(LevelLoader, FirstInstanceSurvivesSceneLoadsAndADuplicateRemovesItself) {
    // Starts without an instance left over from another test, which would make the first loader
    // here the duplicate.
    Engine::Reset();
    int built = 0;
    // Runs at each load of the scene, so the second load really builds a second loader beside the
    // surviving one.
    SceneManager::Register("A", [&] {
        ++built;
        GameObject::Create("Level Loader")->AddComponent<LevelLoader>();
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    LevelLoader* first = LevelLoader::instance;
    ASSERT_NE(first, nullptr);
    // A mark on the first loader: a new one taking its place would not have level 12.
    first->level = 12;
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    // The duplicate is counted after a full frame, so its removal need not be immediate, but it
    // has to be done by then.
    Engine::Tick(1.0 / 60);
    // Proves that the second loader was built at all; otherwise the checks below would hold
    // without any duplicate.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(LevelLoader::instance, first);
    EXPECT_EQ(LevelLoader::instance->level, 12);
    EXPECT_EQ(GameObject::FindObjectsOfType<LevelLoader>().size(), 1u);
    Engine::Reset();
    // The instance must not point to a loader that the reset has removed.
    EXPECT_EQ(LevelLoader::instance, nullptr);
}

}  // namespace
}  // namespace pondara
