// pondara-sim: bots that play levels headless with the game's own board, and report how the
// levels go. With --jobs the runs are spread over copies of this program started with --worker.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "platform/log.h"
#include "platform/resources.h"
#include "sim/aggregate.h"
#include "sim/playthrough.h"
#include "sim/progress.h"
#include "sim/report.h"
#include "sim/run_plan.h"
#include "sim/run_result.h"
#include "sim/session.h"
#include "sim/sim_options.h"
#include "sim/worker_pool.h"

using namespace pondara;
using namespace pondara::sim;

namespace {

// Worker: one task line in, one result line out, until the input ends.
int WorkerMain() {
    std::string line;
    while (std::getline(std::cin, line)) {
        RunTask task;
        std::string error;
        RunResult result;
        // A line that can't be parsed still gets an answer, a Failed result with the reason, so
        // each task line read yields one result line and the loop goes on to the next.
        if (!TaskFromJson(line, task, error)) {
            result.outcome = RunOutcome::Failed;
            result.error = "the worker could not read its task: " + error;
        } else {
            result = PlayRun(task);
        }
        std::string out = ResultToJson(result) + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        // Output to a pipe is buffered in full, so without the flush a finished result could sit
        // here while the parent waits for it.
        std::fflush(stdout);
    }
    return 0;
}

// Opens the file instead of testing for its name, so one that exists but denies reading is turned
// down too.
bool LevelFileReadable(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

}  // namespace

// The exit status is 2 when options, files or levels are turned down before a run starts, 1 when
// preparation, a run, the pool or a report file fails, and 0 otherwise.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SimParse parsed = ParseSimOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pondara-sim: %s\n%s", parsed.error.c_str(), SimUsage());
        return 2;
    }
    const SimOptions& o = parsed.options;
    if (o.help) {
        std::fputs(SimUsage(), stdout);
        return 0;
    }
    if (!o.levelFile.empty() && !LevelFileReadable(o.levelFile)) {
        std::fprintf(stderr, "pondara-sim: can not read the level file \"%s\"\n", o.levelFile.c_str());
        return 2;
    }

    if (!o.dataDir.empty()) {
        std::error_code ec;
        // With an error_code a missing path gives false instead of throwing, so a wrong folder
        // ends in the message below.
        if (!std::filesystem::is_directory(o.dataDir, ec)) {
            std::fprintf(stderr, "pondara-sim: \"%s\" is not a folder\n", o.dataDir.c_str());
            return 2;
        }
        Resources::SetRoot(o.dataDir);
    }
    std::string error;
    // Once this has succeeded, each return further down must come after CleanUpProcess.
    if (!PrepareProcess(error)) {
        std::fprintf(stderr, "pondara-sim: %s\n", error.c_str());
        return 1;
    }
    // A worker takes its tasks from standard input, so it branches off before the level checks,
    // the plan and the reports, which belong to the parent.
    if (o.worker) {
        int status = WorkerMain();
        CleanUpProcess();
        return status;
    }
    bool local = o.jobs == 1;
    // A level that can not be read is the designer's typo, not a result: say so before playing.
    for (int level : o.levelFile.empty() ? o.levels : std::vector<int>{0}) {
        std::string why = LevelProblem(level, o.levelFile);
        if (!why.empty()) {
            std::fprintf(stderr, "pondara-sim: %s can not be played: %s\n", LevelLabel(level, o.levelFile).c_str(),
                         why.c_str());
            CleanUpProcess();
            return 2;
        }
    }

    auto started = std::chrono::steady_clock::now();
    std::vector<RunTask> plan = BuildPlan(o);
    // Sized up front so that each run lands in its plan slot whatever order the workers finish in;
    // the JSON lines and hashes below then follow plan order.
    std::vector<RunResult> results(plan.size());
    ProgressBar bar(stdout, static_cast<int>(plan.size()), o.progress);
    int done = 0, failed = 0;
    // Both the local loop and the pool callbacks end here, once per run, or the done count would
    // drift. The index comes from the plan, because a worker's answer to an unreadable task
    // carries none of its own.
    auto record = [&](size_t k, RunResult r) {
        r.index = plan[k].index;
        if (r.failed()) {
            ++failed;
            bar.Finish();
            std::fprintf(stderr, "pondara-sim: %s, bot %s, seed %llu: %s\n  replay: %s\n",
                         LevelLabel(r.level, r.levelFile).c_str(), r.bot.c_str(),
                         static_cast<unsigned long long>(r.seed), r.error.c_str(), ReproduceCommand(r).c_str());
        }
        // Moved only now, as the failure message above still reads r.
        results[k] = std::move(r);
        bar.Update(++done, failed);
    };

    std::vector<std::string> problems;
    if (local) {
        for (size_t k = 0; k < plan.size(); ++k) record(k, PlayRun(plan[k]));
    } else {
        std::vector<std::string> lines;
        // Line k is the task of plan[k], which is what lets the callbacks use the pool's k as an
        // index into the plan.
        for (const auto& t : plan) lines.push_back(TaskToJson(t));
        std::string self = SelfExecutable();
        if (self.empty()) self = argv[0];
        std::vector<std::string> workerArgs{self, "--worker"};
        // SetRoot changed this process only; a worker starts afresh and has to be given the same
        // folder.
        if (!o.dataDir.empty()) workerArgs.insert(workerArgs.end(), {"--data", o.dataDir});
        auto report = RunWorkerPool(
            workerArgs, lines, o.jobs,
            [&](size_t k, const std::string& line) {
                RunResult r;
                std::string why;
                if (!ResultFromJson(line, r, why)) {
                    // Drops whatever the failed parse left in r and starts again from the planned
                    // task, so the message can name the run.
                    r = ResultFor(plan[k]);
                    r.error = "the worker's answer could not be read: " + why;
                }
                record(k, std::move(r));
            },
            [&](size_t k, const std::string& why) {
                // No answer came for this task, only a reason; it is recorded like other results
                // so that the slot and the progress count are filled.
                RunResult r = ResultFor(plan[k]);
                r.error = why;
                record(k, std::move(r));
            });
        problems = report.problems;
    }
    CleanUpProcess();
    bar.Finish();

    auto stats = Aggregate(results);
    std::fputs(TextReport(stats).c_str(), stdout);
    // Runs from just before the plan is built to after the text report; the level checks are not
    // counted.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    // Linux gives ru_maxrss in kilobytes, so 51200 prints as 50 MB. For children it is the largest
    // single one already waited for, not their sum, so the maximum of the two is a peak per
    // process.
    double peakMb = static_cast<double>(std::max(self.ru_maxrss, children.ru_maxrss)) / 1024.0;
    std::printf("%zu runs in %.1f s (%.1f runs/s, %d process%s), clock %s, peak memory %.0f MB per process\n",
                plan.size(), seconds, seconds > 0 ? static_cast<double>(plan.size()) / seconds : 0.0,
                local ? 1 : o.jobs, local || o.jobs == 1 ? "" : "es", ClockName(o.clock), peakMb);
    int status = failed > 0 ? 1 : 0;
    // Pool problems are kept apart from failed runs: they make the status 1 even when every run
    // has a good result.
    for (const auto& p : problems) {
        std::fprintf(stderr, "pondara-sim: %s\n", p.c_str());
        status = 1;
    }
    // An empty path means that output was not asked for. A failed write sets the status but does
    // not stop the outputs after it.
    auto write = [&](const std::string& path, const std::string& text) {
        if (path.empty()) return;
        if (!WriteTextFile(path, text, error)) {
            std::fprintf(stderr, "pondara-sim: %s\n", error.c_str());
            status = 1;
        }
    };
    write(o.csvPath, CsvReport(stats));
    std::string title = o.levelFile.empty() ? "Win rate per level" : "Win rate: " + o.levelFile;
    write(o.chartPath, SvgChart(stats, Format("%s (%d runs per level and bot, seed %llu)", title.c_str(),
                                              o.replaySeed ? 1 : o.runs, static_cast<unsigned long long>(o.seed))));
    if (!o.jsonPath.empty()) {
        std::string lines;
        // The same one-line form a worker sends back, so ResultFromJson is its reader.
        for (const auto& r : results) lines += ResultToJson(r) + "\n";
        write(o.jsonPath, lines);
    }
    if (o.traceHashes)
        for (const auto& r : results) {
            std::printf("%s bot %s seed %llu:", LevelLabel(r.level, r.levelFile).c_str(), r.bot.c_str(),
                        static_cast<unsigned long long>(r.seed));
            // Padded to 16 hex digits, so 255 prints as 00000000000000ff and the traces of two
            // runs line up for comparison.
            for (uint64_t h : r.moveHashes) std::printf(" %016llx", static_cast<unsigned long long>(h));
            std::printf("\n");
        }
    return status;
}
