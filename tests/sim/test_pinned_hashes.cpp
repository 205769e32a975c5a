// Pinned playthroughs: the same level file, seed and bot must keep giving the same board after
// every move, in every build (debug, release, sanitizers, and later the browser). The numbers
// change whenever the game's rules, tuning, templates or random draws change; then update them
// on purpose (the failure message prints the new values) and say why in the commit.
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "sim/playthrough.h"
#include "sim/session.h"

namespace pondara::sim {
namespace {

std::string Fixture() {
    std::string here = __FILE__;
    return here.substr(0, here.find_last_of('/')) + "/data/pinned_level.json";
}

std::string Hex(uint64_t v) { return Format("%016llx", static_cast<unsigned long long>(v)); }

TEST(PinnedHashes, KnownRunsGiveTheirKnownBoards) {
    std::string error;
    ASSERT_TRUE(PrepareProcess(error)) << error;
    struct Pin {
        const char* bot;
        uint64_t seed;
        RunOutcome outcome;
        int moves;
        int score;
        const char* afterFirst;
        const char* afterThird;
        const char* final;
    };
    const Pin pins[] = {
        {"random", 1, RunOutcome::Lost, 24, 8020, "811910347ad7b27d", "c8e5c7e887147992", "b9d3529d8b566c12"},
        {"random", 2, RunOutcome::Lost, 24, 10660, "c31c0094b69a74ad", "5a0fe55e5b7f14f3", "59ae296c9321f9ba"},
        {"greedy", 1, RunOutcome::Won, 10, 82620, "bc05be535aea47be", "c8d1402133ccfddf", "4fdf3ed64e892dd9"},
        {"greedy", 2, RunOutcome::Won, 8, 16900, "00c708e09f7d8ca3", "2a515726a3dc5883", "76e3dd4824961f5c"},
    };
    for (const auto& pin : pins) {
        RunTask t;
        t.levelFile = Fixture();
        t.bot = pin.bot;
        t.seed = pin.seed;
        t.traceHashes = true;
        RunResult r = PlayRun(t);
        ASSERT_FALSE(r.failed()) << pin.bot << " " << pin.seed << ": " << r.error;
        ASSERT_GE(r.moveHashes.size(), 3u);
        std::string now =
            Format("{\"%s\", %llu, RunOutcome::%s, %d, %d, \"%s\", \"%s\", \"%s\"}", pin.bot,
                   static_cast<unsigned long long>(pin.seed), r.won() ? "Won" : "Lost", r.movesUsed, r.score,
                   Hex(r.moveHashes[0]).c_str(), Hex(r.moveHashes[2]).c_str(), Hex(r.finalHash).c_str());
        EXPECT_EQ(r.outcome, pin.outcome) << now;
        EXPECT_EQ(r.movesUsed, pin.moves) << now;
        EXPECT_EQ(r.score, pin.score) << now;
        EXPECT_EQ(Hex(r.moveHashes[0]), pin.afterFirst) << now;
        EXPECT_EQ(Hex(r.moveHashes[2]), pin.afterThird) << now;
        EXPECT_EQ(Hex(r.finalHash), pin.final) << now;
    }
    CleanUpProcess();
}

}  // namespace
}  // namespace pondara::sim
