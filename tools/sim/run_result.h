#pragma once
// The outcome of one playthrough, and the JSON lines that carry tasks to workers and results back.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/run_plan.h"

namespace pondara::sim {

enum class RunOutcome { Won, Lost, Failed };

struct RunResult {
    int index = 0;
    int level = 0;
    std::string levelFile;
    std::string bot;
    int run = 0;
    uint64_t seed = 0;
    RunOutcome outcome = RunOutcome::Failed;
    std::string error;   // why a run failed: a broken invariant, a stuck board, a crash…
    int movesTotal = 0;  // moves the level gives
    int movesUsed = 0;   // moves the bot spent
    int score = 0;
    int stars = 0;                     // 0..3, only for won runs
    int turns = 0;                     // swaps tried, the ones the board sent back included
    int cascadeSum = 0;                // passes of the destroy routine summed over the moves taken
    int cascadeMax = 0;                // the deepest move
    uint64_t finalHash = 0;            // board hash when the run ended
    std::vector<uint64_t> moveHashes;  // board hash after every move (only with --hashes)
    int logErrors = 0;                 // error lines the game logged during the run
    std::string firstLogError;
    double gameSeconds = 0;  // game time the run took
    int64_t frames = 0;      // engine frames the run took
    int64_t steps = 0;       // clock steps: fewer than frames when the game ran sped up (in-process only)

    bool won() const { return outcome == RunOutcome::Won; }
    bool failed() const { return outcome == RunOutcome::Failed; }
};

const char* OutcomeName(RunOutcome outcome);

// A result that starts from its task's identity (level, bot, run, seed).
RunResult ResultFor(const RunTask& task);

// One line of JSON each, no newline inside.
std::string TaskToJson(const RunTask& task);
bool TaskFromJson(const std::string& line, RunTask& task, std::string& error);
std::string ResultToJson(const RunResult& result);
bool ResultFromJson(const std::string& line, RunResult& result, std::string& error);

// "level 3" or the level file's name, for messages.
std::string LevelLabel(int level, const std::string& levelFile);
// What a designer types to play exactly this run again.
std::string ReproduceCommand(const RunResult& result);

}  // namespace pondara::sim
