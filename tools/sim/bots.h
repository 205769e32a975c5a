#pragma once
// The bots. They see the board as a player does and answer with a swap between neighbours; the
// game decides what the swap does. None of them can see the refill: the greedy bot judges only
// the runs a swap makes on the board as it stands, and the look-ahead bot tries moves on a
// copy of the game whose refills come from a random stream of its own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/random.h"
#include "sim/board_probe.h"
#include "sim/session.h"

namespace pondara::sim {

// What a bot knows when it is asked for a move.
struct BotTurn {
    GameSession& game;                 // the live game, at rest and waiting for the player
    const std::vector<Swap>& history;  // every swap tried so far, in order (a replay needs them)
    const std::vector<Swap>& refused;  // swaps the board refused since the last move it took
    int moveNumber = 0;                // moves the board has taken so far
};

class Bot {
public:
    virtual ~Bot() = default;
    // A move to try, or nothing when the bot has none left to offer.
    virtual std::optional<Swap> Choose(BotTurn& turn) = 0;
    // Whether Choose may replace the live game (it then has to be rebuilt by replaying).
    virtual bool usesCopies() const { return false; }
    // A failure inside the bot's own look at the game (a copy that broke); "" when none.
    const std::string& error() const { return error_; }

protected:
    std::string error_;
};

// How the human-like bot plays: a casual player who sees only some of the swaps on the board,
// always spots the eye-catching ones, and takes the best of what was seen most of the time.
// Every knob of that player is here; the level curve in docs/levels.md is designed on it.
struct HumanStyle {
    double noticePlain = 0.35;     // chance to see a given swap that makes a plain run of three
    double noticeObvious = 0.9;    // ... one that makes four or more, or pairs or sets off specials
    double takeBest = 0.6;         // chance to take the best-looking swap seen (else any one seen)
    double targetBlindness = 0.3;  // chance, per move, to ignore the targets and just match
};
const HumanStyle& DefaultHumanStyle();

// The human-like bot's choice among the swaps the board takes (`values` parallel to `swaps`,
// greedy values; `obvious` marks the eye-catching ones). Exposed for tests.
size_t HumanChoice(const std::vector<double>& values, const std::vector<double>& plainValues,
                   const std::vector<bool>& obvious, const HumanStyle& style, RandomStream& rng);

// `seed` is the run's seed: each bot draws from its own stream derived from it, never from
// the game's.
std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed);

// How the look-ahead bot copies the game for a rollout: a forked process (the default where
// there is fork), or a replay of the level from its seed. Both give the same moves.
enum class LookaheadCopies { Fork, Replay };
std::unique_ptr<Bot> MakeLookaheadBot(uint64_t seed, LookaheadCopies copies);

// How much a swap's first pass does for the targets left, judged on the board as it stands
// (`grid` is that board's grid). Negative when the board would refuse the swap.
double GreedyValue(const Board& board, const BoardGrid& grid, const Swap& swap);
// The same from a preview already made of that swap.
double GreedyValueOf(const Board& board, const BoardGrid& grid, const Swap& swap, const SwapPreview& preview);

// Progress toward the level's targets: 0 with every amount still to do, 1 with all met.
double TargetProgress(const Board& board);

}  // namespace pondara::sim
