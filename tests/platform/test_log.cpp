/*
 * Checks where log lines end up: on the terminal, in the log file and in the list of lines kept in
 * memory. The tests set the echo and verbose switches, write a few lines, then read back the
 * captured stderr and the files. Those switches and the open file belong to the whole process, so
 * the fixture puts them back after each test. Files are closed before they are compared, so that
 * nothing is still held in a buffer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/log.h"
#include "support/temp_dir.h"

namespace pondara {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        Debug::CloseLogFile();
        Debug::SetVerbose(false);
        Debug::SetEcho(true);
    }
    test::TempDir dir;
};

TEST_F(LogTest, TheTerminalShowsWarningsAndErrorsTheFileEverything) {
    struct Case {
        bool verbose;
        bool plainOnTerminal;
    };
    for (Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.verbose ? "verbose" : "normal play");
        std::string file = dir.file(c.verbose ? "verbose.log" : "normal.log");
        ASSERT_TRUE(Debug::OpenLogFile(file));
        Debug::SetVerbose(c.verbose);
        testing::internal::CaptureStderr();
        Debug::Log("count: 3");
        Debug::LogWarning("a level file warns");
        Debug::LogError("a save failed");
        std::string terminal = testing::internal::GetCapturedStderr();
        Debug::CloseLogFile();
        EXPECT_EQ(terminal.find("count: 3") != std::string::npos, c.plainOnTerminal) << terminal;
        EXPECT_NE(terminal.find("warning: a level file warns\n"), std::string::npos) << terminal;
        EXPECT_NE(terminal.find("error: a save failed\n"), std::string::npos) << terminal;
        EXPECT_EQ(ReadAll(file), "count: 3\nwarning: a level file warns\nerror: a save failed\n");
    }
}

TEST_F(LogTest, SilencedToolsPrintNothing) {
    // Echo off wins over verbose, even for errors. The line is still kept in memory, where HasLine
    // finds it with its "error: " prefix.
    Debug::SetEcho(false);
    Debug::SetVerbose(true);
    testing::internal::CaptureStderr();
    Debug::LogError("quiet");
    Debug::Log("quieter");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Debug::HasLine("error: quiet"));
}

TEST_F(LogTest, TheFileIsRotatedAndNeverGrowsPastTwoFilesOfTheCap) {
    const std::string file = dir.file("pondara.log");
    constexpr size_t kCap = 1000;
    // A big log from an earlier run is moved aside when the game starts.
    std::ofstream(file) << std::string(kCap + 1, 'o') << "\n";
    ASSERT_TRUE(Debug::OpenLogFile(file, kCap));
    // The old log holds 1001 letters and a line break, 1002 bytes in all, and is moved as a whole
    // although it is larger than the cap.
    EXPECT_EQ(ReadAll(file + ".1").size(), kCap + 2);
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    Debug::SetEcho(false);
    // The 500 lines come to more than 13,000 bytes, so with a cap of 1000 the file rotates many
    // times. The rotation at the opening left the letters in ".1", and a later one must replace
    // them.
    for (int i = 0; i < 500; ++i) Debug::Log("line " + std::to_string(i) + " of a long session");
    Debug::CloseLogFile();
    EXPECT_LE(std::filesystem::file_size(file), kCap);
    EXPECT_LE(std::filesystem::file_size(file + ".1"), kCap);
    std::string last = ReadAll(file);
    EXPECT_NE(last.find("line 499 of a long session\n"), std::string::npos);
    EXPECT_EQ(ReadAll(file + ".1").find("ooo"), std::string::npos) << "only one older file is kept";
}

TEST_F(LogTest, NeverWritesThroughALink) {
    const std::string file = dir.file("pondara.log"), victim = dir.file("victim");
    std::ofstream(victim) << "keep";
    std::filesystem::create_symlink(victim, file);
    Debug::SetEcho(false);
    EXPECT_FALSE(Debug::OpenLogFile(file));
    // The file was refused, so this error must not reach the target of the link.
    Debug::LogError("nowhere to go");
    EXPECT_EQ(ReadAll(victim), "keep");
}

}  // namespace
}  // namespace pondara
