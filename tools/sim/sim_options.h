#pragma once
// The simulator's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pondara::sim {

enum class ClockMode { Jump, Frames };

struct SimOptions {
    std::vector<int> levels;             // shipped levels to play (--levels); empty when --level-file
    std::string levelFile;               // a level document outside the shipped data (--level-file)
    int runs = 10;                       // runs per level per bot
    uint64_t seed = 1;                   // every run's seed derives from it
    std::optional<uint64_t> replaySeed;  // plays one run with exactly this seed (--replay-seed)
    int jobs = 1;                        // worker processes
    std::vector<std::string> bots{"greedy"};
    std::string csvPath;
    std::string chartPath;
    std::string jsonPath;  // one JSON line per run (--json)
    std::string dataDir;   // play from this data folder instead of the shipped one (--data)
    ClockMode clock = ClockMode::Jump;
    double runLimitSeconds = 7200;  // game time after which a run counts as stuck
    bool traceHashes = false;       // --hashes: print the board hash after every move
    bool progress = true;           // --no-progress turns the bar off even on a terminal
    bool worker = false;            // hidden: read tasks on stdin, answer on stdout
    bool help = false;
};

struct SimParse {
    SimOptions options;
    std::string error;  // empty when the command line was understood
};

SimParse ParseSimOptions(const std::vector<std::string>& args);
// "1-20", "3", "1,4,7-9" -> the level numbers in the order given; "" and the error when bad.
bool ParseLevelList(const std::string& text, std::vector<int>& out, std::string& error);
const char* SimUsage();

// The bots the simulator knows, in the order "all" expands to.
const std::vector<std::string>& KnownBots();
const char* ClockName(ClockMode mode);

}  // namespace pondara::sim
