#pragma once
// Spreads one-line tasks over worker processes: each worker reads a task line on its stdin and
// answers with exactly one line on its stdout, then waits for the next.
#include <functional>
#include <string>
#include <vector>

namespace pondara::sim {

struct WorkerPoolReport {
    // Problems that are not a task's: a worker that could not start, or that exited badly after its
    // last answer (a sanitizer's leak report at exit shows up here).
    std::vector<std::string> problems;
    int workersStarted = 0;
};

// `argv` starts one worker (argv[0] is a path). Replies and failures are delivered on the
// calling thread, in the order they arrive. A task whose worker dies before answering gets
// `onFailure` with what happened; another worker is started for the tasks left.
WorkerPoolReport RunWorkerPool(const std::vector<std::string>& argv, const std::vector<std::string>& tasks, int jobs,
                               const std::function<void(size_t task, const std::string& reply)>& onReply,
                               const std::function<void(size_t task, const std::string& why)>& onFailure);

// How a child process ended, in words ("exit status 3", "signal 11 (Segmentation fault)").
std::string DescribeWaitStatus(int status);

// The running program's own path, for starting copies of it.
std::string SelfExecutable();

}  // namespace pondara::sim
