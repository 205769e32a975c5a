/*
 * Converts tasks and results to single JSON lines and back. Each writer and its reader must agree
 * on key names and text forms, because the readers reject a line that lacks a required field.
 * Fields that may be absent are written only when they hold something, and the readers reset them
 * first. Readers report bad input through their return value and an error text, and may have
 * filled part of the target by then.
 */
#include "sim/run_result.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace pondara::sim {

namespace {
using nlohmann::json;

std::string Hex(uint64_t v) { return Format("%016llx", static_cast<unsigned long long>(v)); }

// Takes 1 to 16 lowercase digits, so the shift can not push bits out of the 64. The target is
// written only on success.
bool FromHex(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 16) return false;
    uint64_t v = 0;
    for (char c : s) {
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | static_cast<uint64_t>(d);
    }
    out = v;
    return true;
}

// Seeds travel as decimal text: some JSON readers lose precision on numbers above 2^53.
std::string SeedText(uint64_t seed) { return Format("%llu", static_cast<unsigned long long>(seed)); }

bool SeedFrom(const json& j, uint64_t& out) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s.empty() || s.size() > 20) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        uint64_t d = static_cast<uint64_t>(c - '0');
        // Tests for overflow before multiplying. After 1844674407370955161 a final 5 still fits
        // and gives the largest 64-bit value; a final 6 lowers the limit to 1844674407370955160
        // and is refused.
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

// False means either a missing key or a value that does not convert. Optional fields are therefore
// tested with contains first, so that absence is accepted and a wrong type is not.
template <class T>
bool Get(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    try {
        out = it->get<T>();
    } catch (const json::exception&) {
        return false;
    }
    return true;
}
}  // namespace

// ResultFromJson compares against these exact words, so a change here needs the same change there.
const char* OutcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::Won: return "won";
        case RunOutcome::Lost: return "lost";
        case RunOutcome::Failed: return "failed";
    }
    return "failed";
}

// The outcome keeps its default, Failed, until the run sets another one.
RunResult ResultFor(const RunTask& t) {
    RunResult r;
    r.index = t.index;
    r.level = t.level;
    r.levelFile = t.levelFile;
    r.bot = t.bot;
    r.run = t.run;
    r.seed = t.seed;
    return r;
}

std::string TaskToJson(const RunTask& t) {
    json j{{"index", t.index},
           {"level", t.level},
           {"bot", t.bot},
           {"run", t.run},
           {"seed", SeedText(t.seed)},
           {"clock", ClockName(t.clock)},
           {"run_limit", t.runLimitSeconds},
           {"hashes", t.traceHashes}};
    if (!t.levelFile.empty()) j["level_file"] = t.levelFile;
    // Without an indent argument dump writes no line breaks, and those inside strings are escaped,
    // so a task stays on one line.
    return j.dump();
}

bool TaskFromJson(const std::string& line, RunTask& t, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is
    // tested below.
    json j = json::parse(line, nullptr, false);
    std::string clock;
    if (j.is_discarded() || !j.is_object()) {
        error = "a task line that is not a JSON object";
        return false;
    }
    // The contains test has to come before j["seed"], since indexing a non-const object with a
    // missing key would insert a null.
    if (!Get(j, "index", t.index) || !Get(j, "level", t.level) || !Get(j, "bot", t.bot) || !Get(j, "run", t.run) ||
        !j.contains("seed") || !SeedFrom(j["seed"], t.seed) || !Get(j, "clock", clock) ||
        !Get(j, "run_limit", t.runLimitSeconds) || !Get(j, "hashes", t.traceHashes)) {
        error = "a task line with a missing or wrong field";
        return false;
    }
    // Checked before the conversion, which would otherwise take any word but "jump" for the frames
    // clock.
    if (clock != "jump" && clock != "frames") {
        error = "a task line with an unknown clock";
        return false;
    }
    t.clock = clock == "jump" ? ClockMode::Jump : ClockMode::Frames;
    // The caller may reuse the same task for several lines; without this, the level file of an
    // earlier one would remain.
    t.levelFile.clear();
    if (j.contains("level_file") && !Get(j, "level_file", t.levelFile)) {
        error = "a task line with a bad level file";
        return false;
    }
    return true;
}

