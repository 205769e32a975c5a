/*
 * Checks how the simulator's command line is parsed into options. The parser returns the options
 * together with an error text, and an empty text means success, so the tests assert that before
 * they read the options. A table of bad lines checks the complaints, and the level list parser is
 * also called directly.
 */
#include <gtest/gtest.h>

#include "sim/sim_options.h"

namespace pondara::sim {
namespace {

// Splits a line into arguments at spaces; several spaces in a row give no empty words. There is no
// quoting, so an argument that contains a space cannot be written this way.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) out.push_back(line.substr(at, end - at));
        // Steps over the space. After the last word this is size + 1, which still ends the loop.
        at = end + 1;
    }
    return out;
}

TEST(SimOptions, DefaultsPlayTheFirstTwentyLevelsWithGreedy) {
    SimParse p = ParseSimOptions({});
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.options.levels.size(), 20u);
    EXPECT_EQ(p.options.levels.front(), 1);
    EXPECT_EQ(p.options.levels.back(), 20);
    EXPECT_EQ(p.options.bots, std::vector<std::string>{"greedy"});
    EXPECT_EQ(p.options.runs, 10);
    EXPECT_EQ(p.options.jobs, 1);
    EXPECT_EQ(p.options.clock, ClockMode::Jump);
    EXPECT_FALSE(p.options.worker);
}

TEST(SimOptions, UnderstandsEveryOptionInBothForms) {
    SimParse p = ParseSimOptions(
        Words("--levels 3,5-7 --runs 40 --seed 18446744073709551615 --jobs=4 --bot random,all --csv out.csv "
              "--chart=c.svg --json r.jsonl --clock frames --run-limit 300 --hashes --no-progress --data /tmp/d"));
    ASSERT_EQ(p.error, "");
    const SimOptions& o = p.options;
    // 3 stands alone, and 5-7 expands to 5, 6, 7 with both ends included.
    EXPECT_EQ(o.levels, (std::vector<int>{3, 5, 6, 7}));
    EXPECT_EQ(o.runs, 40);
    // This is 2^64 - 1, the largest seed; one more is among the rejected lines below.
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.jobs, 4);
    // "all" after "random" keeps the first mention only.
    EXPECT_EQ(o.bots, (std::vector<std::string>{"random", "greedy", "human", "lookahead"}));
    EXPECT_EQ(o.csvPath, "out.csv");
    EXPECT_EQ(o.chartPath, "c.svg");
    EXPECT_EQ(o.jsonPath, "r.jsonl");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.clock, ClockMode::Frames);
    EXPECT_EQ(o.runLimitSeconds, 300);
    EXPECT_TRUE(o.traceHashes);
    EXPECT_FALSE(o.progress);

    SimParse f = ParseSimOptions(Words("--level-file draft.json --replay-seed 42 --worker"));
    ASSERT_EQ(f.error, "");
    // A level file leaves no level numbers, not even the default 1 to 20.
    EXPECT_TRUE(f.options.levels.empty());
    EXPECT_EQ(f.options.levelFile, "draft.json");
    // Asserted because dereferencing an empty optional below would be undefined.
    ASSERT_TRUE(f.options.replaySeed.has_value());
    EXPECT_EQ(*f.options.replaySeed, 42u);
    EXPECT_TRUE(f.options.worker);
}

TEST(SimOptions, RejectsBadCommandLinesWithAMessage) {
    struct Case {
        const char* line;
        const char* fragment;
    };
    const Case cases[] = {
        {"--runs 0", "--runs"},
        {"--runs -3", "--runs"},
        {"--runs 12x", "--runs"},
        {"--runs", "needs a value"},
        {"--jobs 0", "--jobs"},
        {"--jobs 999", "--jobs"},
        {"--seed -1", "--seed"},
        {"--seed 18446744073709551616", "--seed"},
        {"--levels 0", "bad level range"},
        {"--levels 5-3", "bad level range"},
        {"--levels 1,,2", "bad level range"},
        {"--levels 1-", "bad level range"},
        {"--levels 1-20 --level-file x.json", "together"},
        {"--bot smart", "unknown bot"},
        {"--clock fast", "--clock"},
        {"--hashes=1", "takes no value"},
        {"--frobnicate", "unknown option"},
        {"--replay-seed abc", "--replay-seed"},
        {"--data=", "--data needs a folder"},
    };
    for (const auto& c : cases) {
        SimParse p = ParseSimOptions(Words(c.line));
        EXPECT_NE(p.error.find(c.fragment), std::string::npos) << c.line << " -> \"" << p.error << "\"";
    }
}

TEST(SimOptions, LevelListsKeepTheOrderGiven) {
    std::vector<int> levels;
    std::string error;
    ASSERT_TRUE(ParseLevelList("10-12,2,2", levels, error));
    // Ranges expand in place and the repeated 2 is kept, unlike a repeated bot name.
    EXPECT_EQ(levels, (std::vector<int>{10, 11, 12, 2, 2}));
    EXPECT_FALSE(ParseLevelList("", levels, error));
    // The five levels from the call above must be gone after a failed parse.
    EXPECT_TRUE(levels.empty());
}

}  // namespace
}  // namespace pondara::sim
