/*
 * Turns the simulator's argument list into a filled SimOptions or a single error text.
 * ParseSimOptions walks the arguments once, passes numbers and lists to the small parsers above
 * it, and returns at the first argument it can not accept, so after an error the options are only
 * partly filled. Rules that involve several options, and defaults that depend on what was absent,
 * wait until the walk is over. The usage text is written by hand and repeats the option names and
 * defaults, so it has to change along with them.
 */
#include "sim/sim_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/log.h"

namespace pondara::sim {

namespace {
// These upper bounds all fit in an int, which is what lets callers cast a value accepted by
// ParseInt without losing anything.
constexpr int kMaxLevel = 9999;
constexpr int kMaxRuns = 10000000;
constexpr int kMaxJobs = 256;

// Accepts plain decimal digits only. The digit check comes first because strtoll by itself would
// also take leading spaces and a sign. `out` is written only on success, so a failed parse leaves
// the caller's value alone.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // strtoll reports overflow only through errno, which it never resets, so it is cleared first.
    // Nineteen nines pass the length check but exceed a long long, and are caught by ERANGE here.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The unsigned twin of ParseInt, with the full 64-bit range and no bounds to pass. The largest
// value, 18446744073709551615, has 20 digits; a larger 20-digit number is refused through errno.
bool ParseU64(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// Keeps empty parts, so callers see stray separators and can refuse them: "1,,3" gives "1", "" and
// "3", and "1," ends with an empty part. Even an empty text gives one part, never an empty list.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}
}  // namespace

// Built on the first call and kept for the life of the process, so the reference stays valid. The
// error for an unknown bot and the usage text spell the same names out by hand; a new bot has to
// be added there too.
const std::vector<std::string>& KnownBots() {
    static const std::vector<std::string> bots{"random", "greedy", "human", "lookahead"};
    return bots;
}

// Returns the same spellings that --clock accepts.
const char* ClockName(ClockMode mode) { return mode == ClockMode::Jump ? "jump" : "frames"; }

// Ranges are expanded in place and duplicates are kept: "1,4,7-9" gives 1, 4, 7, 8, 9, and "2,2"
// gives 2 twice. `out` is emptied at the start and again on a bad part, so a caller never sees
// half a list.
bool ParseLevelList(const std::string& text, std::vector<int>& out, std::string& error) {
    out.clear();
    if (text.empty()) {
        error = "empty level list";
        return false;
    }
    for (const auto& part : Split(text, ',')) {
        size_t dash = part.find('-');
        long long a = 0, b = 0;
        // A part without a dash is a range of one, with b copied from a. With a dash, the split is
        // at the first one and both sides must be numbers, so "-3" fails on its empty left side
        // and "1-2-3" fails on "2-3". A reversed range such as "9-7" parses but is refused by the
        // a > b test below.
        bool ok = dash == std::string::npos ? ParseInt(part, 1, kMaxLevel, a) && (b = a, true)
                                            : ParseInt(part.substr(0, dash), 1, kMaxLevel, a) &&
                                                  ParseInt(part.substr(dash + 1), 1, kMaxLevel, b);
        if (!ok || a > b) {
            error =
                Format("bad level range \"%s\" (use N, A-B or a comma list, levels 1 to %d)", part.c_str(), kMaxLevel);
            out.clear();
            return false;
        }
        for (long long l = a; l <= b; ++l) out.push_back(static_cast<int>(l));
    }
    return true;
}

// Most options that are repeated take the last value given, while --bot adds to the bots named
// before. --help only sets its flag: the walk goes on, and a later bad argument still gives an
// error.
SimParse ParseSimOptions(const std::vector<std::string>& args) {
    SimParse r;
    SimOptions& o = r.options;
    bool levelsGiven = false, botsGiven = false;
    std::vector<std::string> bots;
    for (size_t k = 0; k < args.size(); ++k) {
        std::string arg = args[k];
        std::string value;
        bool inlineValue = false;
        // Only long options may carry their value after an equals sign; "-j=4" is not split and
        // ends up as an unknown option. The cut is at the first sign, so "--csv=a=b.csv" keeps
        // "a=b.csv" as its value.
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // Fetches the option's value, from the inline part if there was one, otherwise from the
        // next argument. An inline value may be empty, so options that can not work with an empty
        // one check for it themselves.
        auto need = [&](std::string& v) {
            if (inlineValue) {
                v = value;
                return true;
            }
            if (k + 1 >= args.size()) {
                r.error = arg + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option. It is taken
            // whatever it looks like, even with a leading dash.
            v = args[++k];
            return true;
        };
        // For options without a value: "--hashes=1" is an error rather than being quietly
        // accepted.
        auto flag = [&] {
            if (inlineValue) r.error = arg + " takes no value";
            return !inlineValue;
        };
        std::string v;
        long long n = 0;
        if (arg == "--help" || arg == "-h") {
            if (!flag()) return r;
            o.help = true;
        } else if (arg == "--levels") {
            if (!need(v)) return r;
            if (!ParseLevelList(v, o.levels, r.error)) return r;
            levelsGiven = true;
        } else if (arg == "--level-file") {
            if (!need(v)) return r;
            if (v.empty()) {
                r.error = "--level-file needs a file name";
                return r;
            }
            o.levelFile = v;
        } else if (arg == "--runs") {
            if (!need(v)) return r;
            if (!ParseInt(v, 1, kMaxRuns, n)) {
                r.error = Format("--runs wants a whole number from 1 to %d, not \"%s\"", kMaxRuns, v.c_str());
                return r;
            }
            o.runs = static_cast<int>(n);
        } else if (arg == "--seed") {
            if (!need(v)) return r;
            if (!ParseU64(v, o.seed)) {
                r.error = Format("--seed wants a whole number from 0 to 18446744073709551615, not \"%s\"", v.c_str());
                return r;
            }
        } else if (arg == "--replay-seed") {
            if (!need(v)) return r;
            uint64_t seed = 0;
            if (!ParseU64(v, seed)) {
                r.error = Format("--replay-seed wants a run's seed, a whole number, not \"%s\"", v.c_str());
                return r;
            }
            // Stored in an optional, so a replay seed of 0 is still told apart from none given.
            o.replaySeed = seed;
        } else if (arg == "--jobs" || arg == "-j") {
            if (!need(v)) return r;
            if (!ParseInt(v, 1, kMaxJobs, n)) {
                r.error = Format("--jobs wants a whole number from 1 to %d, not \"%s\"", kMaxJobs, v.c_str());
                return r;
            }
            o.jobs = static_cast<int>(n);
        } else if (arg == "--bot") {
            // Names are collected in a separate list, so the default bot in the options is
            // replaced only once the walk has succeeded. "all" may be mixed with names; repeats
            // are dropped at the end.
            if (!need(v)) return r;
            for (const auto& name : Split(v, ',')) {
                if (name == "all") {
                    bots.insert(bots.end(), KnownBots().begin(), KnownBots().end());
                    continue;
                }
                if (std::find(KnownBots().begin(), KnownBots().end(), name) == KnownBots().end()) {
                    r.error = Format("unknown bot \"%s\" (random, greedy, human, lookahead or all)", name.c_str());
                    return r;
                }
                bots.push_back(name);
            }
            botsGiven = true;
        } else if (arg == "--csv") {
            if (!need(o.csvPath)) return r;
        } else if (arg == "--chart") {
            if (!need(o.chartPath)) return r;
        } else if (arg == "--json") {
            if (!need(o.jsonPath)) return r;
        } else if (arg == "--data") {
            if (!need(o.dataDir)) return r;
            if (o.dataDir.empty()) {
                r.error = "--data needs a folder";
                return r;
            }
        } else if (arg == "--clock") {
            if (!need(v)) return r;
            if (v == "jump") {
                o.clock = ClockMode::Jump;
            } else if (v == "frames") {
                o.clock = ClockMode::Frames;
            } else {
                r.error = Format("--clock is jump or frames, not \"%s\"", v.c_str());
                return r;
            }
        } else if (arg == "--run-limit") {
            if (!need(v)) return r;
            if (!ParseInt(v, 1, 10000000, n)) {
                r.error = Format("--run-limit wants game seconds from 1 to 10000000, not \"%s\"", v.c_str());
                return r;
            }
            o.runLimitSeconds = static_cast<double>(n);
        } else if (arg == "--hashes") {
            if (!flag()) return r;
            o.traceHashes = true;
        } else if (arg == "--no-progress") {
            if (!flag()) return r;
            o.progress = false;
        } else if (arg == "--worker") {
            if (!flag()) return r;
            o.worker = true;
        } else {
            // Quotes the argument as it was typed, including a "=value" part that has already been
            // cut from `arg`. The index still points at the option, since no value was fetched on
            // this path.
            r.error = Format("unknown option \"%s\"", args[k].c_str());
            return r;
        }
        if (!r.error.empty()) return r;
    }
    // Checked after the walk so that the order of the two options does not matter.
    if (levelsGiven && !o.levelFile.empty()) {
        r.error = "--levels and --level-file can not be used together";
        return r;
    }
    // The default levels are added only when neither source was named; with --level-file the list
    // stays empty.
    if (!levelsGiven && o.levelFile.empty())
        for (int l = 1; l <= 20; ++l) o.levels.push_back(l);
    if (botsGiven) {
        // A bot named twice plays once.
        o.bots.clear();
        // Keeps the first mention and its order: "human,all" becomes human, random, greedy,
        // lookahead.
        for (const auto& b : bots)
            if (std::find(o.bots.begin(), o.bots.end(), b) == o.bots.end()) o.bots.push_back(b);
    }
    return r;
}

// A string literal, so the pointer stays valid and the caller must not free it.
const char* SimUsage() {
    return "usage: pondara-sim [--levels 1-20 | --level-file F] [--runs N] [--seed S] [--jobs J]\n"
           "                   [--bot random|greedy|human|lookahead|all] [--csv out.csv] [--chart out.svg]\n"
           "                   [--json runs.jsonl] [--clock jump|frames] [--run-limit SECONDS]\n"
           "                   [--hashes] [--no-progress] [--replay-seed SEED] [--data DIR]\n"
           "Plays each level N times per bot with the game's own board, headless, and prints per level\n"
           "the win rate, moves used, score, stars, turns and cascade depth. Every run is reproducible\n"
           "from its seed (printed with --json and with any failure).\n"
           "  --levels     level numbers: N, A-B or a comma list (default 1-20)\n"
           "  --level-file a level document that is not shipped (a designer's draft)\n"
           "  --runs       runs per level and bot (default 10)\n"
           "  --seed       base seed; run k of level L gets its own seed from it (default 1)\n"
           "  --jobs       worker processes (default 1: play in this process)\n"
           "  --bot        one or more bots, comma separated, or all (default greedy)\n"
           "  --csv        the per-level table as CSV\n"
           "  --chart      the difficulty curve (win rate per level and bot) as SVG\n"
           "  --json       every run as one JSON line\n"
           "  --clock      jump (default): skip to the next moment something is due; frames: 60 fps\n"
           "  --run-limit  game seconds after which a run is stopped as stuck (default 7200)\n"
           "  --hashes     print the board hash after every move\n"
           "  --no-progress  no progress bar even on a terminal\n"
           "  --replay-seed  play one run with this run seed (as printed for a failed run)\n"
           "  --data       the game's data folder to play from (default: the shipped data)\n";
}

}  // namespace pondara::sim
