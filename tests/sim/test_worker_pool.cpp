#include <gtest/gtest.h>

#include <map>
#include <set>

#include "sim/worker_pool.h"

namespace pondara::sim {
namespace {

std::vector<std::string> Tasks(int n) {
    std::vector<std::string> tasks;
    for (int k = 0; k < n; ++k) tasks.push_back("task-" + std::to_string(k));
    return tasks;
}

TEST(WorkerPool, EveryTaskIsAnsweredOnceAcrossWorkers) {
    // Each worker answers with its task and its own process id.
    std::vector<std::string> sh{"/bin/sh", "-c", "while IFS= read -r line; do echo \"$line from $$\"; done"};
    auto tasks = Tasks(40);
    std::map<size_t, std::string> replies;
    std::vector<std::string> failures;
    auto report = RunWorkerPool(
        sh, tasks, 3, [&](size_t k, const std::string& line) { EXPECT_TRUE(replies.emplace(k, line).second); },
        [&](size_t k, const std::string& why) { failures.push_back(why); });
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(report.workersStarted, 3);
    ASSERT_EQ(replies.size(), 40u);
    std::set<std::string> pids;
    for (const auto& [k, line] : replies) {
        EXPECT_EQ(line.rfind(tasks[k] + " from ", 0), 0u) << line;
        pids.insert(line.substr(line.rfind(' ') + 1));
    }
    EXPECT_GT(pids.size(), 1u);  // the work was spread
}

TEST(WorkerPool, AWorkerThatDiesFailsOnlyItsTaskAndIsReplaced) {
    // Any task containing "7" kills its worker with a signal.
    std::vector<std::string> sh{"/bin/sh", "-c",
                                "while IFS= read -r line; do case \"$line\" in *7*) kill -SEGV $$;; esac; "
                                "echo \"ok $line\"; done"};
    auto tasks = Tasks(20);  // task-7 and task-17 crash
    std::map<size_t, std::string> replies, failures;
    auto report = RunWorkerPool(
        sh, tasks, 2, [&](size_t k, const std::string& line) { replies[k] = line; },
        [&](size_t k, const std::string& why) { failures[k] = why; });
    EXPECT_EQ(replies.size(), 18u);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_TRUE(failures.count(7) && failures.count(17));
    EXPECT_NE(failures[7].find("signal 11"), std::string::npos) << failures[7];
    // The first crash leaves work behind, so a replacement must start; whether the second crash
    // needs one too depends on which worker took the last tasks.
    EXPECT_GE(report.workersStarted, 3);
    EXPECT_TRUE(report.problems.empty());
}

TEST(WorkerPool, ABadExitAfterTheLastAnswerIsReported) {
    // As a sanitizer does when it finds a leak at exit.
    std::vector<std::string> sh{"/bin/sh", "-c", "while IFS= read -r line; do echo \"$line\"; done; exit 23"};
    size_t answered = 0;
    auto report = RunWorkerPool(
        sh, Tasks(4), 2, [&](size_t, const std::string&) { ++answered; }, [&](size_t, const std::string&) {});
    EXPECT_EQ(answered, 4u);
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_NE(report.problems[0].find("exit status 23"), std::string::npos) << report.problems[0];
}

TEST(WorkerPool, AWorkerThatCanNotStartFailsEveryTask) {
    size_t failed = 0;
    auto report = RunWorkerPool(
        {"/nonexistent/pondara-worker"}, Tasks(5), 2, [&](size_t, const std::string&) { ADD_FAILURE(); },
        [&](size_t, const std::string&) { ++failed; });
    EXPECT_EQ(failed, 5u);
    EXPECT_FALSE(report.problems.empty());
}

TEST(WorkerPool, DescribesHowAProcessEnded) {
    EXPECT_EQ(DescribeWaitStatus(3 << 8), "exit status 3");
    EXPECT_NE(DescribeWaitStatus(9).find("signal 9"), std::string::npos);
}

}  // namespace
}  // namespace pondara::sim
