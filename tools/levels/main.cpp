// pondara-levels: tools for the level files.
//   pondara-levels check [FILES|DIR]...   validate levels as the game loads them, plus playability
//   pondara-levels first-taught-swaps [DIR]   the first swap each tutorial teaches, for a test to play
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "level/level_check.h"
#include "level/level_definition.h"
#include "platform/file_io.h"
#include "platform/log.h"

namespace fs = std::filesystem;
using namespace pondara;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pondara-levels check [FILES|DIR]...\n"
                 "  Checks level files (DIR: every *.json in it; default: the shipped data/Levels).\n"
                 "  One line per problem; exit status 1 if there is any.\n"
                 "usage: pondara-levels first-taught-swaps [DIR]\n"
                 "  One line per tutorial level of DIR (default: the shipped data/Levels): LEVEL ROW COLUMN\n"
                 "  DIRECTION COUNTS, the first swap its tutorial teaches; COUNTS 1 when the match must\n"
                 "  also count for the level's first target.\n");
    // 2 marks a wrong command line, apart from the 1 that means problems were found.
    return 2;
}

// "12.json" -> 12: the number decides which tutorial the level has.
std::optional<int> LevelNumberOf(const fs::path& file) {
    std::string stem = file.stem().string();
    // Six digits at most keep std::stoi within int, so it can not throw. "007" gives 7; "level3"
    // and an empty stem give no number.
    if (stem.empty() || stem.size() > 6 ||
        !std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(stem);
}

// Works in two passes: the inputs are first expanded into one list of files, then each file is
// read and checked. A bad file is reported and the loop goes on, so one run shows the problems of
// all files.
int Check(const std::vector<std::string>& args) {
    std::vector<fs::path> files;
    std::vector<std::string> inputs = args;
    if (inputs.empty()) inputs.push_back(std::string(PONDARA_DEFAULT_DATA_DIR) + "/Levels");
    int problems = 0, badFiles = 0;
    for (const auto& in : inputs) {
        std::error_code ec;
        // With an error code a missing path does not throw but counts as no folder. It then joins
        // the file list and is reported as unreadable in the second pass.
        if (fs::is_directory(in, ec)) {
            std::vector<fs::path> found;
            for (const auto& e : fs::directory_iterator(in, ec))
                if (e.is_regular_file() && e.path().extension() == ".json") found.push_back(e.path());
            // Numbered levels in number order, then the rest by name.
            std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
                // Compared as numbers, 2.json comes before 10.json, which sorting by name would
                // reverse.
                auto na = LevelNumberOf(a), nb = LevelNumberOf(b);
                if (na && nb) return *na < *nb;
                // The two differ here only when exactly one has a number, and that one goes first.
                // Two files without numbers are equal and fall through to the name.
                if (na != nb) return na.has_value();
                return a.filename() < b.filename();
            });
            // An empty folder is a problem of its own; otherwise a mistyped folder would end in
            // "all pass" with 0 files.
            if (found.empty()) {
                std::printf("%s: no level files\n", in.c_str());
                ++problems;
                ++badFiles;
            }
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.emplace_back(in);
        }
    }
    for (const auto& file : files) {
        std::string text, error;
        if (ReadWholeFile(file.string(), kMaxLevelDocumentBytes, text, error) != FileReadStatus::Read) {
            std::printf("%s: can not be read%s%s\n", file.c_str(), error.empty() ? "" : ": ", error.c_str());
            ++problems;
            ++badFiles;
            continue;
        }
        auto found = CheckLevelDocument(text, LevelNumberOf(file));
        for (const auto& p : found) std::printf("%s: %s\n", file.c_str(), p.c_str());
        // Problems count messages and badFiles counts files: a file with three messages adds 3 to
        // one and 1 to the other.
        problems += static_cast<int>(found.size());
        if (!found.empty()) ++badFiles;
    }
    if (problems == 0)
        std::printf("checked %zu level files: all pass\n", files.size());
    else
        std::printf("checked %zu level files: %d problems in %d files\n", files.size(), problems, badFiles);
    return problems == 0 ? 0 : 1;
}

// The first swap of each tutorial, from the game's own tables, as cells of the level's board.
int FirstTaughtSwaps(const std::vector<std::string>& args) {
    if (args.size() > 1) return Usage();
    std::string dir = args.empty() ? std::string(PONDARA_DEFAULT_DATA_DIR) + "/Levels" : args[0];
    struct First {
        int cell;
        SWAP_DIRECTION direction;
        bool counts;
    };
    // The map's key order also sets the order of the printed lines.
    std::map<int, First> first;  // by level, in level order
    std::map<int, int> firstStep;
    for (const TutorialSwap& s : TutorialSwaps())
        if (!firstStep.count(s.level) || s.step < firstStep[s.level]) {
            // The lowest step of a level wins wherever it stands in the table; on equal steps the
            // earlier entry stays.
            firstStep[s.level] = s.step;
            first[s.level] = {s.cell, s.direction, false};
        }
    // emplace leaves an existing key alone, so a level already filled from TutorialSwaps keeps
    // that swap, and of several taught moves for one level the first listed stays.
    for (const TaughtMove& m : TaughtMoves())
        first.emplace(m.level, First{m.cell, m.direction, m.lesson != TaughtLesson::Exchange});
    int failures = 0;
    for (const auto& [level, swap] : first) {
        std::string file = dir + "/" + std::to_string(level) + ".json", text, error;
        TileNames names;
        LevelDefinition definition;
        // The column test guards the division and remainder below against a zero width.
        if (ReadWholeFile(file, kMaxLevelDocumentBytes, text, error) != FileReadStatus::Read ||
            !ParseLevelDocument(text, names, definition, error) || definition.column <= 0) {
            // Goes to stderr, so stdout carries nothing but swap lines for whoever parses them.
            std::fprintf(stderr, "%s: can not be read: %s\n", file.c_str(), error.c_str());
            ++failures;
            continue;
        }
        // Cells are numbered row by row: on a board 9 columns wide, cell 22 is row 22 / 9 = 2,
        // column 22 % 9 = 4.
        std::printf("%d %d %d %s %d\n", level, swap.cell / definition.column, swap.cell % definition.column,
                    ToString(swap.direction), swap.counts ? 1 : 0);
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Debug::SetEcho(false);
    if (argc < 2) return Usage();
    std::string command = argv[1];
    // With no further arguments both pointers are equal and args is empty; the argc test above
    // keeps argv + 2 from passing the end.
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "check") return Check(args);
    if (command == "first-taught-swaps") return FirstTaughtSwaps(args);
    return Usage();
}
