/*
 * Checks how tuning values reach a Configure object, and what it holds when they can't be read.
 * LoadTuning takes them from Config/configure.json under the Resources root, ApplyTuning from JSON
 * already parsed; both return how many fields fell back to their code defaults and log the reason,
 * so the tests clear the log first and then compare count, values and lines. The root is shared by
 * the whole process, which is why tests that point it at a temporary directory set it back to the
 * shipped data. The last two tests cover the catalogue of resource paths and the one instance that
 * outlives a scene load.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "level/configure.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

TEST(Configure, ShippedTuningFileSetsEveryFieldWithSensibleValues) {
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
    Configure c;
    Debug::ClearLines();
    EXPECT_EQ(c.LoadTuning(), 0);
    // The message after << is evaluated only when the expectation fails, so Lines()[0] is not
    // reached while the log is empty.
    EXPECT_TRUE(Debug::Lines().empty()) << Debug::Lines()[0];
    EXPECT_FLOAT_EQ(c.swapTime, 0.2f);
    EXPECT_FLOAT_EQ(c.dropTime, 0.1f);
    EXPECT_GT(c.hintDelay, 1.f);
    EXPECT_TRUE(c.showHint);
    EXPECT_TRUE(c.checkSwap);
    EXPECT_EQ(c.maxLevel, 83);
    EXPECT_EQ(c.plusMoves, 5);
    // Rewards grow with the stars, the large package costs more than the small one.
    EXPECT_LT(c.bonus1Star, c.bonus2Star);
    EXPECT_LT(c.bonus2Star, c.bonus3Star);
    EXPECT_LT(c.package1Amount, c.package2Amount);
    // The first entry spells out std::pair to give the list its element type, which the bare
    // braces after it could not do.
    for (auto [small, large] : {std::pair{c.singleBreakerCost1, c.singleBreakerCost2},
                                {c.rowBreakerCost1, c.rowBreakerCost2},
                                {c.columnBreakerCost1, c.columnBreakerCost2},
                                {c.rainbowBreakerCost1, c.rainbowBreakerCost2},
                                {c.ovenBreakerCost1, c.ovenBreakerCost2},
                                {c.beginFiveMovesCost1, c.beginFiveMovesCost2},
                                {c.beginRainbowCost1, c.beginRainbowCost2},
                                {c.beginBombBreakerCost1, c.beginBombBreakerCost2}}) {
        EXPECT_GT(small, 0);
        EXPECT_LT(small, large);
    }
    // The file holds exactly the tuning fields: a misspelt key would be silently ignored.
    std::ifstream in(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Config/configure.json");
    auto file = nlohmann::json::parse(in);
    // Comparing sets ignores order but catches both directions: a key without a field and a field
    // without a key.
    std::set<std::string> keys, fields;
    for (auto it = file.begin(); it != file.end(); ++it) keys.insert(it.key());
    for (const auto& f : Configure::TuningFieldNames()) fields.insert(f);
    EXPECT_EQ(keys, fields);
    // A new tuning field changes this number and the fallback counts in the tests below. Because
    // fields is a set, a name listed twice would also make it too small.
    EXPECT_EQ(fields.size(), 46u);
}

TEST(Configure, MissingOrWrongValuesKeepTheCodeDefaultAndAreLogged) {
    Configure c;
    Debug::ClearLines();
    // With nullptr and false the parser gets no callback and throws nothing on bad text.
    // ApplyTuning's second argument is the source name that appears in the log lines.
    int fallbacks = c.ApplyTuning(nlohmann::json::parse(R"({"swapTime":0.25,"scoreItem":"20","showHint":1,
        "dropTime":0.1,"maxLevel":40,"plusMoves":"x","hintDelay":"slow"})",
                                                        nullptr, false),
                                  "test");
    EXPECT_FLOAT_EQ(c.swapTime, 0.25f);
    EXPECT_FLOAT_EQ(c.dropTime, 0.1f);
    EXPECT_EQ(c.scoreItem, 0);  // text is not an integer
    EXPECT_FALSE(c.showHint);   // 1 is not a boolean
    EXPECT_EQ(c.maxLevel, 40);  // optional override
    EXPECT_EQ(c.plusMoves, 5);  // bad override ignored
    // Only swapTime and dropTime are accepted out of 46 fields, so 44 fall back: scoreItem,
    // showHint and hintDelay for their type, the other 41 because they are absent. The optional
    // maxLevel and plusMoves are not part of the count.
    EXPECT_EQ(fallbacks, 44);
    EXPECT_TRUE(Debug::HasLine("Configure: \"scoreItem\" in test has the wrong type; using the code default"));
    EXPECT_TRUE(Debug::HasLine("Configure: test has no \"checkSwap\"; using the code default"));
    EXPECT_TRUE(Debug::HasLine("\"plusMoves\" in test has the wrong type; ignored"));

    test::TempDir empty;
    Resources::SetRoot(empty.path());
    Debug::ClearLines();
    Configure none;
    // Without a file each of the 46 fields falls back, while maxLevel still has its value of 83
    // from the code.
    EXPECT_EQ(none.LoadTuning(), 46);
    EXPECT_TRUE(Debug::HasLine("Configure: no Config/configure.json"));
    EXPECT_EQ(none.maxLevel, 83);
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
}

// Each level start reads the file again only when it changed: never the values of an older file.
TEST(Configure, TuningReadAgainIsTheFileAsItIsNow) {
    namespace fs = std::filesystem;
    test::TempDir root;
    // An ofstream creates the file but not its directory, so Config has to exist before the first
    // write.
    fs::create_directories(root.file("Config"));
    const std::string file = root.file("Config/configure.json");
    Resources::SetRoot(root.path());
    std::ifstream in(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Config/configure.json");
    const auto shipped = nlohmann::json::parse(in);
    // Changes one value in a copy of the shipped tuning. The scores used all have two digits, so
    // the file keeps its length and a change from 20 to 30 can't be noticed by size.
    auto with = [&](int score) {
        auto values = shipped;
        values["scoreItem"] = score;
        return values.dump();
    };
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // text is on disk before writeAt sets the file time; a later flush could overwrite that time.
    auto write = [&](const std::string& text) { std::ofstream(file, std::ios::trunc) << text; };
    auto stamp = fs::file_time_type::clock::now();
    // Sets the time by hand, 2 s further on with each write, so that two writes in quick
    // succession still get different times without the test having to sleep.
    auto writeAt = [&](const std::string& text) {
        write(text);
        stamp += std::chrono::seconds(2);  // past any file system's time step
        fs::last_write_time(file, stamp);
    };
    // One change to the file and what the next load must report. A null logged means that the load
    // must log nothing at all.
    struct Step {
        const char* what;
        std::function<void()> change;
        int fallbacks;
        int scoreItem;
        const char* logged;
    };
    // The steps share one file and build on each other, so their order matters: "unchanged" needs
    // the first read before it. After the broken file scoreItem must be 0, not the 40 read
    // earlier, and after the removal 0, not 50.
    const std::vector<Step> steps = {
        {"first read", [&] { writeAt(with(20)); }, 0, 20, nullptr},
        {"unchanged", [] {}, 0, 20, nullptr},
        {"a value changed, same size", [&] { writeAt(with(30)); }, 0, 30, nullptr},
        {"a field gone", [&] { writeAt(R"({"scoreItem": 40})"); }, 45, 40, "has no \"swapTime\""},
        {"not JSON", [&] { writeAt("{"); }, 46, 0, "is not a JSON object"},
        {"good again", [&] { writeAt(with(50)); }, 0, 50, nullptr},
        {"removed", [&] { fs::remove(file); }, 46, 0, "Configure: no Config/configure.json"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Debug::ClearLines();
        // A new object for each step starts from the code defaults, so an outdated score could
        // only come from something kept between loads.
        Configure c;
        EXPECT_EQ(c.LoadTuning(), step.fallbacks);
        EXPECT_EQ(c.scoreItem, step.scoreItem);
        if (step.logged)
            EXPECT_TRUE(Debug::HasLine(step.logged));
        else
            EXPECT_TRUE(Debug::Lines().empty()) << Debug::Lines()[0];
    }
    // Done while the temporary directory still exists, so the root does not point at a removed
    // path afterwards.
    Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR);
}

TEST(Configure, StaticNamesAndCataloguePaths) {
    EXPECT_EQ(Configure::maxCookies, 6);
    EXPECT_EQ(Configure::game_data, "cookie.dat");
    EXPECT_EQ(Configure::begin_bomb_breaker, "begin_bomb_breaker");
    // Holding std::string on both sides lets one table take getters with different return types
    // and compares text, not pointers.
    struct {
        std::string got, expected;
    } cases[] = {
        {Configure::NodePrefab(), "Prefabs/PlayScene/Node"},
        {Configure::NoneTilePrefab(), "Prefabs/PlayScene/TileLayer/NoneTile"},
        {Configure::TileBorderLeft(), "Prefabs/PlayScene/TileLayer/Left/"},
        {Configure::Cookie1(), "Prefabs/Fish/blue"},
        {Configure::Cookie3RowBreaker(), "Prefabs/Fish/orange_row_breaker"},
        {Configure::Cookie6XBreaker(), "Prefabs/Fish/yellow_x_breaker"},
        {Configure::Cookie2BombBreaker(), "Prefabs/Fish/green_bomb_breaker"},
        {Configure::CookieRainbow(), "Prefabs/Fish/rainbow"},
        {Configure::Gingerbread4(), "Prefabs/Items/gingerbread_4"},
        {Configure::GingerbreadGeneric(), "Prefabs/Items/gingerbread_generic"},
        {Configure::Chocolate6(), "Prefabs/Items/chocolate_6"},
        {Configure::RockCandyGeneric(), "Prefabs/Items/rock_candy_generic"},
        {Configure::Collectible20(), "Prefabs/Items/collectible_20"},
        {Configure::Waffle3(), "Prefabs/Items/waffle_3"},
        {Configure::ColumnRowBreaker(), "Prefabs/Items/column_row_breaker"},
        {Configure::PurpleCookieExplosion(), "Effects/Cookie Explosion (Purple)"},
        {Configure::BreakerExplosion5(), "Effects/Explosion (Red)"},
        {Configure::ColRowBreaker6(), "Effects/Striped (Yellow)"},
        {Configure::RingExplosion(), "Effects/Moves Ring"},
        {Configure::BoosterActive(), "Effects/Booster Active"},
        {Configure::ColumnBreakerAnimation2(), "StripeAnim/StripeAnim2"},
        {Configure::BigColumnBreakerAnimation6(), "StripeAnim/BigStripeAnim6"},
        {Configure::StarGold(), "Prefabs/PlayScene/UI/StarGold"},
        {Configure::Cake(""), "Cakes/"},
        {Configure::Cake("cake_3"), "Cakes/cake_3"},
        {Configure::Level3Step4(), "Prefabs/PlayScene/Help/Level3Step4"},
        {Configure::Level10BeginStep1(), "Prefabs/PlayScene/Help/Level10BeginStep1"},
        {Configure::ItemPrefab(ITEM_TYPE::COOKIE_4_COLUMN_BREAKER), "Prefabs/Fish/purple_column_breaker"},
        {Configure::ItemPrefab(ITEM_TYPE::ROCK_CANDY_2), "Prefabs/Items/rock_candy_2"},
        {Configure::ItemPrefab(ITEM_TYPE::CHOCOLATE_3_LAYER), "Prefabs/Items/chocolate_3"},
        {Configure::ItemPrefab(ITEM_TYPE::COLLECTIBLE_7), "Prefabs/Items/collectible_7"},
        {Configure::ItemPrefab(ITEM_TYPE::COOKIE_RAMDOM), ""},
        {Configure::ItemPrefab(ITEM_TYPE::NONE), ""},
    };
    // The rows show the naming rules: the number in a cookie getter selects a colour (1 blue, 2
    // green, 3 orange, 6 yellow), Cake appends its argument to a folder, and ItemPrefab gives an
    // empty path for types that have no prefab of their own.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
    auto all = Configure::CataloguePaths();
    // The set drops repeats, so equal sizes prove that no path is listed twice. A path added to
    // the catalogue also has to be added to its group in the sum below, which now comes to 161.
    std::set<std::string> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size());
    // 8 structure + 31 pieces + 47 obstacles, collectibles and layers + 23 effects + 12 line
    // animations + 3 interface + 37 tutorial pictures.
    EXPECT_EQ(all.size(), 8u + 31u + 47u + 23u + 12u + 3u + 37u);
}

TEST(Configure, SecondInstanceRemovesItselfAndTheFirstKeepsItsSwitches) {
    // Starts without objects from earlier tests, since an instance left over from one of them
    // would count as the first.
    Engine::Reset();
    // Each load of this scene creates a Configure, so the second load puts a new one beside the
    // instance that was kept.
    SceneManager::Register("S", [] { GameObject::Create("Configure")->AddComponent<Configure>(); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("S"));
    Configure* first = Configure::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->swapTime, 0.2f);  // tuning read at creation
    // Values that a newly created object would not have, so finding them after the second load
    // proves that the first object is still in use.
    first->autoPopup = 9;
    first->beginRainbow = true;
    ASSERT_TRUE(SceneManager::LoadSceneNow("S"));
    // Runs one frame before counting, so that the removal of the second instance has taken effect.
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(Configure::instance, first);
    EXPECT_EQ(Configure::instance->autoPopup, 9);
    EXPECT_TRUE(Configure::instance->beginRainbow);
    EXPECT_EQ(GameObject::FindObjectsOfType<Configure>().size(), 1u);
    // The instance outlives scene loads, so it is cleared here and does not reach later tests.
    Engine::Reset();
}

}  // namespace
}  // namespace pondara
