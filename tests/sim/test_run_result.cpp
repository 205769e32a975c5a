/*
 * Checks that run tasks and results survive being written as JSON and read back, and that broken
 * text is refused with an error message. Seeds are quoted strings in the JSON because they use all
 * 64 bits, while a double holds every integer exactly only up to 2^53.
 */
#include <gtest/gtest.h>

#include "sim/run_result.h"

namespace pondara::sim {
namespace {

TEST(RunResultJson, RoundTripsEveryFieldIncludingSeedsAboveDoublePrecision) {
    RunResult r;
    r.index = 17;
    r.level = 12;
    r.bot = "lookahead";
    r.run = 3;
    r.seed = 18446744073709551557ULL;  // not representable as a double
    r.outcome = RunOutcome::Failed;
    r.error = "piece \"blue\" rests in a NONE cell\nat (2, 3)";
    r.movesTotal = 25;
    r.movesUsed = 11;
    r.score = 4470;
    r.stars = 2;
    r.turns = 12;
    r.cascadeSum = 19;
    r.cascadeMax = 4;
    r.finalHash = 0xfedcba9876543210ULL;
    r.moveHashes = {1, 0xffffffffffffffffULL, 42};
    r.gameSeconds = 91.25;
    r.frames = 1234;
    std::string line = ResultToJson(r);
    // A result has to stay on one line, so the newline inside the error text must be escaped.
    EXPECT_EQ(line.find('\n'), std::string::npos);

    RunResult back;
    std::string error;
    ASSERT_TRUE(ResultFromJson(line, back, error)) << error;
    EXPECT_EQ(back.index, 17);
    EXPECT_EQ(back.level, 12);
    EXPECT_EQ(back.bot, "lookahead");
    EXPECT_EQ(back.run, 3);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.outcome, RunOutcome::Failed);
    EXPECT_EQ(back.error, r.error);
    EXPECT_EQ(back.movesTotal, 25);
    EXPECT_EQ(back.movesUsed, 11);
    EXPECT_EQ(back.score, 4470);
    EXPECT_EQ(back.stars, 2);
    EXPECT_EQ(back.turns, 12);
    EXPECT_EQ(back.cascadeSum, 19);
    EXPECT_EQ(back.cascadeMax, 4);
    EXPECT_EQ(back.finalHash, r.finalHash);
    EXPECT_EQ(back.moveHashes, r.moveHashes);
    EXPECT_DOUBLE_EQ(back.gameSeconds, 91.25);
    EXPECT_EQ(back.frames, 1234);
    EXPECT_TRUE(back.levelFile.empty());
}

TEST(RunResultJson, TasksRoundTripWithTheirLevelFileAndClock) {
    RunTask t;
    t.index = 5;
    t.levelFile = "my level, v2.json";
    t.bot = "random";
    t.run = 9;
    // The first integer that a double cannot hold: rounded to one, it would come back as
    // 9007199254740992.
    t.seed = 9007199254740993ULL;  // 2^53 + 1
    t.clock = ClockMode::Frames;
    t.runLimitSeconds = 120;
    t.traceHashes = true;
    RunTask back;
    std::string error;
    ASSERT_TRUE(TaskFromJson(TaskToJson(t), back, error)) << error;
    EXPECT_EQ(back.index, 5);
    EXPECT_EQ(back.levelFile, t.levelFile);
    EXPECT_EQ(back.seed, t.seed);
    EXPECT_EQ(back.clock, ClockMode::Frames);
    EXPECT_EQ(back.runLimitSeconds, 120);
    EXPECT_TRUE(back.traceHashes);
}

TEST(RunResultJson, RejectsBrokenLines) {
    RunResult good;
    good.bot = "greedy";
    good.outcome = RunOutcome::Won;
    std::string line = ResultToJson(good);
    // Makes a bad line by changing one fragment of a good one. A fragment that is not found is
    // reported, so a renamed JSON key shows up here instead of leaving a case that breaks nothing.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = line;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // Each replaced entry spoils one field. The seed of twenty nines is above 2^64 - 1 =
    // 18446744073709551615, so a value that overflows must be refused, not wrapped around.
    const std::string bad[] = {
        "",
        "not json",
        "[1,2,3]",
        "{\"index\":1}",
        replaced("\"outcome\":\"won\"", "\"outcome\":\"drawn\""),
        replaced("\"seed\":\"0\"", "\"seed\":0"),
        replaced("\"seed\":\"0\"", "\"seed\":\"99999999999999999999\""),
        replaced("\"seed\":\"0\"", "\"seed\":\"-1\""),
        replaced("\"hash\":\"0000000000000000\"", "\"hash\":\"xyz\""),
        replaced("\"score\":0", "\"score\":\"lots\""),
    };
    for (const auto& b : bad) {
        // Fresh for each case, so that an error text left by the one before cannot satisfy the
        // check.
        RunResult r;
        std::string error;
        EXPECT_FALSE(ResultFromJson(b, r, error)) << b;
        EXPECT_FALSE(error.empty()) << b;
    }
    RunTask t;
    std::string error;
    EXPECT_FALSE(TaskFromJson("{\"index\":1,\"level\":1}", t, error));
    // Replacing "x" with itself changes nothing; the first five characters are then JSON that is
    // cut off.
    EXPECT_FALSE(TaskFromJson(replaced("x", "x").substr(0, 5), t, error));
}

}  // namespace
}  // namespace pondara::sim
