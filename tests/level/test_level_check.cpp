/*
 * Runs the level checker over level documents and compares the problems it reports with the
 * expected ones. The shipped levels must load and give no problem; then copies of them are damaged
 * in memory, one case at a time, and the checker has to name the damage. A case goes from file
 * text to parsed JSON, through an edit of a cell or a property, back to text and into
 * CheckLevelDocument with a level number. That number matters: the rules on taught swaps and
 * lessons depend on it, which the last test shows by checking one board under several numbers.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "level/level_check.h"
#include "level/level_loader.h"
#include "platform/log.h"

namespace pondara {
namespace {

using nlohmann::json;

// A file that can not be opened gives an empty string, not an error, so a caller that must have
// the level tests for that.
std::string Shipped(int level) {
    std::ifstream in(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Levels/" + std::to_string(level) + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Layer data holds the position in the tileset plus 1, because 0 means an empty cell: the name at
// index 2 is written as 3. A name that is not in the list gives the list's size plus 1, a number
// no standard tile has, so a misspelt name in a case does not quietly become some other tile.
int Gid(const std::string& tile) {
    const auto& names = StandardTileNames();
    return static_cast<int>(std::find(names.begin(), names.end(), tile) - names.begin()) + 1;
}
// Layers are looked up by name, so the cases do not depend on the order in which a level file
// lists them.
int LayerIndex(const json& doc, const std::string& name) {
    for (size_t k = 0; k < doc["layers"].size(); ++k)
        if (doc["layers"][k]["name"] == name) return static_cast<int>(k);
    return -1;
}
// Cells count row by row from 0, so cell = row * width + column. The layer has to exist in the
// document, since its index is used as it comes.
void SetCell(json& doc, const std::string& layer, int cell, const std::string& tile) {
    doc["layers"][LayerIndex(doc, layer)]["data"][cell] = tile.empty() ? 0 : Gid(tile);
}
// A fragment is enough because one edit can break several rules at once: the expected fault may be
// any entry of the list, with more text around it.
bool Mentions(const std::vector<std::string>& problems, const std::string& fragment) {
    for (const auto& p : problems)
        if (p.find(fragment) != std::string::npos) return true;
    return false;
}
std::string Joined(const std::vector<std::string>& problems) {
    std::string s;
    for (const auto& p : problems) s += p + "\n";
    return s;
}

TEST(LevelCheck, ShippedLevelsLoadAndPass) {
    // Every level file that ships, whatever their number: they run 1, 2, ... without a gap, and
    // the game counts the same ones.
    std::vector<int> numbers;
    // The iterator gives files in no set order, so the numbers are collected first and sorted
    // before they are compared.
    for (const auto& e : std::filesystem::directory_iterator(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Levels")) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(e.path().extension(), ".json") << name;
        // atoi stops at the dot, so "10.json" gives 10. A name that does not start with a number
        // gives 0, which sorts to the front and fails the check that the first level is 1.
        numbers.push_back(std::atoi(name.c_str()));
    }
    std::sort(numbers.begin(), numbers.end());
    // With an empty folder the loops below would have nothing to check and the test would pass.
    ASSERT_FALSE(numbers.empty());
    for (size_t k = 0; k < numbers.size(); ++k)
        EXPECT_EQ(numbers[k], static_cast<int>(k) + 1) << "levels run without a gap";
    EXPECT_EQ(LevelLoader::ShippedLevelCount(), static_cast<int>(numbers.size()));
    // Tile names learnt from one level stay in the loader for the next, so a level whose tileset
    // is numbered differently would be read wrongly here and not with a loader of its own.
    LevelLoader loader;  // one loader for all, as in a game session
    for (int n : numbers) {
        SCOPED_TRACE(n);
        std::string text = Shipped(n);
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(loader.LoadLevelFromText(text, "Levels/" + std::to_string(n))) << loader.loadError();
        auto problems = CheckLevelDocument(text, n);
        EXPECT_TRUE(problems.empty()) << Joined(problems);
    }
}

TEST(LevelCheck, BrokenCopiesOfShippedLevelsFailNamingTheFault) {
    struct Case {
        const char* what;
        int level;
        // Changes the parsed level in place; it may also replace the whole document, as the
        // malformed copy does.
        std::function<void(json&)> edit;
        // A part of the expected message. Where it names cells or amounts, the checker has to find
        // the right spot and not just the right rule.
        const char* fault;
    };
    // Target texts read type, amount, colour: "2,10,6" asks for 10 pieces of colour 6. For level
    // 25 the cells fit rows of 8: the move swaps 51 with 59 and completes 58, 59, 60. A red piece
    // in 61 makes that a line of four, 57 is the neighbour on the left, and 66 lies right under
    // 58.
    const Case cases[] = {
        {"fixed pieces in a ready-made row", 1, [](json& d) { SetCell(d, "item_layer", 11, "blue"); },
         "fixed pieces form a ready-made run at cells 11, 12, 13"},
        {"fixed pieces in a ready-made column", 3, [](json& d) { SetCell(d, "item_layer", 46, "orange"); },
         "ready-made run at cells 38, 46, 54, 62"},
        {"bomb breaker target", 7, [](json& d) { d["properties"]["target_2"] = "7,3"; },
         "target_2: BOMB_BREAKER targets are never counted; amount 3 can never be met"},
        {"x breaker target", 7, [](json& d) { d["properties"]["target_3"] = "8,1"; },
         "X_BREAKER targets are never counted"},
        {"score target", 7, [](json& d) { d["properties"]["target_3"] = "1,5000"; }, "SCORE targets are never counted"},
        {"type out of range with an amount", 7, [](json& d) { d["properties"]["target_4"] = "14,3"; },
         "target_4: no valid target type, but amount 3"},
        {"negative amount", 7, [](json& d) { d["properties"]["target_1"] = "2,-4,3"; },
         "amount -4 can never be reached"},
        {"colour not in play", 7, [](json& d) { d["properties"]["target_1"] = "2,10,6"; },
         "target_1: colour 6 is not in play"},
        {"star scores equal", 7, [](json& d) { d["properties"]["score_3_star"] = d["properties"]["score_2_star"]; },
         "do not increase"},
        {"star scores falling", 7, [](json& d) { d["properties"]["score_1_star"] = "99999"; }, "do not increase"},
        {"collectibles without collection point", 7, [](json& d) { d["properties"]["target_3"] = "5,3,2"; },
         "target_3: collectibles but no collection point"},
        {"collection column off the floor", 8,
         [](json& d) {
             // Three collectibles of colour 2 are wanted, so the level now needs a place where
             // they can leave the board.
             d["properties"]["target_3"] = "5,3,2";
             // The marker is filled in here, yet the expected fault is the one for no collection
             // point: a listed column counts for nothing when it is off the floor.
             d["properties"]["collectible_collect_marker"] = "0,7";
         },
         "collectibles but no collection point"},
        {"more cages wanted than there are", 13, [](json& d) { d["properties"]["target_1"] = "9,15"; },
         "15 cages wanted, the board has 14"},
        {"more waffle layers wanted", 9, [](json& d) { d["properties"]["target_1"] = "4,25"; },
         "25 waffle layers wanted, the board has 24"},
        {"more chocolate wanted", 16, [](json& d) { d["properties"]["target_1"] = "12,17"; },
         "17 chocolate layers wanted, the board has 16"},
        {"no target at all", 7,
         [](json& d) {
             // Both slots have to go, since a single amount above 0 left in any slot would satisfy
             // the rule.
             d["properties"]["target_1"] = "0";
             d["properties"]["target_2"] = "0";
         },
         "no target has an amount above 0"},
        {"no moves", 7, [](json& d) { d["properties"]["moves"] = "0"; }, "\"moves\" is 0"},
        // Refills of these colours make new runs nearly every time: a cascade would never end.
        {"one colour in play", 7,
         [](json& d) {
             // The flags say which colours are in play and the weights how often each is drawn.
             // With one flag set, every refill has the same colour.
             d["properties"]["cookies"] = "1,0,0,0,0,0";
             d["properties"]["cookies_weight"] = "10,0,0,0,0,0";
         },
         "refill into new runs without end"},
        {"one colour far heavier than the rest", 7,
         [](json& d) {
             d["properties"]["cookies"] = "1,1,1,1,0,0";
             // All four colours are in play, but the first is drawn 1000000 times in 1000003, so
             // counting the colours would not be enough to catch this.
             d["properties"]["cookies_weight"] = "1000000,1,1,1,0,0";
         },
         "refill into new runs without end"},
        {"tutorial swap makes no match", 1, [](json& d) { SetCell(d, "item_layer", 12, "green"); },
         "tutorial step 2 (cell 5 BOTTOM): the taught swap makes no match"},
        {"random piece next to the taught match", 1, [](json& d) { SetCell(d, "item_layer", 11, "random_item"); },
         "tutorial step 2 (cell 5 BOTTOM): the random piece in cell 11, next to the taught match, could turn it into a "
         "special piece"},
        {"tutorial swap on a random piece", 2, [](json& d) { SetCell(d, "item_layer", 26, "random_item"); },
         "tutorial step 2 (cell 19 BOTTOM): cell 26 holds a random piece"},
        {"tutorial swap on a caged piece", 6, [](json& d) { SetCell(d, "cage_layer", 46, "cage_1"); },
         "tutorial step 1 (cell 45 RIGHT): the piece in cell 46 can not be moved"},
        {"later tutorial step broken", 3, [](json& d) { SetCell(d, "item_layer", 35, "blue"); },
         "tutorial step 4 (cell 26 BOTTOM): the taught swap makes no match"},
        {"earlier step's match reaches a later step", 2,
         // Greens below (2, 3) turn the first match into an L that takes (3, 3), which the second
         // taught match needs.
         [](json& d) {
             // Rows are 7 wide on this board, as cell 26 lies below cell 19. So 24 is (3, 3) and
             // 31 is (4, 3), and together with (2, 3) the greens stand three high.
             SetCell(d, "item_layer", 24, "green");
             SetCell(d, "item_layer", 31, "green");
             SetCell(d, "item_layer", 38, "orange");
         },
         "tutorial step 2 (cell 19 BOTTOM): the taught swap makes no match"},
        {"tutorial board too narrow", 5,
         [](json& d) {
             // Level 5 on 7 columns: cell 42 moves to another row.
             for (auto& layer : d["layers"]) {
                 // Dropping every eighth entry removes the last column. Cell 42 was row 5, column
                 // 2 on 8 columns; on 7 it is row 6, column 0, while the taught piece itself has
                 // moved to cell 37.
                 json data = json::array();
                 for (size_t c = 0; c < layer["data"].size(); ++c)
                     if (c % 8 != 7) data.push_back(layer["data"][c]);
                 layer["data"] = data;
                 layer["width"] = 7;
             }
             // The document's width has to follow the layers, or the copy would fail on the layer
             // length before the tutorial is looked at.
             d["width"] = 7;
         },
         "tutorial step 1 (cell 42 RIGHT)"},
        // The pictured first moves of the obstacle and booster lessons (the pieces around 51-60).
        {"taught exchange makes no match", 25, [](json& d) { SetCell(d, "item_layer", 58, "green"); },
         "taught move (cell 51 BOTTOM): the taught move makes no match"},
        {"taught move on a random piece", 25, [](json& d) { SetCell(d, "item_layer", 51, "random_item"); },
         "taught move (cell 51 BOTTOM): cell 51 holds a random piece"},
        {"random piece beside the taught match", 25, [](json& d) { SetCell(d, "item_layer", 57, "random_item"); },
         "the random piece in cell 57, next to the taught match, could change it"},
        {"same colour beside the taught match", 25, [](json& d) { SetCell(d, "item_layer", 66, "red"); },
         "cell 66, next to the taught match, has the match's colour"},
        {"taught move makes a line of four", 25, [](json& d) { SetCell(d, "item_layer", 61, "red"); },
         "the taught move leaves a special piece"},
        {"taught move on a caged piece", 31, [](json& d) { SetCell(d, "cage_layer", 60, "cage_1"); },
         "taught move (cell 60 BOTTOM): cell 60 holds no piece that can be moved"},
        {"crab lesson without the crab in the match", 31, [](json& d) { SetCell(d, "item_layer", 67, "blue"); },
         "does not show the crab"},
        {"crystal of another colour than the match", 61,
         [](json& d) { SetCell(d, "item_layer", 51, "blue_rock_candy"); }, "does not show the crystal"},
        {"thin coral over the thick coral lesson", 76,
         [](json& d) {
             SetCell(d, "item_layer", 51, "chocolate_1");
             SetCell(d, "item_layer", 52, "chocolate_1");
         },
         "does not show the thick coral"},
        {"renumbered tileset", 7,
         [](json& d) { d["tilesets"][0]["tiles"]["2"]["image"] = "../Tiled/images/dark_tile.png"; },
         "tile 2 is \"dark_tile\"; in the shared tileset it is \"light_tile\""},
        {"malformed copy", 7, [](json& d) { d = "cut"; }, "not a JSON object"},
        {"piece on a cell without floor", 8, [](json& d) { SetCell(d, "item_layer", 0, "blue"); },
         "cell 0 holds blue on a floor that holds no piece"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case parses the file anew, so the edits of one case never reach the next.
        json doc = json::parse(Shipped(c.level));
        c.edit(doc);
        // The checker takes text, so the edited document is written out again. The "cut" copy
        // becomes a quoted string, which is valid JSON but not an object.
        auto problems = CheckLevelDocument(doc.dump(), c.level);
        EXPECT_TRUE(Mentions(problems, c.fault)) << Joined(problems);
    }
}

TEST(LevelCheck, TutorialRulesApplyOnlyToTheirLevels) {
    // Level 1's board checked as level 8 has no taught swap to verify; with a broken swap it
    // passes there and fails as level 1.
    json doc = json::parse(Shipped(1));
    // The same edit as in the case "tutorial swap makes no match", so only the level number
    // decides the outcome here.
    SetCell(doc, "item_layer", 12, "green");
    EXPECT_TRUE(CheckLevelDocument(doc.dump(), 8).empty());
    // Without a level number there is no lesson to hold the board to, so just the general rules
    // apply.
    EXPECT_TRUE(CheckLevelDocument(doc.dump(), std::nullopt).empty());
    EXPECT_FALSE(CheckLevelDocument(doc.dump(), 1).empty());
    // Likewise the lessons: level 31 without its crab is a fine level 32.
    json crabless = json::parse(Shipped(31));
    SetCell(crabless, "item_layer", 67, "blue");
    EXPECT_TRUE(CheckLevelDocument(crabless.dump(), 32).empty()) << Joined(CheckLevelDocument(crabless.dump(), 32));
    EXPECT_FALSE(CheckLevelDocument(crabless.dump(), 31).empty());
    // The table is the swap input's: each level's swaps in step order.
    int lastLevel = 0, lastStep = 0;
    for (const auto& s : TutorialSwaps()) {
        // Rows have to ascend by level and then by step, so the rows of one level stand together
        // and no pair of level and step comes twice. Starting from 0 also demands that the first
        // level is at least 1.
        if (s.level == lastLevel) {
            EXPECT_GT(s.step, lastStep);
        } else
            EXPECT_GT(s.level, lastLevel);
        lastLevel = s.level;
        lastStep = s.step;
    }
    // Pins the size of the table: adding or removing a taught swap has to be matched here.
    EXPECT_EQ(TutorialSwaps().size(), 11u);
}

}  // namespace
}  // namespace pondara
