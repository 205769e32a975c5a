/*
 * Checks how simulator options expand into an ordered list of run tasks and how each task gets its
 * seed. A seed is derived from the base seed, level and run but not from the bot, so the bots can
 * be compared on equal boards. A replay seed replaces both that derivation and the run count.
 */
#include <gtest/gtest.h>

#include <set>

#include "sim/run_plan.h"
#include "sim/run_result.h"

namespace pondara::sim {
namespace {

TEST(RunPlan, EveryLevelBotAndRunOnceWithASeedSharedByTheBots) {
    SimOptions o;
    o.levels = {4, 2};
    o.bots = {"random", "greedy"};
    o.runs = 3;
    o.seed = 99;
    auto plan = BuildPlan(o);
    // 2 levels times 2 bots times 3 runs.
    ASSERT_EQ(plan.size(), 12u);
    std::set<std::tuple<int, std::string, int>> seen;
    for (size_t k = 0; k < plan.size(); ++k) {
        EXPECT_EQ(plan[k].index, static_cast<int>(k));
        seen.insert({plan[k].level, plan[k].bot, plan[k].run});
        EXPECT_EQ(plan[k].seed, RunSeed(99, plan[k].level, plan[k].run));
    }
    // The set drops duplicates, so 12 entries mean that no combination of level, bot and run
    // occurs twice.
    EXPECT_EQ(seen.size(), 12u);
    // Levels in the order given, then bots, then runs.
    EXPECT_EQ(plan[0].level, 4);
    EXPECT_EQ(plan[0].bot, "random");
    EXPECT_EQ(plan[3].bot, "greedy");
    EXPECT_EQ(plan[6].level, 2);
    // Both bots meet the same boards.
    EXPECT_EQ(plan[1].seed, plan[4].seed);
}

TEST(RunPlan, SeedsDifferAcrossRunsLevelsAndBaseSeeds) {
    std::set<uint64_t> seeds;
    for (uint64_t base : {0ULL, 1ULL, 2ULL})
        for (int level = 1; level <= 40; ++level)
            for (int run = 0; run < 50; ++run) seeds.insert(RunSeed(base, level, run));
    // All 6000 seeds must differ; a single collision would shrink the set.
    EXPECT_EQ(seeds.size(), 3u * 40u * 50u);
}

TEST(RunPlan, SeedDerivationIsPinned) {
    // A base seed written in a designer's notes must replay the same runs in later versions.
    EXPECT_EQ(RunSeed(1, 1, 0), 6301985355436268297ULL);
    EXPECT_EQ(RunSeed(20240607, 7, 3), 13223846242355609006ULL);
    EXPECT_EQ(RunSeed(0, 20, 999), 16800507821923602420ULL);
}

TEST(RunPlan, ReplaySeedPlaysOneRunWithExactlyThatSeed) {
    SimOptions o;
    o.levels = {7};
    o.bots = {"greedy", "random"};
    o.runs = 50;
    o.replaySeed = 123456789;
    auto plan = BuildPlan(o);
    // One task per bot: the 50 runs are ignored.
    ASSERT_EQ(plan.size(), 2u);
    for (const auto& t : plan) EXPECT_EQ(t.seed, 123456789u);

    RunResult r = ResultFor(plan[0]);
    EXPECT_EQ(ReproduceCommand(r), "pondara-sim --levels 7 --bot greedy --replay-seed 123456789");
}

TEST(RunPlan, ALevelFileIsPlayedOnceAsLevelZero) {
    SimOptions o;
    o.levels.clear();
    o.levelFile = "drafts/tricky.json";
    o.runs = 2;
    auto plan = BuildPlan(o);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].level, 0);
    EXPECT_EQ(plan[0].levelFile, "drafts/tricky.json");
}

}  // namespace
}  // namespace pondara::sim