std::string ResultToJson(const RunResult& r) {
    json j{{"index", r.index},
           {"level", r.level},
           {"bot", r.bot},
           {"run", r.run},
           {"seed", SeedText(r.seed)},
           {"outcome", OutcomeName(r.outcome)},
           {"moves_total", r.movesTotal},
           {"moves_used", r.movesUsed},
           {"score", r.score},
           {"stars", r.stars},
           {"turns", r.turns},
           {"cascade_sum", r.cascadeSum},
           {"cascade_max", r.cascadeMax},
           {"hash", Hex(r.finalHash)},
           {"game_seconds", r.gameSeconds},
           {"frames", r.frames}};
    if (!r.levelFile.empty()) j["level_file"] = r.levelFile;
    if (!r.error.empty()) j["error"] = r.error;
    // A run without logged errors carries neither field, and the reader takes their absence as
    // zero.
    if (r.logErrors > 0) {
        j["log_errors"] = r.logErrors;
        j["first_log_error"] = r.firstLogError;
    }
    if (!r.moveHashes.empty()) {
        // Hashes use the full 64 bits, so they travel as hex text for the same reason that seeds
        // travel as text.
        json hashes = json::array();
        for (uint64_t h : r.moveHashes) hashes.push_back(Hex(h));
        j["move_hashes"] = std::move(hashes);
    }
    return j.dump();
}

bool ResultFromJson(const std::string& line, RunResult& r, std::string& error) {
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "a result line that is not a JSON object";
        return false;
    }
    std::string outcome, hash;
    // Conditions run from left to right, so FromHex sees the hash only after Get has read it.
    if (!Get(j, "index", r.index) || !Get(j, "level", r.level) || !Get(j, "bot", r.bot) || !Get(j, "run", r.run) ||
        !j.contains("seed") || !SeedFrom(j["seed"], r.seed) || !Get(j, "outcome", outcome) ||
        !Get(j, "moves_total", r.movesTotal) || !Get(j, "moves_used", r.movesUsed) || !Get(j, "score", r.score) ||
        !Get(j, "stars", r.stars) || !Get(j, "turns", r.turns) || !Get(j, "cascade_sum", r.cascadeSum) ||
        !Get(j, "cascade_max", r.cascadeMax) || !Get(j, "hash", hash) || !FromHex(hash, r.finalHash) ||
        !Get(j, "game_seconds", r.gameSeconds) || !Get(j, "frames", r.frames)) {
        error = "a result line with a missing or wrong field";
        return false;
    }
    if (outcome == "won") {
        r.outcome = RunOutcome::Won;
    } else if (outcome == "lost") {
        r.outcome = RunOutcome::Lost;
    } else if (outcome == "failed") {
        r.outcome = RunOutcome::Failed;
    } else {
        error = "a result line with an unknown outcome";
        return false;
    }
    // Absent fields must read as empty even when the result object held another run before. The
    // move hashes are appended below, so old ones would otherwise stay in front.
    r.levelFile.clear();
    r.error.clear();
    r.moveHashes.clear();
    r.logErrors = 0;
    r.firstLogError.clear();
    if ((j.contains("log_errors") && !Get(j, "log_errors", r.logErrors)) ||
        (j.contains("first_log_error") && !Get(j, "first_log_error", r.firstLogError))) {
        error = "a result line with a bad log error count";
        return false;
    }
    if (j.contains("level_file") && !Get(j, "level_file", r.levelFile)) {
        error = "a result line with a bad level file";
        return false;
    }
    if (j.contains("error") && !Get(j, "error", r.error)) {
        error = "a result line with a bad error text";
        return false;
    }
    if (j.contains("move_hashes")) {
        const json& hashes = j["move_hashes"];
        if (!hashes.is_array()) {
            error = "a result line with bad move hashes";
            return false;
        }
        // One bad entry rejects the line, as skipping it would shift the later hashes to the wrong
        // moves.
        for (const auto& h : hashes) {
            uint64_t v = 0;
            if (!h.is_string() || !FromHex(h.get<std::string>(), v)) {
                error = "a result line with bad move hashes";
                return false;
            }
            r.moveHashes.push_back(v);
        }
    }
    return true;
}

std::string LevelLabel(int level, const std::string& levelFile) {
    return levelFile.empty() ? Format("level %d", level) : levelFile;
}

// The seed in a result has already been through RunSeed unless it was a replay seed. Given as a
// base seed it would be mixed once more and start a different game, while BuildPlan hands a replay
// seed on unchanged.
std::string ReproduceCommand(const RunResult& r) {
    // --seed takes a base seed, so a single run is replayed with --replay-seed.
    std::string where = r.levelFile.empty() ? Format("--levels %d", r.level) : "--level-file '" + r.levelFile + "'";
    return Format("pondara-sim %s --bot %s --replay-seed %llu", where.c_str(), r.bot.c_str(),
                  static_cast<unsigned long long>(r.seed));
}

}  // namespace pondara::sim
