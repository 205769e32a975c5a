/*
 * Exercises the player's progress store: the wrapped JSON record in cookie.dat, how it is loaded,
 * updated and replaced, and what happens when it can not be read or written. Most tests point
 * Application at a temporary folder, put bytes at the save path or let GameData write them, and
 * then load the file into another GameData, so that a value counts as saved once it is on disk.
 * The last tests cover the seeding of preferences and the one store that outlives scene changes.
 * The data path, log lines, notices and engine are shared by the whole process, so tests set or
 * reset the ones they depend on first.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "level/configure.h"
#include "level/game_data.h"
#include "level/progress_file.h"
#include "level/register.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/persistent_storage.h"
#include "platform/player_notice.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/script_commands.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

// Binary mode keeps the bytes exact for the comparisons. A file that can not be opened gives an
// empty string and no error, so a missing fixture looks like an empty one.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
std::string ProgressFixture(const std::string& name) {
    return ReadAll(std::string(PONDARA_TEST_FIXTURES) + "/levels/progress/" + name);
}
// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// bytes can be read back as soon as the function returns.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Gives each test its own folder and save path. The data path must be set before a GameData loads
// or saves, because the store finds its file through it.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(dir.path());
        path = dir.file("cookie.dat");
    }
    void TearDown() override { Resources::SetRoot(PONDARA_DEFAULT_DATA_DIR); }
    // A store as a new scene creates it, with the code's own defaults (no shipped start values).
    std::unique_ptr<GameData> CreateWithCodeDefaults() {
        auto gd = std::make_unique<GameData>();
        // With no file yet the load gives an empty optional, and the first record is written from
        // the field defaults. An existing readable file is loaded and left as it is.
        if (!gd->LoadGameData()) gd->SaveGameData(gd->PrepareGameData());
        return gd;
    }
    test::TempDir dir;
    std::string path;
};

TEST_F(GameDataTest, NewPlayerFileIsByteExact) {
    auto gd = CreateWithCodeDefaults();
    EXPECT_EQ(ReadAll(path), ProgressFixture("new_player_defaults.dat"));
    // A level without a record reads as zero stars, and level 1 is open from the start.
    EXPECT_EQ(gd->GetLevelStar(1), 0);
    EXPECT_EQ(gd->GetOpendedLevel(), 1);

    // With the shipped starting purse and stocks.
    std::filesystem::remove(path);
    // The file from the first half has to be gone by now: Initialise keeps the values of a
    // readable file and would not apply the starting purse.
    GameData shipped;
    shipped.Initialise();
    EXPECT_EQ(ReadAll(path), ProgressFixture("new_player.dat"));
    EXPECT_EQ(shipped.playerCoin, 500);
    EXPECT_EQ(shipped.singleBreaker, 3);
    EXPECT_EQ(shipped.beginBombBreaker, 2);
}

TEST_F(GameDataTest, ExistingFileIsReadNotReplacedAtCreation) {
    WriteAll(path, ProgressFixture("two_byte_prefix.dat"));
    GameData gd;
    gd.Initialise();
    // Comparing bytes and not just values shows that loading does not rewrite the file, not even
    // in an equivalent form.
    EXPECT_EQ(ReadAll(path), ProgressFixture("two_byte_prefix.dat"));
    EXPECT_EQ(gd.playerCoin, 1250);  // not the new-player 500
}

TEST_F(GameDataTest, HandMadeFilesWithAnyPrefixLengthAndNumbersAsText) {
    for (const char* name : {"two_byte_prefix.dat", "five_byte_prefix.dat"}) {
        SCOPED_TRACE(name);
        WriteAll(path, ProgressFixture(name));
        GameData gd;
        auto text = gd.LoadGameData();
        ASSERT_TRUE(text.has_value());
        ASSERT_FALSE(text->empty()) << gd.lastLoadError();
        EXPECT_EQ(gd.playerCoin, 1250);
        EXPECT_EQ(gd.openedLevel, 4);
        EXPECT_EQ(gd.singleBreaker, 1);
        EXPECT_EQ(gd.rowBreaker, 2);
        EXPECT_EQ(gd.columnBreaker, 3);
        // A negative stock is taken as it was stored; of the fields read here, the opened level is
        // the one with a lower limit.
        EXPECT_EQ(gd.ovenBreaker, -1);
        EXPECT_EQ(gd.beginFiveMoves, 5);
        EXPECT_EQ(gd.beginRainbow, 6);
        EXPECT_EQ(gd.beginBombBreaker, 7);
        ASSERT_EQ(gd.levelStatistics.size(), 3u);
        // The first record of a level wins; "5000" as text counts.
        EXPECT_EQ(gd.GetLevelScore(3), 5000);
        EXPECT_EQ(gd.GetLevelStar(3), 2);
        EXPECT_EQ(gd.GetLevelScore(1), 900);
        EXPECT_EQ(gd.GetLevelScore(2), 0);
        // Records keep the key order they were read with when written back.
        gd.SaveGameData(gd.PrepareGameData());
        // Unwrap reports its error through a reference, so it needs a real string; this one lives
        // until the end of the statement. The leading star relies on the unwrapping having
        // succeeded.
        std::string written = *ProgressFile::Unwrap(ReadAll(path), *std::make_unique<std::string>());
        EXPECT_NE(written.find(R"({"level_star":2,"level_number":3,"level_score":"5000"})"), std::string::npos)
            << written;
        // Searching backwards from position 0 can match only at the start, so this is a "begins
        // with" check. It fixes the order of the leading keys as well as their values.
        EXPECT_EQ(written.rfind(R"({"player_coin":1250,"opened_level":4,"single_breaker":1,)", 0), 0u) << written;
    }
}

TEST_F(GameDataTest, WrapperRoundTripsEveryPrefixLength) {
    // The length prefix holds seven bits per byte, so it grows at 128, 16384 and 2097152. The
    // sizes sit on both sides of the first two steps and on the third.
    for (size_t n : {0u, 1u, 127u, 128u, 16383u, 16384u, 2097152u}) {
        std::string text(n, 'x');
        std::string wrapped = ProgressFile::Wrap(text);
        // The wrapper is 22 bytes, the prefix, the text and one closing byte. For 128 characters
        // that is 22 + 2 + 128 + 1 = 153, which leaves a prefix of 2.
        size_t prefix = wrapped.size() - 22 - n - 1;
        EXPECT_EQ(prefix, n < 128 ? 1u : n < 16384 ? 2u : n < 2097152 ? 3u : 4u) << n;
        std::string error;
        auto back = ProgressFile::Unwrap(wrapped, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, text);
    }
}

TEST_F(GameDataTest, OpenedLevelIsAtLeastOne) {
    struct {
        const char* stored;
        int loaded;
    } cases[] = {{"0", 1}, {"-5", 1}, {"1", 1}, {"2", 2}, {"\"7\"", 7}};
    // Zero and negative levels are raised to 1 while loading; a number stored as text, such as
    // "7", is converted first.
    for (auto c : cases) {
        std::string json =
            std::string(R"({"player_coin":0,"opened_level":)") + c.stored +
            R"(,"single_breaker":0,"row_breaker":0,"column_breaker":0,"rainbow_breaker":0,"oven_breaker":0,)"
            R"("begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,"level_statistics":[]})";
        WriteAll(path, ProgressFile::Wrap(json));
        GameData gd;
        gd.LoadGameData();
        EXPECT_EQ(gd.openedLevel, c.loaded) << c.stored;
    }
    GameData gd;
    gd.openedLevel = 0;
    // PrepareGameData applies the same lower limit and also corrects the field itself, so building
    // the text can change the store.
    EXPECT_NE(gd.PrepareGameData().find(R"("opened_level":1)"), std::string::npos);
    EXPECT_EQ(gd.openedLevel, 1);
}

TEST_F(GameDataTest, LevelStatisticsKeepBestScoreAndStarsApart) {
    auto gd = CreateWithCodeDefaults();
    gd->SaveLevelStatistics(3, 5000, 2);
    gd->SaveLevelStatistics(3, 4000, 3);
    gd->SaveLevelStatistics(3, 4500, 3);  // equal stars, lower score: unchanged
    gd->SaveLevelStatistics(1, 100, 0);
    // Three results for level 3 and one for level 1 leave two records. A repeated level updates
    // its record in place and a new one is appended, so the order is that of the first save and
    // not of the level number.
    ASSERT_EQ(gd->levelStatistics.size(), 2u);
    EXPECT_EQ(gd->GetLevelScore(3), 5000);
    EXPECT_EQ(gd->GetLevelStar(3), 3);
    // A record created by the store has its keys in this order, while one read from a file keeps
    // the order it came with.
    EXPECT_EQ(gd->levelStatistics[0].dump(), R"({"level_number":3,"level_score":5000,"level_star":3})");
    EXPECT_EQ(gd->levelStatistics[1].dump(), R"({"level_number":1,"level_score":100,"level_star":0})");
    // And it is in the file.
    GameData again;
    again.LoadGameData();
    EXPECT_EQ(again.GetLevelScore(3), 5000);
    EXPECT_EQ(again.GetLevelStar(3), 3);
}

TEST_F(GameDataTest, ABetterResultRaisesWhatItBeatsAndLowersNothing) {
    struct Case {
        const char* what;
        int score, stars;  // the new result, after a stored 5000 with 2 stars
        int keptScore, keptStars;
    } const cases[] = {
        {"higher score, fewer stars", 9000, 1, 9000, 2}, {"higher score, no stars", 6000, 0, 6000, 2},
        {"higher score, more stars", 7000, 3, 7000, 3},  {"lower score, more stars", 100, 3, 5000, 3},
        {"lower score, fewer stars", 100, 1, 5000, 2},   {"the same again", 5000, 2, 5000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the store would load the record of the previous case, and its 9000 points
        // would outrank the 5000 this case starts from.
        std::filesystem::remove(GameData::FilePath());
        auto gd = CreateWithCodeDefaults();
        gd->SaveLevelStatistics(4, 5000, 2);
        // Score and stars are compared separately. After 5000 with 2 stars, a result of 100 with 3
        // stars leaves 5000 and 3, a pair that no single game reached.
        gd->SaveLevelStatistics(4, c.score, c.stars);
        EXPECT_EQ(gd->GetLevelScore(4), c.keptScore);
        EXPECT_EQ(gd->GetLevelStar(4), c.keptStars);
        GameData again;
        again.LoadGameData();
        EXPECT_EQ(again.GetLevelScore(4), c.keptScore) << "as saved";
        EXPECT_EQ(again.GetLevelStar(4), c.keptStars) << "as saved";
    }
}

TEST_F(GameDataTest, EverySaveRewritesTheWholeRecord) {
    auto gd = CreateWithCodeDefaults();
    gd->playerCoin = 42;  // changed directly, as callers do, not saved yet
    // Pairs each saving method with the field it must change, so one loop can cover them all.
    struct {
        void (GameData::*save)(int);
        int32_t GameData::*field;
    } saves[] = {
        {&GameData::SavePlayerCoin, &GameData::playerCoin},
        {&GameData::SaveOpendedLevel, &GameData::openedLevel},
        {&GameData::SaveSingleBreaker, &GameData::singleBreaker},
        {&GameData::SaveRowBreaker, &GameData::rowBreaker},
        {&GameData::SaveColumnBreaker, &GameData::columnBreaker},
        {&GameData::SaveRainbowBreaker, &GameData::rainbowBreaker},
        {&GameData::SaveOvenBreaker, &GameData::ovenBreaker},
        {&GameData::SaveBeginFiveMoves, &GameData::beginFiveMoves},
        {&GameData::SaveBeginRainbow, &GameData::beginRainbow},
        {&GameData::SaveBeginBombBreaker, &GameData::beginBombBreaker},
    };
    // Each method gets a different number, 10 to 19, so a value that lands in the wrong field can
    // not match by chance.
    int value = 10;
    for (auto s : saves) {
        (gd.get()->*s.save)(value);
        EXPECT_EQ(gd.get()->*s.field, value);
        GameData reread;
        ASSERT_TRUE(reread.LoadGameData());
        // Comparing every field after each save catches a method that writes its own value but
        // loses or resets another.
        for (auto other : saves) EXPECT_EQ(reread.*other.field, gd.get()->*other.field);
        ++value;
    }
    // SaveRowBreaker is fourth in the list, so it received 10 + 3 = 13.
    EXPECT_EQ(gd->GetRowBreaker(), 13);
    // Negative values are stored as given: callers check prices.
    gd->SavePlayerCoin(-7);
    GameData reread;
    reread.LoadGameData();
    EXPECT_EQ(reread.playerCoin, -7);
}

TEST_F(GameDataTest, UnusableFilesFailCleanlyAndAreMovedAsideBeforeTheNextSave) {
    // Puts a readable coin count of 77 in front of the faulty part, which shows how far the loader
    // came before it gave up.
    auto valid = [](const std::string& tail) { return std::string(R"({"player_coin":77,)") + tail; };
    struct Case {
        const char* what;
        std::string bytes;
        // A part of the expected error text, looked up in lastLoadError.
        const char* fault;
        // Coins expected after the load. 0 means that no coin count was read, and the check below
        // then expects the starting 500.
        int32_t coin;
    };
    // The cases go from the wrapper to the JSON and then to the single fields. Fields are read in
    // order, so a bad "opened_level" still leaves 77 coins; 2147483648 is one more than a 32-bit
    // integer holds. The deeply nested record is refused before any field is read, so its 77 does
    // not count.
    const Case cases[] = {
        {"empty file", "", "too short", 0},
        {"plain JSON without the wrapper", R"({"player_coin":1})", "too short", 0},
        {"truncated", ProgressFixture("truncated.dat"), "runs past the end", 0},
        {"length past the end", ProgressFixture("length_too_long.dat"), "runs past the end", 0},
        {"six-byte prefix", ProgressFixture("six_byte_prefix.dat"), "longer than 5 bytes", 0},
        {"length above the 32-bit range",
         [] {
             auto b = ProgressFixture("new_player.dat");
             // The two-byte length at offset 22 becomes a five-byte one, still an allowed prefix
             // size. It encodes 4294967295, which is more than a signed 32-bit length can hold.
             b.replace(22, 2, "\xff\xff\xff\xff\x0f");
             return b;
         }(),
         "the string length is out of range", 0},
        {"trailing bytes", ProgressFixture("new_player.dat") + "x", "unexpected bytes after the message end", 0},
        {"not a string record",
         [] {
             auto b = ProgressFixture("new_player.dat");
             // One byte of a good file changes while its length and text stay valid, so the kind
             // of record alone causes the refusal.
             b[17] = 0x05;
             return b;
         }(),
         "not a string", 0},
        {"not JSON", ProgressFile::Wrap("{\"player_coin\":"), "not JSON", 0},
        {"not an object", ProgressFile::Wrap("[1,2]"), "not an object", 0},
        {"key missing", ProgressFile::Wrap(valid("\"opened_level\":2}")), "missing \"single_breaker\"", 77},
        {"fraction", ProgressFile::Wrap(valid("\"opened_level\":2.5}")), "\"opened_level\" is not a 32-bit integer",
         77},
        {"out of range", ProgressFile::Wrap(valid("\"opened_level\":2147483648}")), "not a 32-bit integer", 77},
        {"text that is no number", ProgressFile::Wrap(valid("\"opened_level\":\"two\"}")), "not a 32-bit integer", 77},
        {"boolean", ProgressFile::Wrap(valid("\"opened_level\":true}")), "not a 32-bit integer", 77},
        {"statistics not an array",
         ProgressFile::Wrap(valid(
             R"("opened_level":1,"single_breaker":0,"row_breaker":0,"column_breaker":0,"rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,"level_statistics":{}})")),
         "\"level_statistics\" is not an array", 77},
        {"statistics holding numbers",
         ProgressFile::Wrap(valid(
             R"("opened_level":1,"single_breaker":0,"row_breaker":0,"column_breaker":0,"rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,"level_statistics":[1]})")),
         "holds something other than objects", 77},
        {"invalid UTF-8", ProgressFile::Wrap("{\"player_coin\":\"\xff\"}"), "not JSON", 0},
        // Copying a record this deep used to overflow the stack before the file could be moved aside.
        {"80,000 nested arrays in a record",
         ProgressFile::Wrap(valid(
             R"("opened_level":1,"single_breaker":0,"row_breaker":0,"column_breaker":0,"rainbow_breaker":0,"oven_breaker":0,"begin_five_moves":0,"begin_rainbow":0,"begin_bomb_breaker":0,"level_statistics":[{"level_number":)" +
             std::string(80000, '[') + std::string(80000, ']') + "}]}")),
         "nested more than", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves nothing from the previous case, so the count of kept files at the end belongs to
        // this case alone.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
        WriteAll(path, c.bytes);
        // Log lines and notices outlive a GameData, and a line left by an earlier case would
        // satisfy the checks below.
        Debug::ClearLines();
        PlayerNotice::ResetForTest();
        GameData gd;
        gd.Initialise();
        EXPECT_NE(gd.lastLoadError().find(c.fault), std::string::npos) << gd.lastLoadError();
        EXPECT_TRUE(Debug::HasLine("GameData: can not read " + path));
        // Fields read before the fault keep their new value; the rest their defaults.
        EXPECT_EQ(gd.playerCoin, c.coin == 0 ? 500 : c.coin);
        // Creation keeps it aside at once and tells the player where, naming the file only.
        ASSERT_FALSE(gd.movedAsidePath().empty());
        EXPECT_EQ(ReadAll(gd.movedAsidePath()), c.bytes);
        EXPECT_TRUE(Debug::HasLine("was moved to " + gd.movedAsidePath()));
        const std::string kept = std::filesystem::path(gd.movedAsidePath()).filename().string();
        EXPECT_EQ(PlayerNotice::TakePending(),
                  std::vector<std::string>{"Your saved progress could not be read; it was kept as " + kept + "."});

        gd.SaveSingleBreaker(9);
        // The new save goes to the original name and must leave the kept copy untouched, as it is
        // the player's only chance to recover the old progress.
        EXPECT_EQ(ReadAll(gd.movedAsidePath()), c.bytes);
        GameData reread;
        ASSERT_TRUE(reread.LoadGameData());
        EXPECT_TRUE(reread.lastLoadError().empty());
        EXPECT_EQ(reread.singleBreaker, 9);
        // Only the first save moves it.
        gd.SaveSingleBreaker(10);
        // Kept copies are recognised by "unreadable" in their name. A second one would mean that
        // the store had moved its own good save aside.
        size_t aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find("unreadable") != std::string::npos) ++aside;
        EXPECT_EQ(aside, 1u);
    }
}

TEST_F(GameDataTest, OnlyACompletedSaveIsReported) {
    GameData gd;
    // The counter runs for the whole process, so the test compares with its starting value and not
    // with fixed numbers.
    int64_t before = PersistentStorage::SavesReported();
    ASSERT_TRUE(gd.SaveGameData(gd.PrepareGameData()));
    EXPECT_EQ(PersistentStorage::SavesReported(), before + 1);
    WriteAll(dir.file("plain"), "x");
    // The same store now fails, which shows that the folder is looked up at each save and not
    // remembered from the first.
    Application::SetPersistentDataPath(dir.file("plain/data"));
    EXPECT_FALSE(gd.SaveGameData(gd.PrepareGameData()));
    EXPECT_EQ(PersistentStorage::SavesReported(), before + 1);
}

TEST_F(GameDataTest, SomethingOtherThanAFileNamedLikeTheSaveIsRefusedAtOnceAndMovedAside) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* fault;
    };
    const Case cases[] = {
        // Opening a pipe with no writer used to block the start for good.
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "is a folder"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"a file past the size cap",
         [](const std::string& p) {
             WriteAll(p, "x");
             // Stretches the one-byte file to one byte past the cap, which tests the limit without
             // building that much content in memory.
             std::filesystem::resize_file(p, ProgressFile::kMaxFileBytes + 1);
         },
         "larger than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a symbolic link itself and not its target, so clearing up after the
        // /dev/zero case does not touch the device.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
        // A failed ASSERT inside the lambda returns from the lambda only; the test would go on,
        // and the checks below would then fail too.
        c.make(path);
        GameData gd;
        gd.Initialise();
        EXPECT_NE(gd.lastLoadError().find(c.fault), std::string::npos) << gd.lastLoadError();
        EXPECT_EQ(gd.playerCoin, 500);
        EXPECT_FALSE(gd.movedAsidePath().empty()) << "the odd file is kept aside";
        // This works only if the odd entry has left the original name, because the new save needs
        // that name for a regular file.
        gd.SaveSingleBreaker(4);
        GameData reread;
        ASSERT_TRUE(reread.LoadGameData());
        EXPECT_EQ(reread.lastLoadError(), "");
        EXPECT_EQ(reread.singleBreaker, 4);
    }
}

TEST_F(GameDataTest, ALeftoverTemporaryFileNeitherRedirectsNorStopsTheSave) {
    // The leftovers are placed at the save path with ".tmp" added. The victim is the file that a
    // write through such a link would destroy.
    const std::string tmp = path + ".tmp", victim = dir.file("victim.txt");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to another file", [&] { std::filesystem::create_symlink(victim, tmp); }},
        {"a link to nowhere", [&] { std::filesystem::create_symlink(dir.file("nowhere"), tmp); }},
        {"a stale file", [&] { WriteAll(tmp, "half a save"); }},
        {"an empty folder", [&] { std::filesystem::create_directory(tmp); }},
        {"a folder with a file in it",
         [&] {
             std::filesystem::create_directory(tmp);
             WriteAll(tmp + "/inside", "x");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
        WriteAll(victim, "not the game's");
        c.make();
        std::string error;
        // The writer has to cope with whatever holds the temporary name, including a folder that
        // is not empty, and still put the new bytes at the real path.
        ASSERT_TRUE(ProgressFile::WriteFileAtomically(path, "new bytes", error)) << error;
        EXPECT_EQ(ReadAll(path), "new bytes");
        EXPECT_EQ(ReadAll(victim), "not the game's");
        // Writing through the dangling link would create its target, so the target must still be
        // absent.
        EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
        // If the writer renamed the leftover link into place, the save itself would become a link
        // and later writes could end up elsewhere.
        EXPECT_FALSE(std::filesystem::is_symlink(path));
    }
}

TEST_F(GameDataTest, WriteFailureIsLoggedTheValuesStayChangedAndThePlayerIsToldOnce) {
    // A data folder below a plain file can never be created or written.
    WriteAll(dir.file("plain"), "x");
    Application::SetPersistentDataPath(dir.file("plain/data"));
    PlayerNotice::ResetForTest();
    GameData gd;
    Debug::ClearLines();
    EXPECT_FALSE(gd.SaveGameData(gd.PrepareGameData()));
    // A second failing save: the new coin count stays in memory, and the list of notices below
    // still holds a single entry for both failures.
    gd.SavePlayerCoin(30);
    EXPECT_EQ(gd.playerCoin, 30);
    EXPECT_TRUE(Debug::HasLine("GameData: can not create"));
    EXPECT_EQ(PlayerNotice::TakePending(), std::vector<std::string>{"Progress can not be saved: not a directory."});
}

// Runs 300 rounds on one save file. In each, a child process saves without pause and reports every
// finished save through a pipe; the parent kills it at a random moment and then loads what is on
// disk.
TEST_F(GameDataTest, KilledWhileSavingTheFileAlwaysLoadsAndIsNeverOlderThanTheLastCompletedSave) {
    // A fixed seed repeats the same delays on every run, though where the kill lands still depends
    // on scheduling.
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    int32_t previous = -1;  // coins in the file after the last round
    for (int round = 0; round < 300; ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipefd[0]);
            Debug::SetEcho(false);
            GameData gd;
            gd.LoadGameData();
            // Counting goes on from the coins in the file, so every round writes higher numbers
            // than the one before. The loop has no end: the child leaves by the kill or through
            // _exit and never returns into the test runner.
            for (int32_t i = gd.playerCoin + 1;; ++i) {
                gd.playerCoin = i;
                // Saves the whole record, including the coins set just above. Levels cycle from 1
                // to 50 and the score i is higher than any before it, so there is a better result
                // to store each time.
                gd.SaveLevelStatistics(i % 50 + 1, i, i % 4);  // grows the record too
                // Sent only after the save has returned, so a number in the pipe proves that this
                // save was completed. _exit skips the destructors, which would otherwise remove
                // the folder the parent still uses.
                if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        // The parent must give up its own writing end, or the reading loop after the kill would
        // wait forever for the pipe to close.
        close(pipefd[1]);
        // Wait for the first completed save, then kill at a random moment of the ones after it,
        // however fast this machine saves.
        int32_t last = -1, v = 0;
        ASSERT_EQ(read(pipefd[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Once the child is gone it can write nothing more, while the numbers already in the pipe
        // stay readable; the last of them is the newest confirmed save.
        waitpid(child, &status, 0);
        while (read(pipefd[0], &v, sizeof v) == sizeof v) last = v;
        close(pipefd[0]);

        GameData gd;
        auto text = gd.LoadGameData();
        ASSERT_TRUE(text.has_value()) << "round " << round;
        ASSERT_TRUE(gd.lastLoadError().empty()) << "round " << round << ": " << gd.lastLoadError();
        // The last completed save is there, or the one in flight when the kill came.
        EXPECT_GE(gd.playerCoin, last) << "round " << round;
        // The kill can fall between a finished save and its report. With 120 as the last number
        // received, the file may hold 120 or 121, but nothing older or newer.
        EXPECT_LE(gd.playerCoin, last + 1) << "round " << round;
        // Each round waits for at least one completed save that starts above the old value, so the
        // coins must grow strictly from round to round.
        EXPECT_GT(gd.playerCoin, previous) << "round " << round;
        previous = gd.playerCoin;
    }
}

TEST(InitialPreferences, SeedsTheSoundSwitchesOnlyWhenAbsent) {
    test::TempDir dir;
    Application::SetPersistentDataPath(dir.path());
    ASSERT_TRUE(PlayerPrefs::Open(dir.file("prefs.sqlite")));
    // One switch is stored as off beforehand and the other is absent, so a single call to Seed
    // shows both outcomes.
    PlayerPrefs::SetInt("sound_on", 0);
    InitialPreferences::Seed();
    // The fallback of -1 is neither on nor off, so a key that was never written can not pass as a
    // stored value.
    EXPECT_EQ(PlayerPrefs::GetInt("music_on", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("sound_on", -1), 0);
    PlayerPrefs::SetInt("music_on", 0);
    // Seeding again, as on a later start, must not undo the choice made in between.
    InitialPreferences::Seed();
    EXPECT_EQ(PlayerPrefs::GetInt("music_on", -1), 0);
    // Closes the database before the temporary folder that holds its file goes out of scope.
    PlayerPrefs::Close();
}

TEST(GameDataSingleton, FirstStoreServesEveryScene) {
    test::TempDir dir;
    Application::SetPersistentDataPath(dir.path());
    Engine::Reset();
    RegisterLevel();
    // Each load of this scene creates another GameData, which is what puts the single instance to
    // the test.
    SceneManager::Register("Map", [] { GameObject::Create("GameData")->AddComponent<GameData>(); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Map"));
    GameData* first = GameData::instance;
    ASSERT_NE(first, nullptr);
    first->SavePlayerCoin(321);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Map"));
    // The tick lets the engine finish the scene change; after it the second scene's own store is
    // gone and just the first is found.
    Engine::Tick(1.0 / 60);
    EXPECT_EQ(GameData::instance, first);
    EXPECT_EQ(GameData::instance->playerCoin, 321);
    EXPECT_EQ(GameObject::FindObjectsOfType<GameData>().size(), 1u);
    auto dump = GameData::DumpState();
    // The state dump and the save text come from the same record, so both must list the same keys
    // in the same order.
    EXPECT_EQ(dump.dump(), first->PrepareGameData());
    auto state = StateDump::Build();
    ASSERT_TRUE(state.contains("progress"));
    EXPECT_EQ(state["progress"]["player_coin"], 321);
    EXPECT_EQ(state["progress"]["level_statistics"], nlohmann::json::array());
    // Reset destroys the store that scene changes leave alone. The instance pointer must be
    // cleared with it, and the "progress" section then drops out of the dump instead of appearing
    // as null.
    Engine::Reset();
    EXPECT_EQ(GameData::instance, nullptr);
    EXPECT_TRUE(GameData::DumpState().is_null());
    EXPECT_FALSE(StateDump::Build().contains("progress"));
}

}  // namespace
}  // namespace pondara
