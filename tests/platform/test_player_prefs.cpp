/*
 * Exercises a key/value settings store kept in an SQLite file, from plain reads and writes to
 * damaged, unopenable and locked databases. The store is static state shared by the whole process,
 * so the tests finish by closing it and work in temporary folders of their own. Results are
 * checked through the getters, through a second SQLite connection to the same file, through the
 * count of reported saves and through the logged lines. Close matters for more than tidiness: it
 * is also the last moment at which changes held back by a lock can be written.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/log.h"
#include "platform/persistent_storage.h"
#include "platform/player_prefs.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

// gtest builds a new fixture object for each test, so dir is a new folder and no key carries over
// from one test to the next.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An implicit opening looks for prefs.sqlite in the data folder, so both ways of opening
        // name the same file here.
        Application::SetPersistentDataPath(dir.path());
        ASSERT_TRUE(PlayerPrefs::Open(dir.file("prefs.sqlite")));
    }
    // TearDown runs before the fixture's members are destroyed, so the store is closed before dir
    // goes away.
    void TearDown() override { PlayerPrefs::Close(); }
    test::TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesKeepTheirKindAndSurviveReopening) {
    PlayerPrefs::SetInt("music_on", 1);
    PlayerPrefs::SetInt("negative", -42);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("DateDaily", "12/23/2026 04:00:00");
    // The quote in this key would end a string literal if the SQL were built by pasting text
    // together. Reading the pair back below shows that keys and values are handled as data.
    PlayerPrefs::SetString("weird key ' ; DROP TABLE prefs; --", "value with 'quotes' and \"more\"");
    // The literal is split because a hex escape takes in every hex digit that follows it: without
    // the break, the final e would be read as part of \x9F.
    PlayerPrefs::SetString("utf8",
                           "gr\xC3\xBC\xC3\x9F"
                           "e");

    // Closing and opening the same path again makes the reads below depend on what reached the
    // file, not on values left in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(dir.file("prefs.sqlite")));
    EXPECT_EQ(PlayerPrefs::GetInt("music_on"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("negative"), -42);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("DateDaily"), "12/23/2026 04:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("weird key ' ; DROP TABLE prefs; --"), "value with 'quotes' and \"more\"");
    EXPECT_EQ(PlayerPrefs::GetString("utf8"),
              "gr\xC3\xBC\xC3\x9F"
              "e");
}

TEST_F(PlayerPrefsTest, MissingKeysAndOtherKindsGiveTheDefault) {
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    // Numeric text on purpose: "12" could be parsed as a number, yet GetInt must still give its
    // default for it.
    PlayerPrefs::SetString("s", "12");
    EXPECT_FALSE(PlayerPrefs::HasKey("nothing"));
    EXPECT_EQ(PlayerPrefs::GetInt("nothing", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("nothing", "x"), "x");
    // A key read as another kind behaves as absent for that kind.
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    // Numbers are not converted either: 2.5 is not cut down to 2 here, and the integer 7 is not
    // widened to 7.0 on the next line.
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    // Overwriting with another kind replaces the value and its kind.
    PlayerPrefs::SetString("i", "now text");
    EXPECT_EQ(PlayerPrefs::GetString("i"), "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("i", 5), 5);
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    // The key b shows that DeleteKey removes one entry only, and it leaves DeleteAll something to
    // remove.
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::All().empty());
}

TEST_F(PlayerPrefsTest, AllGivesNumbersAndStrings) {
    PlayerPrefs::SetInt("TUTORIAL_HOCA", 3);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetString("SAVEBUYFISH_HOCA", "1,0,1");
    auto all = PlayerPrefs::All();
    // The comparison also fixes the order of the keys. They come sorted by byte value, capitals
    // before small letters, although TUTORIAL_HOCA was written first.
    EXPECT_EQ(all.dump(), R"({"SAVEBUYFISH_HOCA":"1,0,1","TUTORIAL_HOCA":3,"f":0.5})");
}

TEST_F(PlayerPrefsTest, EachWriteIsVisibleToAnotherConnectionAtOnce) {
    // Committed at once: a second reader (as after a crash) sees the row without any close.
    PlayerPrefs::SetInt("numbershowAdsWin", 2);
    sqlite3* other = nullptr;
    // The store is still open at this point. A separate connection sees committed data only, so
    // finding the row proves that SetInt left no transaction pending.
    ASSERT_EQ(sqlite3_open_v2(dir.file("prefs.sqlite").c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'numbershowAdsWin'", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // prepared statements.
    sqlite3_finalize(st);
    sqlite3_close(other);
}

// A web page copies its save folder into the browser's storage after each reported save: every
// completed write must be reported, and nothing else.
TEST_F(PlayerPrefsTest, EveryCompletedWriteIsReportedAsASaveAndReadsAreNot) {
    // Written before the loop, so this save falls outside the difference taken for each case.
    PlayerPrefs::SetInt("seed", 1);
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing and call
        // static methods.
        void (*run)();
        int64_t saves;
    };
    const Case cases[] = {
        {"SetInt", [] { PlayerPrefs::SetInt("a", 1); }, 1},
        {"SetFloat", [] { PlayerPrefs::SetFloat("b", 0.5f); }, 1},
        {"SetString", [] { PlayerPrefs::SetString("c", "x"); }, 1},
        {"DeleteKey", [] { PlayerPrefs::DeleteKey("a"); }, 1},
        {"DeleteAll", [] { PlayerPrefs::DeleteAll(); }, 1},
        {"reads",
         [] {
             PlayerPrefs::GetInt("seed");
             PlayerPrefs::GetString("c");
             PlayerPrefs::HasKey("b");
             PlayerPrefs::All();
         },
         0},
    };
    // The cases share one store and depend on their order: DeleteKey finds the "a" that SetInt
    // wrote, and the reads run after DeleteAll, on an empty store, where they must still report
    // nothing.
    for (const auto& c : cases) {
        int64_t before = PersistentStorage::SavesReported();
        c.run();
        EXPECT_EQ(PersistentStorage::SavesReported() - before, c.saves) << c.what;
    }
}

// SQLite takes ":memory:" as the name of a database without a file. Reads, writes and kinds must
// work as they do on disk, but no save is reported and the data folder stays empty.
TEST(PlayerPrefsInMemory, KeepsValuesForTheProcessOnlyAndWritesNothing) {
    test::TempDir dir;
    Application::SetPersistentDataPath(dir.path());
    // Taken before Open, so a save reported by the opening itself would show up as well.
    int64_t saves = PersistentStorage::SavesReported();
    ASSERT_TRUE(PlayerPrefs::Open(":memory:"));
    EXPECT_EQ(PlayerPrefs::OpenPath(), ":memory:");
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetString("s", "12");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::All().dump(), R"({"f":0.5,"i":7,"s":"12"})");
    EXPECT_EQ(PersistentStorage::SavesReported(), saves);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no database file beside the game's";
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::All().empty());
    // Set just before closing, so that a value surviving into the next store would be noticed.
    PlayerPrefs::SetInt("i", 8);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::OpenPath(), "");
    ASSERT_TRUE(PlayerPrefs::Open(":memory:"));
    EXPECT_FALSE(PlayerPrefs::HasKey("i")) << "a new store in memory starts empty";
    PlayerPrefs::Close();
}

// Open is not called in this test: the first SetInt opens prefs.sqlite in the current data folder
// by itself.
TEST(PlayerPrefsImplicit, OpensItselfInTheDataFolderAndFollowsItWhenItChanges) {
    PlayerPrefs::Close();
    test::TempDir first, second;
    Application::SetPersistentDataPath(first.path());
    PlayerPrefs::SetInt("sound_on", 0);
    EXPECT_TRUE(std::filesystem::exists(first.file("prefs.sqlite")));
    EXPECT_EQ(PlayerPrefs::OpenPath(), first.file("prefs.sqlite"));

    Application::SetPersistentDataPath(second.path());
    // This read alone makes the store change folders. The second folder's database is new, so the
    // value written to the first is not found, and the file exists afterwards.
    EXPECT_FALSE(PlayerPrefs::HasKey("sound_on"));
    EXPECT_TRUE(std::filesystem::exists(second.file("prefs.sqlite")));
    PlayerPrefs::Close();
}

TEST(PlayerPrefsFailure, DamagedDatabaseIsKeptAsideAndANewOneServes) {
    PlayerPrefs::Close();
    test::TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    // An SQLite file has to start with a fixed header text. These 4096 equal bytes do not, so
    // SQLite rejects the file as no database.
    std::string garbage(4096, '\x5a');
    { std::ofstream(path, std::ios::binary) << garbage; }
    // Lines logged by earlier tests could satisfy HasLine, so the log is emptied first.
    Debug::ClearLines();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_TRUE(Debug::HasLine("is damaged"));
    PlayerPrefs::SetInt("music_on", 0);
    // The default 1 differs from the stored 0, so a replacement store that silently dropped the
    // write would be caught.
    EXPECT_EQ(PlayerPrefs::GetInt("music_on", 1), 0);
    size_t aside = 0;
    // rfind with position 0 can match at the start only, which makes it a prefix test.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.sqlite.unreadable-", 0) == 0) {
            ++aside;
            std::ifstream in(e.path(), std::ios::binary);
            // The extra parentheses around the first iterator keep this line from being parsed as
            // a function declaration.
            std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(kept, garbage);
        }
    EXPECT_EQ(aside, 1u);
    PlayerPrefs::Close();
}

// The name of a file moved aside carries a time stamp that changes once a second, so two damaged
// files in the same second would want the same name. The test occupies the likely names first,
// then damages the database twice, and expects all five files to remain.
TEST(PlayerPrefsFailure, DamagedDatabasesMovedAsideInOneSecondKeepEveryCopy) {
    PlayerPrefs::Close();
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    // Files kept from earlier under the names of this second and the next two: none may be lost.
    std::vector<std::string> earlier;
    // Covers now, now + 1 and now + 2, so a copy made a little later still meets a name that is
    // taken.
    for (std::time_t t = std::time(nullptr), end = t + 3; t < end; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        // Eight digits, a dash and six digits make 15 characters, so 32 bytes leave room for the
        // terminating zero.
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(path + ".unreadable-" + stamp);
        std::ofstream(earlier.back(), std::ios::binary) << "earlier " << stamp;
    }
    // Different fill bytes let the counts below tell the two copies apart.
    const std::string first(4096, '\x5a'), second(4096, '\x6b');
    // Opening the ofstream truncates the file, so the second round overwrites the working database
    // that the first Open left behind.
    for (const auto* garbage : {&first, &second}) {
        { std::ofstream(path, std::ios::binary) << *garbage; }
        ASSERT_TRUE(PlayerPrefs::Open(path));
        PlayerPrefs::Close();
    }
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().rfind("prefs.sqlite.unreadable-", 0) != 0) continue;
        std::ifstream in(e.path(), std::ios::binary);
        kept.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // 3 earlier files + 2 new copies = 5. A smaller number would mean that one copy replaced
    // another.
    EXPECT_EQ(kept.size(), earlier.size() + 2);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), first), 1);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), second), 1);
    // The contents are read too, to show that the names taken beforehand still hold their own
    // text.
    for (const auto& name : earlier) {
        std::ifstream in(name, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.rfind("earlier ", 0), 0u) << name;
    }
}

TEST(PlayerPrefsFailure, UnusableDatabaseLogsOnceAndGivesDefaults) {
    PlayerPrefs::Close();
    test::TempDir dir;
    // A folder where the database file should be: SQLite can not open it.
    std::filesystem::create_directories(dir.file("prefs.sqlite"));
    Debug::ClearLines();
    EXPECT_FALSE(PlayerPrefs::Open(dir.file("prefs.sqlite")));
    EXPECT_TRUE(Debug::HasLine("PlayerPrefs: can not open"));

    // Implicit opening in a bad folder: defaults, no crash, one diagnostic for many calls.
    Application::SetPersistentDataPath(dir.path());
    Debug::ClearLines();
    for (int i = 0; i < 5; ++i) {
        // Each call meets a store that can not be opened: the write is dropped, so the read gives
        // -3 and not i.
        PlayerPrefs::SetInt("k", i);
        EXPECT_EQ(PlayerPrefs::GetInt("k", -3), -3);
    }
    size_t failures = 0;
    for (const auto& l : Debug::Lines())
        if (l.find("can not open") != std::string::npos) ++failures;
    // Five passes make ten calls but one line, so the failure has to be remembered between calls.
    EXPECT_EQ(failures, 1u);
    PlayerPrefs::Close();
}

// Another program holding prefs.sqlite: the game neither waits for it nor loses a setting.
TEST(PlayerPrefsLocked, ChangesStayInMemoryAndAreWrittenOnceTheLockIsGone) {
    struct Case {
        const char* what;
        const char* lock;  // what the other program runs
        bool lockedAtStart;
        bool writtenByClose;  // else by the next write
    };
    // BEGIN IMMEDIATE takes the write lock and leaves reading possible. BEGIN EXCLUSIVE also shuts
    // out readers, except in WAL mode, so a store opened under it may be unable to load the
    // existing values.
    const Case cases[] = {
        {"writer, later, next write", "BEGIN IMMEDIATE", false, false},
        {"writer, later, close", "BEGIN IMMEDIATE", false, true},
        {"writer, at start, next write", "BEGIN IMMEDIATE", true, false},
        {"exclusive, later, next write", "BEGIN EXCLUSIVE", false, false},
        {"exclusive, at start, next write", "BEGIN EXCLUSIVE", true, false},
        {"exclusive, at start, close", "BEGIN EXCLUSIVE", true, true},
    };
    for (const auto& c : cases) {
        PlayerPrefs::Close();
        test::TempDir dir;
        const std::string path = dir.file("prefs.sqlite");
        ASSERT_TRUE(PlayerPrefs::Open(path)) << c.what;
        // Three rows with different fates under the lock: music_on is overwritten, sound_on is
        // deleted and TUTORIAL_HOCA is left alone.
        PlayerPrefs::SetInt("music_on", 1);
        PlayerPrefs::SetInt("sound_on", 1);
        PlayerPrefs::SetInt("TUTORIAL_HOCA", 3);
        PlayerPrefs::Close();

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        auto lock = [&] { ASSERT_EQ(sqlite3_exec(other, c.lock, nullptr, nullptr, nullptr), SQLITE_OK) << c.what; };
        // Locking before Open checks that opening succeeds under a lock. Locking after it stands
        // for a lock that arrives during play.
        if (c.lockedAtStart) lock();
        Debug::ClearLines();
        ASSERT_TRUE(PlayerPrefs::Open(path)) << c.what;
        if (!c.lockedAtStart) lock();

        int64_t saves = PersistentStorage::SavesReported();
        // Thirty calls meet the lock, yet a single notice is expected for all of them.
        for (int i = 0; i < 10; ++i) {
            PlayerPrefs::SetInt("music_on", 0);
            PlayerPrefs::SetString("DateDaily", "12/25/2026 10:00:00");
            PlayerPrefs::DeleteKey("sound_on");
        }
        // Reads must answer from the pending changes: music_on gives 0 while the file still holds
        // 1, and sound_on is gone while its row is still there.
        EXPECT_EQ(PlayerPrefs::GetInt("music_on", 1), 0) << c.what;
        EXPECT_EQ(PlayerPrefs::GetString("DateDaily"), "12/25/2026 10:00:00") << c.what;
        EXPECT_FALSE(PlayerPrefs::HasKey("sound_on")) << c.what;
        EXPECT_EQ(PersistentStorage::SavesReported(), saves) << c.what << ": nothing was written yet";
        size_t notices = 0;
        for (const auto& l : Debug::Lines())
            if (l.find("is locked") != std::string::npos) ++notices;
        EXPECT_EQ(notices, 1u) << c.what;

        // COMMIT ends the other connection's transaction and so releases its lock. Nothing tells
        // the store about it, so the pending changes wait for its next write or for Close.
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << c.what;
        if (c.writtenByClose)
            PlayerPrefs::Close();
        else
            PlayerPrefs::SetInt("numbershowAdsWin", 2);
        // The pending changes go out together as one save. In the "next write" cases the new key
        // is part of it, so the count still rises by 1 and not by 2.
        EXPECT_EQ(PersistentStorage::SavesReported(), saves + 1) << c.what;
        // Once closed, a getter would open a store implicitly, so this is checked only while the
        // store is still open.
        if (!c.writtenByClose) {
            // Values the database held all along are there once it can be read.
            EXPECT_EQ(PlayerPrefs::GetInt("TUTORIAL_HOCA"), 3) << c.what;
        }

        // Reads through the other connection, so the answer is what the file holds and not what
        // the store remembers.
        auto stored = [&](const char* key) {
            sqlite3_stmt* st = nullptr;
            std::string out = "absent";
            if (sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK)
                return std::string("unreadable");
            // SQLITE_STATIC means that SQLite makes no copy of the key, so key must stay valid
            // until the statement is finalized.
            sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
            // sqlite3_column_text turns a stored integer into text, which is why music_on is
            // compared with "0" below.
            if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
            return out;
        };
        EXPECT_EQ(stored("music_on"), "0") << c.what;
        EXPECT_EQ(stored("DateDaily"), "12/25/2026 10:00:00") << c.what;
        EXPECT_EQ(stored("sound_on"), "absent") << c.what;
        EXPECT_EQ(stored("TUTORIAL_HOCA"), "3") << c.what;
        EXPECT_EQ(stored("numbershowAdsWin"), c.writtenByClose ? "absent" : "2") << c.what;
        sqlite3_close(other);
    }
    PlayerPrefs::Close();
}

// The lock is still held when Close runs, so the change can not reach the file. Close has to
// return all the same and log how many settings were not written.
TEST(PlayerPrefsLocked, ALockThatOutlivesTheGameIsReportedAtClose) {
    PlayerPrefs::Close();
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // One changed key, hence the 1 in the expected message.
    PlayerPrefs::SetInt("music_on", 0);
    Debug::ClearLines();
    PlayerPrefs::Close();
    EXPECT_TRUE(Debug::HasLine("1 changed settings could not be written")) << Debug::Lines().size();
    // The lock is released only after Close has returned, which is what sets this test apart from
    // the cases above.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST(PlayerPrefsFailure, AFailedWriteIsNoSave) {
    test::TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.file("prefs.sqlite")));
    PlayerPrefs::SetInt("k", 1);
    // Another program removed the table under us: the write fails and is no save.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("prefs.sqlite").c_str(), &other), SQLITE_OK);
    // Outside a transaction the DROP is committed at once, so the store's own connection finds the
    // table missing at its next statement.
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    int64_t before = PersistentStorage::SavesReported();
    Debug::ClearLines();
    // A set and a delete both fail here, and neither may raise the count.
    PlayerPrefs::SetInt("k", 2);
    PlayerPrefs::DeleteKey("k");
    EXPECT_EQ(PersistentStorage::SavesReported(), before);
    EXPECT_TRUE(Debug::HasLine("PlayerPrefs"));
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace pondara
