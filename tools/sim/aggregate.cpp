/*
 * Folds a flat list of run results into one record per level, level file and bot, in a single
 * pass. Each run finds its record through a map of indexes, and finished runs feed the running
 * mean and spread. The win rate margin stands apart and takes only a rate and a count.
 */
#include "sim/aggregate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace pondara::sim {

void Spread::Add(double x) {
    ++n_;
    double d = x - mean_;
    mean_ += d / n_;
    // Uses the distance to the old mean times the distance to the new one. Adding 2 then 4 gives
    // mean 3 and m2_ = 2 * 1 = 2, so stddev is sqrt(2 / 1), about 1.41.
    m2_ += d * (x - mean_);
}

double Spread::stddev() const { return n_ > 1 ? std::sqrt(std::max(0.0, m2_ / (n_ - 1))) : 0.0; }

std::vector<LevelStats> Aggregate(const std::vector<RunResult>& results) {
    constexpr size_t kNotes = 5;
    std::vector<LevelStats> out;
    std::map<std::tuple<int, std::string, std::string>, size_t> at;
    for (const auto& r : results) {
        auto key = std::make_tuple(r.level, r.levelFile, r.bot);
        auto it = at.find(key);
        if (it == at.end()) {
            it = at.emplace(key, out.size()).first;
            LevelStats s;
            s.level = r.level;
            s.levelFile = r.levelFile;
            s.bot = r.bot;
            out.push_back(std::move(s));
        }
        // Looked up by index because push_back may move the records.
        LevelStats& s = out[it->second];
        ++s.runs;
        if (r.logErrors > 0 && s.runsWithLogErrors++ == 0) s.firstLogError = r.firstLogError;
        if (r.failed()) {
            ++s.failures;
            if (s.failureNotes.size() < kNotes)
                s.failureNotes.push_back(r.error + " (seed " + std::to_string(r.seed) + "; " + ReproduceCommand(r) +
                                         ")");
            continue;
        }
        if (r.won()) {
            ++s.wins;
            s.stars[static_cast<size_t>(std::clamp(r.stars, 0, 3))]++;
        }
        s.movesUsed.Add(r.movesUsed);
        s.score.Add(r.score);
        s.turns.Add(r.turns);
        s.cascadeSum += r.cascadeSum;
        s.moveSum += r.movesUsed;
        s.cascadeMax = std::max(s.cascadeMax, r.cascadeMax);
    }
    return out;
}

double WinRateMargin(double p, int n) {
    // No runs give the widest margin; p = 0.5 over 100 runs gives about 0.096.
    if (n <= 0) return 1.0;
    const double z = 1.96;
    double denom = 1 + z * z / n;
    return z * std::sqrt(p * (1 - p) / n + z * z / (4.0 * n * n)) / denom;
}

}  // namespace pondara::sim
