#pragma once
// One live game of a level in this process, driven like a player drives it: the level scene is
// loaded, the board plays with its own rules, and moves go in as finger drags through the input
// system. The engine is process-wide, so there is one session at a time; starting one throws
// away whatever game ran before.
#include <cstdint>
#include <string>

#include "platform/ref.h"
#include "sim/board_probe.h"
#include "sim/sim_options.h"

namespace pondara {
class Board;
}

namespace pondara::sim {

// One step of the virtual clock. Frames: 1/60 s. Jump: straight to the next moment a timed thing
// is due (a routine's timed wait or 0.1 s poll, a timer, a tween's start or end), at most one
// second ahead; when something waits for a frame, at least one 1/60 s frame. Fixed steps are not
// moments of their own: a long tick runs every fixed step that falls inside it.
void StepClock(ClockMode mode);
// Ticks by kind since the process started (what the jumping clock spends its ticks on).
struct ClockStats {
    int64_t frameTicks = 0;  // one 1/60 s frame: something waited for a frame (or the frames clock)
    int64_t jumps = 0;       // straight to a timed moment
    int64_t idleJumps = 0;   // nothing pending: the most allowed
    int64_t pollSkips = 0;   // ticks chosen with the failing polls skipped
    int64_t reshaped = 0;    // ticks after which the object hierarchy had changed
};
ClockStats& Clock();
inline constexpr double kFrameSeconds = 1.0 / 60.0;
inline constexpr double kMaxJumpSeconds = 1.0;

// Sets the process up for simulated play: no window, no sound card, a private data folder that
// is emptied before every run, an in-memory key-value store, a quiet log. Safe to call again.
bool PrepareProcess(std::string& error);
// Removes the private data folder (at exit).
void CleanUpProcess();

// Whether a level can be played at all: "" when it loads, else why not (the loader's message).
std::string LevelProblem(int level, const std::string& levelFile);

class GameSession {
public:
    struct Setup {
        int level = 1;
        std::string levelFile;
        uint64_t seed = 1;
        ClockMode clock = ClockMode::Jump;
        double limitSeconds = 7200;  // game time after which the run counts as stuck
        bool tapInBonus = false;     // tap once when the bonus auto-play begins
    };

    // Starts the level afresh and advances until the board first waits for the player.
    bool Start(const Setup& setup, std::string& error);
    Board* board() const;

    // Advances until the board rests: waiting for the player (with no poll of the game's about to
    // go on), or the level over and everything stopped. False with the reason when a counter goes
    // negative or the run passes its limit.
    bool Settle(std::string& error);
    // Drags the piece at swap.(i, j) toward its neighbour, then settles. `charged` tells whether
    // the board took the move (a move was spent).
    bool PlaySwap(const Swap& swap, bool& charged, std::string& error);

    // The deepest cascade (passes of the destroy routine) of the last swap's turn, counted while
    // the board was in play (the bonus auto-play after the targets are met is not a turn).
    int lastTurnDepth() const { return turnDepth_; }

    bool ended() const;
    bool won() const;
    const Setup& setup() const { return setup_; }
    double gameSeconds() const;
    int64_t frames() const;
    // Clock steps taken since Start (a sped-up step runs several frames).
    int64_t steps() const { return steps_; }

private:
    bool Advance(std::string& error);
    void TapIfInBonus();
    void Track();
    Setup setup_;
    Ref<Board> board_;
    int turnDepth_ = 0;
    int64_t steps_ = 0;
    bool tappedInBonus_ = false;
};

}  // namespace pondara::sim
