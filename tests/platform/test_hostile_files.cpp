// Files that come from outside the game: what reading them must survive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/folder_lock.h"
#include "platform/json_limits.h"
#include "platform/move_aside.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

// Each row carries a function that builds its input and returns the path, run only when its turn
// comes. The rows share one temporary folder, so their file names must differ, and no row may
// create the name "missing". The cap itself is allowed: 100 bytes are read, 101 are refused.
TEST(ReadWholeFile, RefusesWhatIsNoSmallRegularFile) {
    test::TempDir dir;
    constexpr size_t kCap = 100;
    struct Case {
        const char* what;
        std::function<std::string()> make;  // returns the path to read
        FileReadStatus status;
        // An empty fault matches whatever the error says, because searching for "" succeeds at
        // position 0. Rows with "" therefore check the status and the bytes, not the message.
        const char* fault;
    };
    const Case cases[] = {
        {"missing", [&] { return dir.file("missing"); }, FileReadStatus::Missing, ""},
        {"below a plain file",
         [&] {
             // The unnamed stream closes at the end of the statement, so the byte is on disk
             // before the path is used. Looking below a plain file fails in the system with
             // ENOTDIR instead of ENOENT, and the reader has to report both as Missing.
             std::ofstream(dir.file("plain")) << "x";
             return dir.file("plain/file");
         },
         FileReadStatus::Missing, ""},
        {"at the cap",
         [&] {
             std::ofstream(dir.file("full")) << std::string(kCap, 'a');
             return dir.file("full");
         },
         FileReadStatus::Read, ""},
        {"one byte past the cap",
         [&] {
             std::ofstream(dir.file("big")) << std::string(kCap + 1, 'a');
             return dir.file("big");
         },
         FileReadStatus::Failed, "larger than 100 bytes"},
        // Endless: only the size check or the capped read stops it.
        {"/dev/zero", [] { return std::string("/dev/zero"); }, FileReadStatus::Failed, "not a regular file"},
        {"a link to /dev/zero",
         [&] {
             std::filesystem::create_symlink("/dev/zero", dir.file("zero"));
             return dir.file("zero");
         },
         FileReadStatus::Failed, "not a regular file"},
        // Would block forever waiting for a writer.
        {"a named pipe",
         [&] {
             mkfifo(dir.file("pipe").c_str(), 0644);
             return dir.file("pipe");
         },
         FileReadStatus::Failed, "not a regular file"},
        {"a folder", [&] { return dir.path(); }, FileReadStatus::Failed, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from "old" shows that a failed read empties the output: bytes left in place
        // would give a size of 3 instead of 0.
        std::string bytes = "old", error;
        EXPECT_EQ(ReadWholeFile(c.make(), kCap, bytes, error), c.status);
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(bytes.size(), c.status == FileReadStatus::Read ? kCap : 0u);
    }
}

TEST(JsonLimits, DeepNestingIsRefusedBeforeAnythingIsBuilt) {
    // Writes all openers and then all closers, so a depth of 2 with square brackets gives [[]].
    // One opener may hold more than one level: {"a":[ opens an object and an array, so 64 rounds
    // of it reach 128 levels.
    auto nested = [](int depth, const char* open, const char* close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* fault;  // "" when it parses
    };
    // The unterminated row must fail for its depth and not for its missing end, so the depth has
    // to be judged before the end of the text matters. The row with 1000 brackets in a string is
    // only one level deep and has to parse.
    const Case cases[] = {
        {"arrays at the limit", nested(kMaxJsonDepth, "[", "]"), ""},
        {"arrays one past the limit", nested(kMaxJsonDepth + 1, "[", "]"), "nested more than 64 levels deep"},
        {"80,000 arrays", nested(80000, "[", "]"), "nested more than"},
        {"objects past the limit", nested(kMaxJsonDepth, "{\"a\":[", "]}"), "nested more than"},
        {"deep and unterminated", std::string(200000, '['), "nested more than"},
        {"brackets inside a string do not count", "[\"" + std::string(1000, '[') + "\"]", ""},
        {"malformed", "{\"a\":", "malformed JSON: parse error"},
        {"empty", "", "malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto doc = ParseJsonBounded<nlohmann::json>(c.text, error);
        EXPECT_EQ(doc.is_discarded(), *c.fault != '\0');
        if (*c.fault)
            EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
    }
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MoveFileAside, NeverReplacesAFileKeptEarlier) {
    // One moment for every case, so that each name collides as it would within one second.
    const std::time_t when = 1798200000;
    // The expected name is built from local time, as the name on disk must be, so the comparison
    // holds in whatever time zone the test runs.
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string suffix = std::string(".unreadable-") + stamp;
    struct Case {
        const char* what;
        std::vector<std::string> taken;  // suffixes present before the move
        bool takenAsDanglingLink;
        std::string expected;
    };
    const Case cases[] = {
        {"a free name", {}, false, suffix},
        {"the stamp taken", {suffix}, false, suffix + "-2"},
        {"the stamp and -2 taken", {suffix, suffix + "-2"}, false, suffix + "-3"},
        {"a gap is filled first", {suffix, suffix + "-3"}, false, suffix + "-2"},
        // A link pointing nowhere still holds the name.
        {"the stamp is a dangling link", {suffix}, true, suffix + "-2"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string path = dir.file("prefs.sqlite");
        std::ofstream(path, std::ios::binary) << "damaged now";
        // Each earlier file ends with its own suffix, so one that was overwritten or swapped for
        // another is noticed below.
        for (const auto& t : c.taken) {
            if (c.takenAsDanglingLink)
                std::filesystem::create_symlink(dir.file("nowhere"), path + t);
            else
                std::ofstream(path + t, std::ios::binary) << "kept earlier" << t;
        }
        std::string error;
        auto moved = MoveFileAside(path, error, when);
        ASSERT_TRUE(moved.has_value()) << c.what << ": " << error;
        EXPECT_EQ(*moved, path + c.expected) << c.what;
        EXPECT_EQ(Contents(*moved), "damaged now") << c.what;
        // symlink_status looks at the name itself without following it, so even a dangling link
        // left at the old path would count as still there.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << c.what;
        for (const auto& t : c.taken) {
            if (c.takenAsDanglingLink)
                EXPECT_TRUE(std::filesystem::is_symlink(path + t)) << c.what;
            else
                EXPECT_EQ(Contents(path + t), "kept earlier" + t) << c.what;
        }
    }

    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(MoveFileAside(dir.file("missing"), error, when).has_value());
    EXPECT_NE(error.find("can not move aside"), std::string::npos) << error;
}

// Both attempts come from one process. A POSIX record lock taken with fcntl belongs to the process
// and would let the second one through, so the lock has to tell two holders apart within a
// process.
TEST(FolderLock, ASecondHolderIsToldAndTheLockEndsWithItsHolder) {
    test::TempDir dir;
    const std::string file = dir.file("game.lock");
    std::unique_ptr<FolderLock> first, second;
    std::string error;
    ASSERT_EQ(FolderLock::Acquire(file, first, error), FolderLock::Result::Locked) << error;
    EXPECT_EQ(FolderLock::Acquire(file, second, error), FolderLock::Result::HeldElsewhere);
    EXPECT_EQ(second, nullptr);
    first.reset();
    EXPECT_EQ(FolderLock::Acquire(file, second, error), FolderLock::Result::Locked) << error;

    std::unique_ptr<FolderLock> nowhere;
    // A lock file that can not be created is Failed, not HeldElsewhere, so a caller does not take
    // a missing folder for another holder.
    EXPECT_EQ(FolderLock::Acquire(dir.file("no/such/folder/game.lock"), nowhere, error), FolderLock::Result::Failed);
    EXPECT_NE(error.find("game.lock"), std::string::npos) << error;
}

}  // namespace
}  // namespace pondara
