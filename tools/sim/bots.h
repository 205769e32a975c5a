#pragma once
// The bots. They see the board as a player does and answer with a swap between neighbours; the
// game decides what the swap does. None of them can see the refill: the greedy bot judges only
// the runs a swap makes on the board as it stands, and the look-ahead bot tries moves on a
// replayed copy of the game whose refills come from a random stream of its own.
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

// `seed` is the run's seed: each bot draws from its own stream derived from it, never from
// the game's.
std::unique_ptr<Bot> MakeBot(const std::string& name, uint64_t seed);

// How much a swap's first pass does for the targets left, judged on the board as it stands.
// Negative when the board would refuse the swap.
double GreedyValue(Board& board, const Swap& swap);

// Progress toward the level's targets: 0 with every amount still to do, 1 with all met.
double TargetProgress(const Board& board);

}  // namespace pondara::sim
