#pragma once
// Per level and bot: what the runs add up to.
#include <array>
#include <string>
#include <vector>

#include "sim/run_result.h"

namespace pondara::sim {

// Mean and sample standard deviation, accumulated without keeping the values (Welford).
class Spread {
public:
    void Add(double x);
    int count() const { return n_; }
    double mean() const { return n_ ? mean_ : 0.0; }
    double stddev() const;

private:
    int n_ = 0;
    double mean_ = 0, m2_ = 0;
};

struct LevelStats {
    int level = 0;
    std::string levelFile;
    std::string bot;
    int runs = 0;  // every run, failed ones included
    int wins = 0;
    int failures = 0;  // broken invariants, stuck boards, crashes: not counted in the numbers below
    Spread movesUsed;  // over finished runs
    Spread score;
    std::array<int, 4> stars{};  // won runs by stars earned
    Spread turns;
    int runsWithLogErrors = 0;
    std::string firstLogError;
    int cascadeSum = 0;  // passes summed over every move of the finished runs
    int moveSum = 0;
    int cascadeMax = 0;
    std::vector<std::string> failureNotes;  // the first few, each with the command that replays it

    int finished() const { return runs - failures; }
    double winRate() const { return finished() ? static_cast<double>(wins) / finished() : 0.0; }
    // Mean passes per move taken.
    double meanCascade() const { return moveSum ? static_cast<double>(cascadeSum) / moveSum : 0.0; }
};

// Groups the results by (level, bot), in the order levels and bots first appear.
std::vector<LevelStats> Aggregate(const std::vector<RunResult>& results);

// The half-width of a 95 % interval for a win rate of p over n runs (Wilson score interval),
// used to tell whether two win rates differ by more than the noise.
double WinRateMargin(double p, int n);

}  // namespace pondara::sim
