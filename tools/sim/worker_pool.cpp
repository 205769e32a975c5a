/*
 * Runs a set of child processes and deals them tasks one at a time over pipes, from a single
 * thread that waits in poll. A worker gets its next task only after its reply line has come in, so
 * at most one task is in flight per worker and a death costs at most that task. Replies and deaths
 * both count as answers, and the main loop ends when the count reaches the number of tasks. After
 * that each worker's input is closed, its remaining output is drained and its exit status is
 * collected.
 */
#include "sim/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>

#include "platform/log.h"

extern char** environ;

namespace pondara::sim {

namespace {
struct Worker {
    pid_t pid = -1;
    int in = -1;   // we write tasks here
    int out = -1;  // we read replies here
    // Bytes received that do not yet form a whole line; a reply may arrive split over several
    // reads.
    std::string buffer;
    long task = -1;  // the task in flight, -1 when idle
};

// Resets the descriptor to -1, so closing twice does nothing and feed can tell that a worker's
// input is gone.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Fills `w` only on success. On failure the pipe ends opened so far are closed again and `error`
// holds the reason.
bool Spawn(const std::vector<std::string>& argv, Worker& w, std::string& error) {
    int toChild[2], fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        error = Format("can not make a pipe: %s", std::strerror(errno));
        return false;
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        error = Format("can not make a pipe: %s", std::strerror(errno));
        ::close(toChild[0]);
        ::close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 onto 0 and 1 clears close-on-exec there; every other pipe end stays private to us, so
    // one worker never holds another's stdin open.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::vector<char*> args;
    // posix_spawn wants non-const pointers but does not change the strings. They point into
    // `argv`, which outlives the call.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // Does no PATH search, so argv[0] has to be a path. The call returns its error number instead
    // of setting errno, which is why the message below is built from rc.
    int rc = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The child's ends are closed on our side next. If we kept the write end of its output, a read
    // there would never reach end of file and the worker's death would go unseen.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (rc != 0) {
        error = Format("can not start the worker \"%s\": %s", argv[0].c_str(), std::strerror(rc));
        ::close(toChild[1]);
        ::close(fromChild[0]);
        return false;
    }
    w = Worker{};
    w.pid = pid;
    w.in = toChild[1];
    w.out = fromChild[0];
    return true;
}

// A pipe may take only part of the text, so this goes on from where the last write stopped. False
// means that the task may have been sent in part or not at all.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Blocks until the child has exited, and collects it so that no zombie is left. A signal that
// interrupts the wait just restarts it.
int Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}
}  // namespace

