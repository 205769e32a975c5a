#pragma once
// The game binary's command line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pondara {

struct Options {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string scene;
    std::string script;
    std::string screenshot;
    std::string dumpState;
    std::vector<std::pair<std::string, std::string>> setPrefs;
    std::optional<int> level;
    std::string levelFile;
    std::string remoteConfigUrl;
    std::string now;            // the wall clock's start, "YYYY-MM-DD HH:MM:SS"; empty: the device's clock
    int width = 0, height = 0;  // window / headless view size; 0 = default
    bool verbose = false;       // every log line on the terminal, not only warnings and errors
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace pondara
