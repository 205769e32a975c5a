// The human-like bot's choice: what it sees, what it judges by, and that its style knobs mean
// what they say.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random.h"
#include "sim/bots.h"

namespace pondara::sim {
namespace {

struct ChoiceCase {
    const char* name;
    HumanStyle style;
    std::set<size_t> allowed;  // every choice is one of these, and over many draws each turns up
};

TEST(HumanBot, ChoiceFollowsItsStyle) {
    // Swap 0 is best for the targets, swap 1 the biggest match, swap 2 eye-catching, 3 and 4 dull.
    const std::vector<double> values{30, 5, 8, 2, 1};
    const std::vector<double> plain{3, 9, 4, 3, 3};
    const std::vector<bool> obvious{false, false, true, false, false};
    const ChoiceCase cases[] = {
        {"sees all, takes the best for the targets", {1, 1, 1, 0}, {0}},
        {"sees all, forgets the targets: the biggest match", {1, 1, 1, 1}, {1}},
        {"sees only the eye-catching one", {0, 1, 1, 0}, {2}},
        {"sees nothing: any swap after a longer look", {0, 0, 1, 0}, {0, 1, 2, 3, 4}},
        {"never takes the best: any swap seen", {1, 1, 0, 0}, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        RandomStream rng(77);
        std::set<size_t> seen;
        for (int k = 0; k < 400; ++k) {
            size_t pick = HumanChoice(values, plain, obvious, c.style, rng);
            ASSERT_TRUE(c.allowed.count(pick)) << c.name << ": picked " << pick;
            seen.insert(pick);
        }
        EXPECT_EQ(seen, c.allowed) << c.name;
    }
}

TEST(HumanBot, DefaultStyleTakesTheBestSwapMostOftenButOftenMissesIt) {
    const std::vector<double> values{30, 5, 4, 3, 2, 1};
    const std::vector<double> plain{3, 3, 3, 3, 3, 3};
    const std::vector<bool> obvious(values.size(), false);
    RandomStream rng(5);
    std::vector<int> picked(values.size(), 0);
    const int draws = 6000;
    for (int k = 0; k < draws; ++k) ++picked[HumanChoice(values, plain, obvious, DefaultHumanStyle(), rng)];
    // The better a swap, the more often it is taken; the best well above one in six (random), yet
    // far from always (greedy).
    for (size_t k = 1; k < picked.size(); ++k) EXPECT_GT(picked[k - 1], picked[k]) << "swap " << k;
    EXPECT_GT(picked[0], draws / 5);
    EXPECT_LT(picked[0], draws / 2);
}

TEST(HumanBot, SameSeedSameChoices) {
    const std::vector<double> values{3, 5, 4, 9, 2, 1, 7};
    const std::vector<double> plain{3, 4, 3, 3, 5, 3, 3};
    const std::vector<bool> obvious{false, true, false, false, false, true, false};
    RandomStream a(11), b(11);
    for (int k = 0; k < 200; ++k)
        ASSERT_EQ(HumanChoice(values, plain, obvious, DefaultHumanStyle(), a),
                  HumanChoice(values, plain, obvious, DefaultHumanStyle(), b));
}

}  // namespace
}  // namespace pondara::sim