// The status is the packed value from waitpid, not an exit code: on Linux a raw 768 reads as "exit
// status 3".
std::string DescribeWaitStatus(int status) {
    if (WIFEXITED(status)) return Format("exit status %d", WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return Format("signal %d (%s)", WTERMSIG(status), strsignal(WTERMSIG(status)));
    return Format("wait status %d", status);
}

std::string SelfExecutable() {
    char path[4096];
    // readlink does not add a terminator, so one byte is held back for it. An empty string means
    // the link could not be read.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    return path;
}

WorkerPoolReport RunWorkerPool(const std::vector<std::string>& argv, const std::vector<std::string>& tasks, int jobs,
                               const std::function<void(size_t, const std::string&)>& onReply,
                               const std::function<void(size_t, const std::string&)>& onFailure) {
    WorkerPoolReport report;
    // Spawn reads argv[0], so an empty command is turned away here, before the signal handling is
    // changed. Each task is still reported as failed.
    if (argv.empty()) {
        report.problems.push_back("no worker command");
        for (size_t k = 0; k < tasks.size(); ++k) onFailure(k, "no worker command");
        return report;
    }
    // A worker that dies while we write to it must not take us with it.
    struct sigaction ignore {
    }, previous{};
    // With SIGPIPE ignored, a write to a dead worker fails with EPIPE and WriteAll returns false.
    // The setting is process-wide, so the previous one is put back before returning.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    std::deque<size_t> pending;
    for (size_t k = 0; k < tasks.size(); ++k) pending.push_back(k);
    std::vector<Worker> workers;
    size_t answered = 0;
    auto startWorker = [&]() -> bool {
        Worker w;
        std::string error;
        if (!Spawn(argv, w, error)) {
            report.problems.push_back(error);
            return false;
        }
        ++report.workersStarted;
        workers.push_back(std::move(w));
        return true;
    };
    // Gives an idle worker the next task. The task is recorded before the write, so if the write
    // fails the worker's end is charged to that task and it is reported instead of lost.
    auto feed = [&](Worker& w) {
        if (w.task >= 0 || pending.empty() || w.in < 0) return;
        size_t k = pending.front();
        pending.pop_front();
        w.task = static_cast<long>(k);
        if (!WriteAll(w.in, tasks[k] + "\n")) CloseFd(w.in);  // its end shows up as EOF on `out`
    };

    // No more workers than tasks, but at least one: 8 jobs for 3 tasks start 3 workers.
    int want = std::max(1, std::min<int>(jobs, static_cast<int>(tasks.size())));
    for (int k = 0; k < want; ++k)
        if (!startWorker()) break;
    // Feeding waits until the workers are all in the vector, since adding one can move the others
    // and break references to them.
    for (auto& w : workers) feed(w);

    while (answered < tasks.size()) {
        if (workers.empty()) {
            // Nothing can run the rest.
            while (!pending.empty()) {
                onFailure(pending.front(), "no worker could be started");
                pending.pop_front();
                ++answered;
            }
            break;
        }
        // Rebuilt on each pass because workers come and go; entry k must match workers[k] in the
        // loop below.
        std::vector<pollfd> fds;
        for (auto& w : workers) fds.push_back({w.out, POLLIN, 0});
        int n = ::poll(fds.data(), fds.size(), -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            report.problems.push_back(Format("poll failed: %s", std::strerror(errno)));
            break;
        }
        std::vector<size_t> dead;
        for (size_t k = 0; k < workers.size(); ++k) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = workers[k];
            char chunk[65536];
            ssize_t got = ::read(w.out, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            // A hang-up alone does not mark a worker dead, because its last reply may still be in
            // the pipe. Only end of file or a read error does.
            if (got <= 0) {
                dead.push_back(k);
                continue;
            }
            w.buffer.append(chunk, static_cast<size_t>(got));
            size_t nl;
            while ((nl = w.buffer.find('\n')) != std::string::npos) {
                std::string line = w.buffer.substr(0, nl);
                w.buffer.erase(0, nl + 1);
                if (w.task < 0) {
                    report.problems.push_back("a worker answered a task it was not given: " + line.substr(0, 200));
                    continue;
                }
                size_t task = static_cast<size_t>(w.task);
                // Cleared before feed, which skips a worker that still has a task.
                w.task = -1;
                ++answered;
                onReply(task, line);
                feed(w);
            }
        }
        // Highest index first so the indices left stay valid.
        for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
            Worker w = std::move(workers[*it]);
            workers.erase(workers.begin() + static_cast<long>(*it));
            CloseFd(w.in);
            CloseFd(w.out);
            std::string how = DescribeWaitStatus(Reap(w.pid));
            if (w.task >= 0) {
                ++answered;
                onFailure(static_cast<size_t>(w.task), "the worker ended (" + how + ") during this run");
            } else {
                // An idle death uses up no task, so it is limited through the problem count: once
                // that reaches 16, no replacement is started. If no worker is left then, the
                // pending tasks are failed at the top of the loop.
                report.problems.push_back("a worker ended early (" + how + ")");
            }
            // Each death costs a task or is counted as a problem, so this stops.
            if (!pending.empty() && report.problems.size() < 16 && startWorker()) feed(workers.back());
        }
    }

    for (auto& w : workers) {
        CloseFd(w.in);  // end of input: the worker finishes and exits
        std::string rest;
        char chunk[4096];
        ssize_t got;
        // Reads to end of file before waiting for the exit; a worker blocked on a full pipe would
        // otherwise never finish, and Reap would wait forever.
        while ((got = ::read(w.out, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0) rest.append(chunk, static_cast<size_t>(got));
        CloseFd(w.out);
        int status = Reap(w.pid);
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            report.problems.push_back("a worker exited with " + DescribeWaitStatus(status) + " after its last run");
        if (!rest.empty()) report.problems.push_back("a worker wrote after its last answer: " + rest.substr(0, 200));
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    return report;
}

}  // namespace pondara::sim
