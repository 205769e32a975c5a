/*
 * Feeds hand-made run results to Aggregate and checks what comes back for each pair of level and
 * bot, then checks the margin of a win rate. MakeRun builds the runs, with numbers small enough to
 * work out the means and spreads by hand. Failed runs must be counted and noted but stay out of
 * every other figure.
 */
#include <gtest/gtest.h>

#include "sim/aggregate.h"

namespace pondara::sim {
namespace {

RunResult MakeRun(int level, const char* bot, RunOutcome outcome, int moves, int score, int stars, int turns,
                  int cascades, int deepest) {
    RunResult r;
    r.level = level;
    r.bot = bot;
    r.outcome = outcome;
    r.movesUsed = moves;
    r.score = score;
    r.stars = stars;
    r.turns = turns;
    r.cascadeSum = cascades;
    r.cascadeMax = deepest;
    return r;
}

TEST(Aggregate, SumsPerLevelAndBotAndLeavesFailedRunsOutOfTheNumbers) {
    std::vector<RunResult> results{
        MakeRun(1, "greedy", RunOutcome::Won, 10, 1000, 1, 12, 15, 3),
        MakeRun(1, "greedy", RunOutcome::Won, 14, 3000, 3, 15, 20, 5),
        MakeRun(1, "greedy", RunOutcome::Lost, 18, 2000, 0, 20, 25, 2),
        MakeRun(1, "random", RunOutcome::Lost, 18, 500, 0, 18, 18, 1),
        MakeRun(2, "greedy", RunOutcome::Won, 5, 800, 0, 5, 5, 1),
    };
    // The values are far above those of the other runs, so a leak into any sum or maximum would
    // show.
    RunResult broken = MakeRun(1, "greedy", RunOutcome::Failed, 99, 99999, 3, 99, 999, 99);
    broken.seed = 77;
    broken.error = "droppingItems stayed at 2";
    results.push_back(broken);

    auto stats = Aggregate(results);
    ASSERT_EQ(stats.size(), 3u);
    const LevelStats& g1 = stats[0];
    EXPECT_EQ(g1.level, 1);
    EXPECT_EQ(g1.bot, "greedy");
    // The failed run counts here but not in the win rate, which divides by the three finished
    // runs: 2/3, not 2/4.
    EXPECT_EQ(g1.runs, 4);
    EXPECT_EQ(g1.failures, 1);
    EXPECT_EQ(g1.wins, 2);
    EXPECT_DOUBLE_EQ(g1.winRate(), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(g1.movesUsed.mean(), 14.0);
    // The spread divides by one less than the number of runs: (16 + 0 + 16) / 2 = 16, whose root
    // is 4.
    EXPECT_DOUBLE_EQ(g1.movesUsed.stddev(), 4.0);  // 10, 14, 18
    EXPECT_DOUBLE_EQ(g1.score.mean(), 2000.0);
    EXPECT_DOUBLE_EQ(g1.score.stddev(), 1000.0);
    // Indexed by stars and counting wins only: the lost run had 0 stars, yet the first slot stays
    // 0.
    EXPECT_EQ(g1.stars, (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_DOUBLE_EQ(g1.turns.mean(), 47.0 / 3.0);
    // Cascades 15 + 20 + 25 over moves 10 + 14 + 18.
    EXPECT_DOUBLE_EQ(g1.meanCascade(), 60.0 / 42.0);  // per move taken, not per swap tried
    EXPECT_EQ(g1.cascadeMax, 5);
    ASSERT_EQ(g1.failureNotes.size(), 1u);
    EXPECT_NE(g1.failureNotes[0].find("droppingItems stayed at 2"), std::string::npos);
    EXPECT_NE(g1.failureNotes[0].find("--replay-seed 77"), std::string::npos);

    EXPECT_EQ(stats[1].bot, "random");
    EXPECT_EQ(stats[1].wins, 0);
    EXPECT_EQ(stats[1].movesUsed.stddev(), 0.0);  // one run: no spread
    EXPECT_EQ(stats[2].level, 2);
    EXPECT_EQ(stats[2].stars[0], 1);  // a win below the first star
}

TEST(Aggregate, AllRunsFailedGivesNoWinRateRatherThanADivisionByZero) {
    RunResult r;
    r.level = 3;
    r.bot = "random";
    r.outcome = RunOutcome::Failed;
    // Both copies share level and bot, so they fall into one group.
    auto stats = Aggregate({r, r});
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].finished(), 0);
    EXPECT_EQ(stats[0].winRate(), 0.0);
    EXPECT_EQ(stats[0].meanCascade(), 0.0);
}

TEST(Aggregate, WinRateMarginShrinksWithMoreRuns) {
    struct Case {
        double p;
        int n;
        double lo, hi;
    };
    // Wilson 95 % half-widths.
    const Case cases[] = {
        {0.5, 100, 0.095, 0.097}, {0.5, 1000, 0.030, 0.0315}, {0.9, 200, 0.040, 0.044}, {0.0, 50, 0.035, 0.037}};
    for (const auto& c : cases) {
        // For 0.5 over 100 runs the half-width is about 0.0962. At 0.0 over 50 it is still about
        // 0.0357, where the plain normal formula would give 0.
        double m = WinRateMargin(c.p, c.n);
        EXPECT_GT(m, c.lo) << c.p << " " << c.n;
        EXPECT_LT(m, c.hi) << c.p << " " << c.n;
    }
}

}  // namespace
}  // namespace pondara::sim
